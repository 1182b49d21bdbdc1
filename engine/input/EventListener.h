// Listeners for touches and keys, registered with the EventDispatcher. A touch listener
// whose onTouchBegan returns true owns that touch: it alone (with any other owner) gets
// its moves and its end; with swallowing on, listeners below it never see the touch.
#pragma once

#include <functional>
#include <set>

#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace nv {

class Node;

enum class KeyCode {
    KEY_NONE,
    KEY_BACK,
    KEY_ESCAPE,
    KEY_BACKSPACE,
    KEY_MENU,
    KEY_ENTER,
    KEY_SPACE,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
};

// What a listener is told besides the touch or key: a way to stop the event reaching
// listeners below.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };
    Type getType() const { return type_; }
    // A disabled listener is passed over.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;  // registered on this node (scene-graph priority), else nullptr
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
    std::set<int> claimed_;  // ids of the touches this listener owns
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

}  // namespace nv
