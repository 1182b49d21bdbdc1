// The dump's "screen" section: the visible area in design points and, for every visible
// tree built from a scene file (its root is named after the file, "Scene_..."), the box
// its drawn content covers (backdrops left out), so tests can check that the HUD and panels sit
// inside the visible area on every screen shape:
//   {"visible": [x, y, w, h], "files": {"Scene_UI_Set": [minX, minY, maxX, maxY], ...}}
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "DumpSections.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

struct Box {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool empty() const { return minX > maxX; }
    void add(nv::Vec2 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
};

// Visible nodes of the subtree that have a size (pictures, labels, panels, buttons),
// less backdrops: a node at least as large as the whole 720 x 1280 design is a background
// or a dimmed cover, made to overflow every screen shape.
void addContent(const nv::Node* node, Box* box) {
    if (!node->isVisible()) return;
    const nv::Size s = node->getContentSize();
    const bool backdrop = s.width >= 720 && s.height >= 1280;
    if (s.width > 0 && s.height > 0 && !backdrop) {
        for (nv::Vec2 corner : {nv::Vec2(0, 0), nv::Vec2(s.width, 0), nv::Vec2(0, s.height),
                                nv::Vec2(s.width, s.height)})
            box->add(node->convertToWorldSpace(corner));
    }
    for (const nv::Node* child : node->getChildren()) addContent(child, box);
}

void findFiles(const nv::Node* node, nlohmann::json* out) {
    if (!node->isVisible()) return;
    if (node->getName().rfind("Scene_", 0) == 0) {
        Box box;
        addContent(node, &box);
        if (!box.empty()) (*out)[node->getName()] = {box.minX, box.minY, box.maxX, box.maxY};
        return;
    }
    for (const nv::Node* child : node->getChildren()) findFiles(child, out);
}

std::optional<nlohmann::json> dumpScreen() {
    nv::Director* d = nv::Director::getInstance();
    const nv::Vec2 o = d->getVisibleOrigin();
    const nv::Size s = d->getVisibleSize();
    nlohmann::json files = nlohmann::json::object();
    if (const nv::Scene* scene = d->getRunningScene()) findFiles(scene, &files);
    return nlohmann::json{{"visible", {o.x, o.y, s.width, s.height}}, {"files", files}};
}

}  // namespace

NV_DUMP_SECTION(screen, "screen", dumpScreen);
