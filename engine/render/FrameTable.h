// The frame table of the picture atlases: which atlas file holds each packed picture, and
// where in it. Sprites keep naming pictures; the texture cache resolves names through it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace nv {

struct AtlasCopy {
    std::string atlas;  // the atlas picture's name
    Rect rect;          // pixels in the atlas, origin top-left
};

// A picture's place, and the copies other atlases hold of it (drawn when a batch of that
// atlas is in progress, so pictures every screen shows do not break the screen's batch).
struct AtlasFrame : AtlasCopy {
    std::vector<AtlasCopy> copies;
    // Every pixel of the picture is fully opaque: it may be drawn with blending off.
    bool opaque = false;
    // The largest rectangle of the picture (pixels, origin its top-left) whose every pixel
    // is opaque, for a large picture with see-through edges; empty for none.
    Rect inner;
};

using FrameTable = std::map<std::string, AtlasFrame>;

// Reads a table document: {"atlases": [{"file": NAME, "size": [W, H],
// "frames": {PICTURE: [X, Y, W, H], ...}, "copies": {PICTURE: [X, Y, W, H], ...},
// "opaque": [PICTURE, ...], "inner": {PICTURE: [X, Y, W, H], ...}}, ...]}. Every rectangle must lie
// inside its atlas; a picture has frames in one atlas only, and copies only of a picture with a
// frame, of the same size; "opaque" (optional) names frames of its own atlas whose every pixel is
// opaque; "inner" (optional) gives frames of its own atlas an opaque rectangle inside them. On a
// fault returns false with the reason in *error and leaves *out empty, so the pictures are read
// from their own files.
bool parseFrameTable(const std::string& text, FrameTable* out, std::string* error);

}  // namespace nv
