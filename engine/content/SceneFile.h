// Scene files (*.csb, JSON; format in content/README.md) read into a plain description:
// a tree of node descriptions and the timeline data. No nodes or textures are made here,
// so the format checks run without a scene graph. Relies on nlohmann::json.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/TimelineData.h"
#include "engine/core/Types.h"

namespace nv {

struct SceneNodeDesc {
    std::string type;  // node, sprite, atlas, button, loadingbar, scrollview, panel, file
    std::string name;
    int tag = -1;
    Vec2 position;
    std::optional<Vec2> anchor;  // unset: the kind's default
    std::optional<Size> size;
    float rotation = 0;
    Vec2 scale{1, 1};
    std::optional<Color3B> color;
    int opacity = 255;
    bool visible = true;
    int z = 0;

    // sprite, atlas, loadingbar, panel
    std::string image;
    std::optional<Rect> rect;  // sprite: part of the picture, texture pixels
    bool flipX = false, flipY = false;
    bool additive = false;  // "blend": "additive"
    // atlas
    Size itemSize;
    std::string startChar = "0";
    std::string text;
    // button
    std::string normal, pressed, disabled;
    bool scaleChildren = false, enabled = true, bright = true;
    // loadingbar
    float percent = 0;
    // loadingbar ("left"/"right"), scrollview ("vertical"/"horizontal"/"both")
    std::string direction;
    // scrollview
    std::optional<Size> innerSize;
    bool clip = false;
    // file
    std::string file;
    std::string autoplay;

    std::vector<SceneNodeDesc> children;
};

struct SceneFileDesc {
    SceneNodeDesc root;
    TimelineData timeline;
};

// Parses a scene file held in memory. On a fault returns nullopt and sets *error to the
// fault (without the file name: the caller adds it), naming the node and field involved.
std::optional<SceneFileDesc> parseSceneFile(const std::string& json, std::string* error);

}  // namespace nv
