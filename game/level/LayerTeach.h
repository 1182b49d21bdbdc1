// The tutorial overlay: darkens the level except for one highlighted map cell with a
// pointing hand on it, and lets through only a tap on that cell, which advances the
// tutorial and reaches the level underneath so the hero walks there. The level adds it at
// z-order 999 with the tag 7078 and moves its highlight along with the camera. Game thread.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "screens/LayerBase.h"

namespace nv {
class Button;
}  // namespace nv

class LayerTeach : public LayerBase {
public:
    static constexpr int kTag = 7078;
    static constexpr int kStepCount = 3;
    // The highlighted cell of each step: x index, y index from the bottom of the map.
    static const int TEACH_ID_0_ITEMS[2];
    static const int TEACH_ID_1_ITEMS[2];
    static const int TEACH_ID_2_ITEMS[2];
    // The touch rectangle (map pixels) of every overlay alive, in the order they were built.
    static std::vector<nv::Rect> vecTouchRects;

    // nullptr for an id outside 0..2 or a scene file that cannot be read (logged).
    static LayerTeach* create(int id);
    virtual bool initWithId(int id);
    ~LayerTeach() override;

    // A tap on the highlighted cell advances the tutorial and is handed on to the level;
    // any other touch is taken and swallowed.
    bool onTouchBegan(nv::Touch* touch, nv::Event* event) override;
    // Skips the step without a tap on the map.
    virtual void menuContinueCallback(nv::Ref* sender, TouchEventType type);

    // True when the screen point lies in a highlighted cell, through the camera offset.
    bool checkIsTouchIn(const nv::Vec2& screenPoint) const;
    // Puts the hole and the hand on the centre of the highlighted cell on screen, and a
    // hole over each living guard's cone so the cones show through the dark.
    void ModifyClickPos();

    // The cell of a step (x index, y index from the bottom).
    static nv::Vec2 cellOf(int id);

    std::vector<nv::RefPtr<nv::Button>> buttons;  // stays empty
    std::vector<nv::Vec2> buttonPositions;        // stays empty
    int step = 0;
    nv::RefPtr<nv::Node> stencilSprite;
    nv::Node* clickNode = nullptr;

private:
    // Takes the overlay off the level, advancing the tutorial by one step.
    void finishStep();
    void followGuardCones(const nv::Vec2& cameraOffset);
    void addConeHole();
    nv::RefPtr<nv::Node> stencil_;      // the hole sprite and the cone layer
    nv::Node* coneLayer_ = nullptr;     // in stencil_, at the camera offset: map space
    std::vector<nv::Node*> coneHoles_;  // in coneLayer_, one per guard, on its light
    nv::Rect touchRect_;
    bool rectAdded_ = false;
};
