// ClippingNode: the stencil marks, the children draw through the mark.
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace nv {

ClippingNode* ClippingNode::create() {
    return createWith(&ClippingNode::init);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createWith(&ClippingNode::initWithStencil, stencil);
}

bool ClippingNode::init() {
    return initWithStencil(nullptr);
}

bool ClippingNode::initWithStencil(Node* stencil) {
    setStencil(stencil);
    return Node::init();
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ == stencil) return;
    // The stencil is not a child, but it runs with the clipping node so that its own
    // actions (a moving spotlight, say) play.
    if (stencil_ && isRunning()) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const Affine& parentTransform, uint8_t parentOpacity,
                         Color3B parentColor) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(renderer, parentTransform, parentOpacity, parentColor);
        return;
    }
    Affine world = parentTransform * getDrawTransform();
    // A threshold of 1 means no alpha test at all: every pixel the stencil draws counts.
    float threshold = alphaThreshold_ >= 1.0f ? -1.0f : alphaThreshold_;
    renderer.beginStencilMask(threshold, inverted_);
    stencil_->visit(renderer, world, 255, Color3B::WHITE);
    renderer.beginStencilContent();
    Node::visit(renderer, parentTransform, parentOpacity, parentColor);
    renderer.endStencil();
}

}  // namespace nv
