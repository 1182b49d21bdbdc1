// A progress bar: shows the part of its picture that the percentage covers, filling from
// the left (LEFT) or from the right (RIGHT).
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"

namespace nv {

class Texture;

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& texture, float percent = 0);
    bool init() override;

    void loadTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity,
              Color3B displayedColor) override;

public:
    // Public for createWith(); use create().
    LoadingBar() = default;

protected:
    RefPtr<Texture> texture_;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

}  // namespace nv
