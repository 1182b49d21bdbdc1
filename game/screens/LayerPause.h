// The settings panel: switches for sound effects, music and vibration (each saved at once),
// the rate dialog, and on closing, after a long enough look, an interstitial behind the ad
// cover. Opened by the home screen's settings button at z-order 999. Game thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "screens/LayerBase.h"

namespace nv {
class Button;
}

class LayerPause : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_UI_Set.csb";
    static constexpr int kButtonCount = 5;
    enum ButtonIndex { kClose = 0, kSound = 1, kMusic = 2, kVibration = 3, kRate = 4 };
    // The close button shows an interstitial only after the panel has been open this long
    // and as long since the last one.
    static constexpr float kAdAfterOpenSeconds = 30.0f;
    static constexpr int kAdInterval = 30;

    static LayerPause* create();
    bool init() override;
    void update(float dt) override;

    // Only the release acts; this panel gives no press feedback.
    void menuItemsCallback(nv::Ref* sender, TouchEventType type) override;

    // Close: through the ad cover when an interstitial is due, else at once.
    void showFullAdPreAni();
    // Removes the panel (the cover's end callback).
    void uiExitAction();
    // Ends the vibration test buzz early.
    void DelayCloseVabrate();

    std::vector<nv::RefPtr<nv::Button>> buttons;  // 0..4 in index order
    std::vector<nv::Vec2> buttonPositions;
    nv::Button* soundSwitch = nullptr;
    nv::Button* musicSwitch = nullptr;
    nv::Button* vibrationSwitch = nullptr;
    float openTime = 0.0f;  // seconds the panel has been open

private:
    void toggleSound();
    void toggleMusic();
    void toggleVibration();
    // The switch pictures for the current state of each setting.
    void showSwitches();
    static void showSwitch(nv::Button* button, const char* name, bool on);
};
