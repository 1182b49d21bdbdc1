// The scene graph's node: a reference-counted element with a transform, colour, opacity,
// visibility, z-order, tag and name, owning its children. Nodes in the running scene get
// their actions stepped, their updates called and their touch listeners asked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Affine.h"

namespace nv {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Two-phase creation: new, init(), autorelease. nullptr when init() fails.
    static Node* create();
    virtual bool init();

    // --- Transform -------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    // Normalised: (0,0) bottom-left of the content, (1,1) top-right.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    // When set, the position places the bottom-left corner rather than the anchor; the
    // anchor stays the centre of rotation and scale (scenes and layers work this way).
    void setIgnoreAnchorPointForPosition(bool ignore);

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    // Degrees, clockwise positive.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // getScale() is meaningful when both scales agree; it returns the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Maps this node's content coordinates into its parent's.
    Affine getNodeToParentTransform() const;
    Affine getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    // The transform drawing uses; the same unless a node draws itself displaced (a held
    // button growing, say) without moving its hit area.
    virtual Affine getDrawTransform() const { return getNodeToParentTransform(); }
    // Maps content coordinates to design (world) coordinates, through every ancestor.
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's coordinates (axis-aligned bounds).
    Rect getBoundingBox() const;
    // True when the design point falls inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;

    // --- Appearance ------------------------------------------------------------------
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // With cascading on (the default), children are tinted and faded with this node.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    // The colour and opacity the node is drawn with, its ancestors' included.
    Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;

    // --- Identity --------------------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- Hierarchy -------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Sorted by z-order; equal z-orders keep the order they were added in. A loop that
    // adds or removes children should iterate over a copy.
    virtual const std::vector<Node*>& getChildren() const;
    virtual size_t getChildrenCount() const { return getChildren().size(); }
    // Direct children only; the first match in drawing order.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Breadth-first search of the whole subtree (children in order), self excluded.
    Node* findDescendantByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    // The scene this node is in, or nullptr.
    Scene* getScene() const;

    // Removing with cleanup stops the child's actions, scheduled callbacks and touch
    // listeners, throughout its subtree.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // Moves a child to a new z-order; it goes after the children already at that z-order.
    virtual void reorderChild(Node* child, int localZOrder);

    // --- Actions ---------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Updates and timers ----------------------------------------------------------
    // update(dt) is then called once per frame while the node is running.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);
    // A callback for update() without subclassing; also schedules the update.
    void setOnUpdate(std::function<void(float)> fn);

    // Keyed callbacks; interval 0 means every frame. Scheduling a key again replaces it.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    // Called after `delay`, then every `interval`, `repeat` more times (REPEAT_FOREVER).
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // Pauses / resumes this node's actions and callbacks (not its children's).
    void pause();
    void resume();

    // --- Running state ---------------------------------------------------------------
    // Called when the node joins / leaves the running scene (its children follow).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions, callbacks and listeners of this node and its subtree.
    virtual void cleanup();

    // --- Drawing ---------------------------------------------------------------------
    // Draws this node and its subtree: children with z < 0, then the node, then the rest.
    // Invisible nodes are skipped with their subtree.
    virtual void visit(Renderer& renderer, const Affine& parentTransform, uint8_t parentOpacity,
                       Color3B parentColor);
    // A backdrop node ends the backdrop of what is drawn after it: what the frame has
    // drawn up to it, its own subtree included, may be kept as one picture (a panel's
    // full-screen dim over the screen under it; see Renderer::markBackdrop).
    void setBackdrop(bool on) { backdrop_ = on; }
    bool isBackdrop() const { return backdrop_; }
    // Draws the node itself. The default draws nothing.
    virtual void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity,
                      Color3B displayedColor);

    // Nodes alive in the process: soak tests check it returns to its base.
    static int liveNodeCount();

public:
    // Public for createWith(); use create().
    Node();

protected:
    ~Node() override;

    // Visits children [begin, end) of the sorted child list.
    void visitChildren(Renderer& renderer, size_t begin, size_t end, const Affine& transform,
                       uint8_t opacity, Color3B color);
    void sortChildren() const;
    // The real children (not a scroll view's forwarded ones), retained, for loops whose
    // bodies may change the list.
    std::vector<RefPtr<Node>> childSnapshot() const;
    // Inserts a child; the common part of every addChild.
    void insertChild(Node* child, int localZOrder);
    // Number of listeners registered on this node; the event dispatcher keeps it.
    friend class EventDispatcher;
    int listenerCount_ = 0;

private:
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    bool ignoreAnchor_ = false;
    mutable bool transformDirty_ = true;
    mutable Affine transform_;  // node to parent, while transformDirty_ is false
    Color3B color_;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = true;
    bool visible_ = true;
    bool backdrop_ = false;
    bool running_ = false;
    int localZ_ = 0;
    int tag_ = INVALID_TAG;
    uint64_t orderOfArrival_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;  // each retained
    mutable bool childrenDirty_ = false;
    std::function<void(float)> onUpdate_;
};

}  // namespace nv
