// The tile-map node: a TMX map (engine/content/TmxMap) shown as one child node per tile
// layer, plus its object groups as dictionaries. Tiles come from the tileset pictures
// through the TextureCache; each layer draws as one batch of quads per tileset picture,
// holding only the tiles in view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/TmxMap.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Affine.h"
#include "engine/scene/Node.h"

namespace nv {

class Texture;

class TileMapLayer : public Node {
public:
    static TileMapLayer* create(const TmxMap& map, const TmxLayer& layer);

    const std::string& getLayerName() const { return layer_.name; }
    // Tile number at (column, line), lines counted from the top as in the editor; the
    // flip bits go to *flags when asked for. 0 outside the layer or where it is empty.
    uint32_t getTileGIDAt(const Vec2& tileCoord, uint32_t* flags = nullptr) const;

    void draw(Renderer& renderer, const Affine& worldTransform, uint8_t displayedOpacity,
              Color3B displayedColor) override;

private:
    TileMapLayer() = default;
    bool initWithLayer(const TmxMap& map, const TmxLayer& layer);

    // Columns x0..x1 and lines y0..y1 (from the top), inclusive; empty when x1 < x0.
    struct CellRange {
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        bool empty() const { return x1 < x0 || y1 < y0; }
        bool operator==(const CellRange&) const = default;
    };
    CellRange cellsInView(const Rect& visible, const Affine& world) const;
    void build(const CellRange& cells, const Affine& world, Color4B tint);

    // The quads of one tileset picture's tiles in view, in design units less the world's
    // translation, as last built.
    struct Batch {
        RefPtr<Texture> texture;
        QuadBlock quads;
    };
    TmxLayer layer_;
    Size tileSize_;
    std::vector<TmxTileset> tilesets_;  // the map's, in gid order
    std::vector<int> batchOf_;          // batches_ index per tileset; -1 when unused
    int maxTileW_ = 0, maxTileH_ = 0;   // largest tile, as tiles may overhang their cell
    std::vector<Batch> batches_;
    // What batches_ were built for; a frame that matches all three draws them as they are.
    bool built_ = false;
    CellRange builtCells_;
    Affine builtWorld_;
    Color4B builtTint_;
};

class TileMapObjectGroup : public Ref {
public:
    static TileMapObjectGroup* create(const TmxObjectGroup& group);

    const std::string& getGroupName() const { return group_.name; }
    // The objects in file order; "x"/"y" in map pixels, origin bottom-left.
    const std::vector<ValueMap>& getObjects() const { return group_.objects; }
    // The first object of that name, or an empty dictionary.
    ValueMap getObject(const std::string& name) const;

private:
    TileMapObjectGroup() = default;
    TmxObjectGroup group_;
};

class TileMap : public Node {
public:
    // Loads through the FileUtils search paths; nullptr after one log line naming the
    // file and the fault when the map cannot be read.
    static TileMap* create(const std::string& tmxFile);
    // The map's data only, through the search paths; nullopt after the same one log line.
    // maxSide as TmxMap::parse takes it.
    static std::optional<TmxMap> loadMapData(const std::string& tmxFile, int maxSide = kTmxMaxSide);
    // From a map already read (tools, tests).
    static TileMap* createWithMap(TmxMap map);

    Size getMapSize() const { return Size(float(map_.width), float(map_.height)); }
    Size getTileSize() const { return Size(float(map_.tileWidth), float(map_.tileHeight)); }
    TileMapLayer* getLayer(const std::string& name) const;
    TileMapObjectGroup* getObjectGroup(const std::string& name) const;
    // The map as read, for the level's grid builder and the tools.
    const TmxMap& getMapData() const { return map_; }

private:
    TileMap() = default;
    bool initWithMap(TmxMap map);

    TmxMap map_;
    std::vector<RefPtr<TileMapLayer>> layers_;  // also children, in drawing order
    std::vector<RefPtr<TileMapObjectGroup>> groups_;
};

}  // namespace nv
