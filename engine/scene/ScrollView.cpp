// ScrollView: the inner container, dragging within bounds, jumps and glides, clipping.
#include "engine/scene/ScrollView.h"

#include <algorithm>

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInterval.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace nv {

namespace {
constexpr int kGlideTag = 0x5C011;
// Fling: the speed is measured over the last few frames of the drag; slower drags stop
// dead. The glide covers the distance the finger would have gone in kFlingReach seconds.
constexpr uint64_t kFlingWindowFrames = 6;
constexpr float kFlingMinSpeed = 150.0f;  // design units per second
constexpr float kFlingReach = 0.25f;
constexpr float kFlingSeconds = 0.6f;
}  // namespace

ScrollView* ScrollView::create() {
    return createWith(&ScrollView::init);
}

bool ScrollView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    intercepts_ = true;
    inner_ = Node::create();
    inner_->setAnchorPoint({0, 0});
    Node::addChild(inner_.get(), 0, INVALID_TAG);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContentSize(const Size& size) {
    Size oldView = getContentSize();
    Widget::setContentSize(size);
    if (!inner_) return;
    // Keep the same distance from the top of the content to the top of the view.
    Size in = inner_->getContentSize();
    float topGap = oldView.height - (inner_->getPositionY() + in.height);
    inner_->setContentSize({std::max(in.width, size.width), std::max(in.height, size.height)});
    Vec2 p = inner_->getPosition();
    p.y = size.height - inner_->getContentSize().height - topGap;
    inner_->setPosition(clampPosition(p));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size in = inner_->getContentSize();
    float top = inner_->getPositionY() + in.height;
    Size next{std::max(size.width, view.width), std::max(size.height, view.height)};
    inner_->setContentSize(next);
    // The top edge stays where it was: a list that grows, grows downwards.
    inner_->setPosition(clampPosition({inner_->getPositionX(), top - next.height}));
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    float minX = std::min(0.0f, view.width - in.width);
    float minY = std::min(0.0f, view.height - in.height);
    return {std::clamp(p.x, minX, 0.0f), std::clamp(p.y, minY, 0.0f)};
}

Vec2 ScrollView::positionForPercent(float percentH, float percentV) const {
    const Size& view = getContentSize();
    const Size& in = inner_->getContentSize();
    float minX = std::min(0.0f, view.width - in.width);
    float minY = std::min(0.0f, view.height - in.height);
    float h = std::clamp(percentH, 0.0f, 100.0f) / 100.0f;
    float v = std::clamp(percentV, 0.0f, 100.0f) / 100.0f;
    return {minX * h, minY * (1 - v)};
}

void ScrollView::jumpToTop() {
    inner_->stopActionByTag(kGlideTag);
    inner_->setPosition(clampPosition({inner_->getPositionX(), -1e9f}));
}

void ScrollView::jumpToBottom() {
    inner_->stopActionByTag(kGlideTag);
    inner_->setPosition(clampPosition({inner_->getPositionX(), 0}));
}

void ScrollView::jumpToPercentVertical(float percent) {
    inner_->stopActionByTag(kGlideTag);
    inner_->setPosition({inner_->getPositionX(), positionForPercent(0, percent).y});
}

void ScrollView::scrollTo(const Vec2& position, float seconds, bool attenuated) {
    inner_->stopActionByTag(kGlideTag);
    Vec2 target = clampPosition(position);
    if (seconds <= 0) {
        inner_->setPosition(target);
        return;
    }
    ActionInterval* move = MoveTo::create(seconds, target);
    Action* glide = attenuated ? static_cast<Action*>(EaseOut::create(move, 2.0f)) : move;
    glide->setTag(kGlideTag);
    inner_->runAction(glide);
}

// --- Children go to the inner container ----------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

const std::vector<Node*>& ScrollView::getChildren() const {
    return inner_->getChildren();
}

size_t ScrollView::getChildrenCount() const {
    return inner_->getChildrenCount();
}

Node* ScrollView::getChildByTag(int tag) const {
    return inner_->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return inner_->getChildByName(name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == inner_.get()) return;  // the container belongs to the view
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

// --- Dragging ------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch) {
    if (dragTouch_ >= 0 || !canClaimTouchAt(touch->getLocation())) return false;
    touchActive_ = true;
    interceptTouchEvent(TouchPhase::BEGAN, this, touch);
    sendTouchEvent(TouchEventType::BEGAN);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    interceptTouchEvent(TouchPhase::MOVED, this, touch);
    if (touchActive_) sendTouchEvent(TouchEventType::MOVED);
}

void ScrollView::onTouchEnded(Touch* touch) {
    interceptTouchEvent(TouchPhase::ENDED, this, touch);
    if (!touchActive_) return;
    touchActive_ = false;
    sendTouchEvent(TouchEventType::ENDED);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    interceptTouchEvent(TouchPhase::CANCELED, this, touch);
    if (!touchActive_) return;
    touchActive_ = false;
    sendTouchEvent(TouchEventType::CANCELED);
}

void ScrollView::interceptTouchEvent(TouchPhase phase, Widget* sender, Touch* touch) {
    switch (phase) {
        case TouchPhase::BEGAN:
            // One finger drives the view: a second one pressing a button inside leaves
            // the drag in progress alone.
            if (dragTouch_ >= 0 && dragTouch_ != touch->getId()) return;
            dragTouch_ = touch->getId();
            dragStart_ = touch->getLocation();
            dragging_ = false;
            dragSender_ = sender == this ? nullptr : sender;
            inner_->stopActionByTag(kGlideTag);
            samples_.clear();
            samples_.push_back({Director::getInstance()->getTotalFrames(), dragStart_});
            break;
        case TouchPhase::MOVED:
            if (touch->getId() != dragTouch_) return;
            handleDrag(touch);
            break;
        case TouchPhase::ENDED:
        case TouchPhase::CANCELED:
            if (touch->getId() != dragTouch_) return;
            if (phase == TouchPhase::ENDED && dragging_ && inertia_) {
                // The release point counts: a finger held still before lifting flings
                // nothing.
                samples_.push_back(
                    {Director::getInstance()->getTotalFrames(), touch->getLocation()});
                fling();
            }
            samples_.clear();
            dragTouch_ = -1;
            dragging_ = false;
            dragSender_.reset();
            break;
    }
}

void ScrollView::handleDrag(Touch* touch) {
    if (direction_ == Direction::NONE) return;
    samples_.push_back({Director::getInstance()->getTotalFrames(), touch->getLocation()});
    Vec2 from = touch->getPreviousLocation();
    if (!dragging_) {
        if (touch->getLocation().distance(dragStart_) <= kDragThreshold) return;
        // Past the threshold this is a drag, not a tap: the button under the finger lets
        // go, and the content catches up with the whole distance moved so far.
        dragging_ = true;
        from = dragStart_;
        if (dragSender_) {
            RefPtr<Widget> sender = dragSender_;
            sender->cancelTouch();
        }
    }
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(from);
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    inner_->setPosition(clampPosition(inner_->getPosition() + delta));
}

void ScrollView::fling() {
    // Keep one sample at or before the window's start, and those inside it.
    uint64_t now = samples_.empty() ? 0 : samples_.back().frame;
    while (samples_.size() > 2 && samples_[1].frame + kFlingWindowFrames <= now)
        samples_.erase(samples_.begin());
    if (samples_.size() < 2) return;
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    // Moves that all came within one frame carry no speed (scripted taps, say).
    if (last.frame <= first.frame) return;
    double seconds =
        double(last.frame - first.frame) * Director::getInstance()->getAnimationInterval();
    Vec2 velocity =
        (convertToNodeSpace(last.location) - convertToNodeSpace(first.location)) / float(seconds);
    if (direction_ == Direction::VERTICAL) velocity.x = 0;
    if (direction_ == Direction::HORIZONTAL) velocity.y = 0;
    if (velocity.length() < kFlingMinSpeed) return;
    scrollTo(inner_->getPosition() + velocity * kFlingReach, kFlingSeconds, true);
}

// --- Drawing -------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const Affine& parentTransform, uint8_t parentOpacity,
                       Color3B parentColor) {
    if (!isVisible()) return;
    if (!clipping_) {
        Widget::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    const Size& s = getContentSize();
    Affine world = parentTransform * getDrawTransform();
    // An upright view clips with a rectangle, which costs no drawing; a turned one marks
    // the stencil with the view rectangle as a solid quad. The content draws inside it.
    if (world.b == 0 && world.c == 0) {
        renderer.beginClipRect(world.applyRect(Rect(0, 0, s.width, s.height)));
        Widget::visit(renderer, parentTransform, parentOpacity, parentColor);
        renderer.endClipRect();
        return;
    }
    renderer.beginStencilMask(0.0f, false);
    renderer.drawQuad(
        nullptr, BlendMode::Normal,
        makeQuad(world, Rect(0, 0, s.width, s.height), nullptr, {}, Color4B{255, 255, 255, 255}));
    renderer.beginStencilContent();
    Widget::visit(renderer, parentTransform, parentOpacity, parentColor);
    renderer.endStencil();
}

}  // namespace nv
