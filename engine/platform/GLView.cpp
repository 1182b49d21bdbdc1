// Screen-to-design mapping for each resolution policy, and touch hand-over.
#include "engine/platform/GLView.h"

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace nv {

void GLView::setFrameSize(float width, float height) {
    frame_ = {width, height};
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    design_ = requested_ = {width, height};
    policy_ = policy;
    updateScale();
}

void GLView::updateScale() {
    // A surface without area (a window minimised to nothing) maps one to one, so the
    // conversions never divide by zero.
    design_ = requested_;
    float sx = frame_.width > 0 ? frame_.width / design_.width : 1.0f;
    float sy = frame_.height > 0 ? frame_.height / design_.height : 1.0f;
    switch (policy_) {
        case ResolutionPolicy::EXACT_FIT:
            scaleX_ = sx, scaleY_ = sy;
            break;
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(sx, sy);
            break;
        // The fixed policies keep one side and give the other the screen's whole extent,
        // so the design rectangle is what the screen shows, from the origin (0, 0): the
        // game lays tall screens out upwards from y = 0.
        case ResolutionPolicy::FIXED_WIDTH:
            scaleX_ = scaleY_ = sx;
            if (frame_.height > 0) design_.height = frame_.height / sx;
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX_ = scaleY_ = sy;
            if (frame_.width > 0) design_.width = frame_.width / sy;
            break;
    }
}

Rect GLView::getViewportRect() const {
    float w = design_.width * scaleX_, h = design_.height * scaleY_;
    return {(frame_.width - w) / 2, (frame_.height - h) / 2, w, h};
}

Size GLView::getVisibleSize() const {
    // SHOW_ALL shows the design rectangle and bars; the others show what the screen
    // covers, centred on the design rectangle.
    if (policy_ == ResolutionPolicy::SHOW_ALL || policy_ == ResolutionPolicy::EXACT_FIT)
        return design_;
    return {frame_.width / scaleX_, frame_.height / scaleY_};
}

Vec2 GLView::getVisibleOrigin() const {
    Size v = getVisibleSize();
    return {(design_.width - v.width) / 2, (design_.height - v.height) / 2};
}

Vec2 GLView::convertToDesign(const Vec2& screen) const {
    Rect vp = getViewportRect();
    float fromBottom = frame_.height - screen.y;
    return {(screen.x - vp.origin.x) / scaleX_, (fromBottom - vp.origin.y) / scaleY_};
}

Vec2 GLView::convertToScreen(const Vec2& design) const {
    Rect vp = getViewportRect();
    float fromBottom = design.y * scaleY_ + vp.origin.y;
    return {design.x * scaleX_ + vp.origin.x, frame_.height - fromBottom};
}

namespace {
enum class TouchPhase { BEGIN, MOVE, END, CANCEL };

void handOver(const GLView& view, TouchPhase phase, int num, const intptr_t ids[], const float xs[],
              const float ys[]) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    for (int i = 0; i < num; ++i) {
        int id = int(ids[i]);
        Vec2 p = view.convertToDesign({xs[i], ys[i]});
        switch (phase) {
            case TouchPhase::BEGIN:
                d->dispatchTouchBegan(id, p);
                break;
            case TouchPhase::MOVE:
                d->dispatchTouchMoved(id, p);
                break;
            case TouchPhase::END:
                d->dispatchTouchEnded(id, p);
                break;
            case TouchPhase::CANCEL:
                d->dispatchTouchCancelled(id, p);
                break;
        }
    }
}
}  // namespace

void GLView::handleTouchesBegin(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handOver(*this, TouchPhase::BEGIN, num, ids, xs, ys);
}
void GLView::handleTouchesMove(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handOver(*this, TouchPhase::MOVE, num, ids, xs, ys);
}
void GLView::handleTouchesEnd(int num, const intptr_t ids[], const float xs[], const float ys[]) {
    handOver(*this, TouchPhase::END, num, ids, xs, ys);
}
void GLView::handleTouchesCancel(int num, const intptr_t ids[], const float xs[],
                                 const float ys[]) {
    handOver(*this, TouchPhase::CANCEL, num, ids, xs, ys);
}

}  // namespace nv
