// Questions the runner asks of the running scene: which layers are on screen in drawing
// order, what a node's class is called, and which node `press NAME` means.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace nv {
class Node;
class Layer;
}  // namespace nv

namespace nv::runner {

// The demangled dynamic class name ("LayerKiller", "nv::LayerColor").
std::string className(const Node& node);

// Every visible layer under `root` (itself included when it is one), bottom to top: a
// layer comes before the layers inside it (even those drawn behind it with a negative z,
// such as a panel's dimmed backdrop), and siblings come in drawing order.
std::vector<Layer*> visibleLayersInDrawingOrder(Node* root);

// The layers a dump names, bottom to top: the visible layers as above, less the engine's
// plain building blocks (an nv::Layer or nv::LayerColor used as a container or a dimmed
// backdrop), so that "scene" is the main layer and "layers" the panels and overlays.
std::vector<Layer*> screenLayers(Node* root);

// The node `press` taps: among visible nodes matching `path` (names joined by '/', each
// the parent of the next), those on the top-most layer that holds one; of these the one
// nearest that layer's root, breadth-first with children in order. Nodes held by no
// layer are considered last, from `root`. nullptr when nothing matches.
Node* findPressTarget(Node* root, const std::string& path);

// Why the world point `p` of a visible node cannot be seen: it lies outside the window of a
// clipping scroll view or outside the stencil of a clipping node around the node (the
// message names that container). Empty when the point can be seen.
std::string clippedAway(const Node* node, const Vec2& p);

// The design point `press` taps for `path` in the running scene: the centre of its target,
// when that can be seen. False with the reason in `error`.
bool pressPoint(const std::string& path, Vec2* at, std::string* error);

}  // namespace nv::runner
