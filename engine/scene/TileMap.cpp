// The tile-map node (see TileMap.h). A layer draws only the cells in view: it works out
// which columns and lines the visible rectangle covers and builds the quads of those
// tiles, already in design units. Those quads are kept, and a frame with the same view,
// transform and tint hands them to the renderer untouched; so a still map costs nothing
// to draw but the copy into the batch, and a huge map costs no more than what it shows.
#include "engine/scene/TileMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace nv {

namespace {

// Corner indices of a quad, and which picture corner shows at each of them.
enum Corner { TL = 0, TR = 1, BL = 2, BR = 3 };

// The editor turns a tile by transposing it first (the diagonal bit), then mirroring it
// left-right, then top-bottom. Mirroring the image swaps which picture corner lands on
// which screen corner, so the three steps are three swaps of this mapping.
void flippedCorners(uint32_t gid, int out[4]) {
    out[TL] = TL, out[TR] = TR, out[BL] = BL, out[BR] = BR;
    if (gid & kTmxFlipDiagonal) std::swap(out[TR], out[BL]);
    if (gid & kTmxFlipHorizontal) std::swap(out[TL], out[TR]), std::swap(out[BL], out[BR]);
    if (gid & kTmxFlipVertical) std::swap(out[TL], out[BL]), std::swap(out[TR], out[BR]);
}

}  // namespace

// --- TileMapLayer ------------------------------------------------------------------------

TileMapLayer* TileMapLayer::create(const TmxMap& map, const TmxLayer& layer) {
    auto* node = new TileMapLayer();
    if (!node->initWithLayer(map, layer)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool TileMapLayer::initWithLayer(const TmxMap& map, const TmxLayer& layer) {
    if (!Node::init()) return false;
    layer_ = layer;
    tileSize_ = Size(float(map.tileWidth), float(map.tileHeight));
    setName(layer.name);
    setAnchorPoint(Vec2(0, 0));
    setContentSize(
        Size(float(layer.width) * tileSize_.width, float(layer.height) * tileSize_.height));
    setVisible(layer.visible);
    setOpacity(uint8_t(std::clamp(layer.opacity, 0.f, 1.f) * 255.f + 0.5f));
    // The file's offsets point down; node coordinates point up.
    setPosition(Vec2(layer.offset.x, -layer.offset.y));

    tilesets_ = map.tilesets;
    batchOf_.assign(tilesets_.size(), -1);
    for (const TmxTileset& ts : tilesets_) {
        maxTileW_ = std::max(maxTileW_, ts.tileWidth);
        maxTileH_ = std::max(maxTileH_, ts.tileHeight);
    }
    // One batch per picture the layer uses, in the order the tiles first use them.
    for (uint32_t raw : layer_.gids) {
        const TmxTileset* ts = map.tilesetForGid(raw);
        if (!ts || ts->image.empty()) continue;
        size_t index = size_t(ts - map.tilesets.data());
        if (batchOf_[index] >= 0) continue;
        batchOf_[index] = int(batches_.size());
        batches_.push_back({RefPtr<Texture>(TextureCache::getInstance().addImage(ts->image)), {}});
        if (batches_.size() == tilesets_.size()) break;
    }
    return true;
}

TileMapLayer::CellRange TileMapLayer::cellsInView(const Rect& visible, const Affine& world) const {
    CellRange all{0, layer_.width - 1, 0, layer_.height - 1};
    float cw = tileSize_.width, ch = tileSize_.height;
    if (visible.size.width <= 0 || visible.size.height <= 0 || cw <= 0 || ch <= 0) return all;
    if (world.a * world.d - world.b * world.c == 0) return {};  // squashed to nothing
    Rect r = world.inverse().applyRect(visible);
    // A tile covers its cell's bottom-left corner plus its own size up and to the right;
    // cell i is in view when i * cell + tile > min and i * cell < max.
    auto first = [](double v) {
        return int(std::clamp(std::floor(v) + 1, -1.0, double(kTmxMaxSide) + 1));
    };
    auto last = [](double v) {
        return int(std::clamp(std::ceil(v) - 1, -1.0, double(kTmxMaxSide) + 1));
    };
    int x0 = first((double(r.minX()) - maxTileW_) / cw), x1 = last(double(r.maxX()) / cw);
    int up0 = first((double(r.minY()) - maxTileH_) / ch), up1 = last(double(r.maxY()) / ch);
    CellRange c;
    c.x0 = std::max(x0, 0);
    c.x1 = std::min(x1, layer_.width - 1);
    // Lines are counted from the top; "up" counts them from the bottom.
    c.y0 = std::max(layer_.height - 1 - up1, 0);
    c.y1 = std::min(layer_.height - 1 - up0, layer_.height - 1);
    return c.empty() ? CellRange{} : c;
}

void TileMapLayer::build(const CellRange& cells, const Affine& world, Color4B tint) {
    for (Batch& b : batches_) b.quads.edit().clear();
    const TmxTileset* ts = nullptr;
    for (int y = cells.y0; y <= cells.y1; ++y) {
        for (int x = cells.x0; x <= cells.x1; ++x) {
            uint32_t raw = layer_.gidAt(x, y);
            uint32_t gid = raw & kTmxGidMask;
            if (gid == 0) continue;
            // Neighbouring tiles nearly always share a tileset.
            if (!ts || !ts->containsGid(gid)) {
                ts = nullptr;
                for (const TmxTileset& candidate : tilesets_)
                    if (candidate.containsGid(gid)) {
                        ts = &candidate;
                        break;
                    }
                if (!ts) continue;
            }
            int batch = batchOf_[size_t(ts - tilesets_.data())];
            if (batch < 0) continue;
            Batch& b = batches_[size_t(batch)];
            const Texture* tex = b.texture.get();
            Rect src = ts->tileRect(int(gid - ts->firstGid));
            float tw = float(tex->width()), th = float(tex->height());
            // Picture corners as texture coordinates (v = 0 at the top row).
            float u0 = tw > 0 ? src.minX() / tw : 0, u1 = tw > 0 ? src.maxX() / tw : 0;
            float v0 = th > 0 ? src.minY() / th : 0, v1 = th > 0 ? src.maxY() / th : 0;
            const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
            int corner[4];
            flippedCorners(raw, corner);
            // A tile sits on the bottom-left of its cell and may be larger than the cell.
            float left = float(x) * tileSize_.width;
            float bottom = float(layer_.height - 1 - y) * tileSize_.height;
            float right = left + float(ts->tileWidth), top = bottom + float(ts->tileHeight);
            auto vertex = [&](float px, float py, int c) {
                Vec2 p = world.apply(Vec2(px, py));
                return Vertex{p.x, p.y, uv[corner[c]][0], uv[corner[c]][1], tint};
            };
            b.quads.edit().push_back(Quad{vertex(left, bottom, BL), vertex(right, bottom, BR),
                                          vertex(left, top, TL), vertex(right, top, TR)});
        }
    }
    built_ = true;
    builtCells_ = cells;
    builtWorld_ = world;
    builtTint_ = tint;
}

uint32_t TileMapLayer::getTileGIDAt(const Vec2& tileCoord, uint32_t* flags) const {
    // Compared as floats first: a far-off coordinate must not overflow the int cast.
    bool inside = tileCoord.x >= 0 && tileCoord.y >= 0 && tileCoord.x < float(layer_.width) &&
                  tileCoord.y < float(layer_.height);
    uint32_t raw = inside ? layer_.gidAt(int(tileCoord.x), int(tileCoord.y)) : 0;
    if (flags) *flags = raw & ~kTmxGidMask;
    return raw & kTmxGidMask;
}

void TileMapLayer::draw(Renderer& renderer, const Affine& world, uint8_t opacity, Color3B color) {
    const Color4B tint{color.r, color.g, color.b, opacity};
    CellRange cells = cellsInView(renderer.visibleRect(), world);
    // The quads are kept without the world's translation, which the renderer adds as it
    // copies them: a camera that slides rebuilds nothing until other cells come in view.
    Affine linear = world;
    linear.tx = linear.ty = 0;
    if (!built_ || cells != builtCells_ || linear != builtWorld_ || tint != builtTint_)
        build(cells, linear, tint);
    for (Batch& batch : batches_)
        renderer.drawBlock(batch.texture.get(), BlendMode::Normal, batch.quads,
                           Vec2(world.tx, world.ty));
}

// --- TileMapObjectGroup --------------------------------------------------------------------

TileMapObjectGroup* TileMapObjectGroup::create(const TmxObjectGroup& group) {
    auto* g = new TileMapObjectGroup();
    g->group_ = group;
    g->autorelease();
    return g;
}

ValueMap TileMapObjectGroup::getObject(const std::string& name) const {
    const ValueMap* obj = group_.object(name);
    return obj ? *obj : ValueMap{};
}

// --- TileMap -----------------------------------------------------------------------------

TileMap* TileMap::create(const std::string& tmxFile) {
    std::optional<TmxMap> map = loadMapData(tmxFile);
    return map ? createWithMap(std::move(*map)) : nullptr;
}

std::optional<TmxMap> TileMap::loadMapData(const std::string& tmxFile, int maxSide) {
    FileUtils& fu = FileUtils::getInstance();
    std::string error;
    std::string full = fu.fullPathForFilename(tmxFile, &error);
    if (full.empty()) {
        NVLOGE("tile map %s: %s", tmxFile.c_str(), error.c_str());
        return std::nullopt;
    }
    std::optional<TmxMap> map = TmxMap::loadFile(full, &error, maxSide);
    if (!map) NVLOGE("tile map %s: %s", tmxFile.c_str(), error.c_str());
    return map;
}

TileMap* TileMap::createWithMap(TmxMap map) {
    auto* node = new TileMap();
    if (!node->initWithMap(std::move(map))) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool TileMap::initWithMap(TmxMap map) {
    if (!Node::init()) return false;
    map_ = std::move(map);
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Size(map_.pixelWidth(), map_.pixelHeight()));
    int z = 0;
    for (const TmxLayer& layer : map_.layers) {
        TileMapLayer* node = TileMapLayer::create(map_, layer);
        if (!node) return false;
        addChild(node, z++);
        layers_.emplace_back(node);
    }
    for (const TmxObjectGroup& group : map_.objectGroups)
        groups_.emplace_back(TileMapObjectGroup::create(group));
    return true;
}

TileMapLayer* TileMap::getLayer(const std::string& name) const {
    for (TileMapLayer* layer : layers_)
        if (layer->getLayerName() == name) return layer;
    return nullptr;
}

TileMapObjectGroup* TileMap::getObjectGroup(const std::string& name) const {
    for (const auto& group : groups_)
        if (group->getGroupName() == name) return group.get();
    return nullptr;
}

}  // namespace nv
