// The shared motion of every panel (open and close zoom, press bounce, pulses) and a few
// scene-graph conveniences. Static functions; the singleton holds nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"

class uiTools {
public:
    using NodeCallback = std::function<void(nv::Node*)>;

    static uiTools* getInstance();

    // Scale the node to (sx, sy) at once, then to 1.0 over `duration` (sine ease-out); the
    // callback, if any, gets the node when the zoom ends.
    static void uiOpenEffect(nv::Node* node, NodeCallback callback, float duration, float sx,
                             float sy);
    // Scale to (sx, sy) over `duration` (sine ease-in), then the callback with the node.
    static void uiExitEffect(nv::Node* node, NodeCallback callback, float duration, float sx,
                             float sy);
    // Scale to (sx, sy) at once, then to 1.0 over `duration` (bounce ease-out), then the
    // callback if set.
    static void uiButtonPressedEffect(nv::Node* node, NodeCallback callback, float duration,
                                      float sx, float sy);
    // Scale to factor x base over `duration`, then back to base over `duration`.
    static void NodeJumpAction(nv::Node* node, float duration, float factor, float baseScale);
    // Unless the node already runs an action with `tag`: forever scale to factor x base in
    // 0.2 s and back in 0.2 s, tagged `tag`.
    static void NodeJumpRepeatAction(nv::Node* node, int tag, float factor, float baseScale);
    static void NodeJumpRepeatActionStop(nv::Node* node, int tag);
    // Depth-first: the root itself if its name matches, else each child in order.
    static nv::Node* seekNodeByName(nv::Node* root, const std::string& name);
    static void movePositionTo(nv::Node* node, nv::Node* other);
};
