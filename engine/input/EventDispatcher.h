// Delivers touches and keys to listeners. Owned by the Director.
// Scene-graph listeners are asked in the order the running scene would be hit: the node
// drawn on top first (the reverse of drawing order). Listeners of nodes that are not
// running, and for touches of nodes hidden themselves or through an ancestor, are passed
// over. Fixed-priority listeners with a negative priority come before all scene-graph
// listeners, the others after; lower priorities first. Listeners may add or remove
// listeners and nodes from inside their callbacks.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/EventListener.h"

namespace nv {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // Retains the listener. It stays until removed, or until the node is removed with
    // cleanup or destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // A touch with this id went down / moved / lifted / was cancelled at a design point.
    void dispatchTouchBegan(int id, const Vec2& point);
    void dispatchTouchMoved(int id, const Vec2& point);
    void dispatchTouchEnded(int id, const Vec2& point);
    void dispatchTouchCancelled(int id, const Vec2& point);
    // Cancels every touch in progress (the app went to the background, say).
    void cancelAllTouches();
    void dispatchKey(KeyCode key, bool pressed);

    // Touches currently down.
    size_t activeTouchCount() const { return touches_.size(); }

private:
    enum class Phase { MOVED, ENDED, CANCELLED };
    // Listeners of one type in asking order, retained by the caller's vector.
    std::vector<RefPtr<EventListener>> orderedListeners(EventListener::Type type,
                                                        bool skipHidden) const;
    void collectSceneGraph(Node* node, bool skipHidden,
                           std::unordered_map<const Node*, std::vector<EventListener*>>& byNode,
                           std::vector<EventListener*>& out) const;
    void dispatchTouchPhase(int id, const Vec2& point, Phase phase);
    // Registers on `node` (scene-graph priority) or, without one, at `priority`; false
    // (logged) when the listener is already registered.
    bool enlist(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener);

    std::vector<EventListener*> listeners_;  // retained, in the order added
    std::map<int, RefPtr<Touch>> touches_;
    uint64_t nextOrder_ = 0;
};

}  // namespace nv
