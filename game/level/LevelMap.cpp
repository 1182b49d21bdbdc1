// The level's reading of a map (see LevelMap.h).
#include "level/LevelMap.h"

#include <cstdlib>

namespace {

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// An int property as the game reads it with asInt(): a typed int, or text that is a
// whole number. A float or free text would be read silently as something else.
bool isIntegerValue(const nv::Value& v) {
    if (v.getType() == nv::Value::Type::Int) return true;
    if (v.getType() != nv::Value::Type::String) return false;
    const std::string s = v.asString();
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0';
}

void checkObject(const nv::TmxObjectGroup& group, const std::string& name, bool needsRotation,
                 std::vector<std::string>* problems) {
    const nv::ValueMap* obj = group.object(name);
    std::string where = "object " + inQuotes(name) + " of group " + inQuotes(group.name);
    if (!obj) {
        problems->push_back("missing " + where);
        return;
    }
    for (const char* key : {"x", "y"})
        if (!obj->count(key)) problems->push_back(where + " has no " + inQuotes(key));
    if (needsRotation) {
        auto it = obj->find("rotation");
        if (it == obj->end())
            problems->push_back(where + " has no property \"rotation\"");
        else if (!isIntegerValue(it->second))
            problems->push_back(where + " has a property \"rotation\" that is not an integer");
    }
}

}  // namespace

LevelMapGeometry levelMapGeometry(const nv::TmxMap& map) {
    LevelMapGeometry g;
    g.curTiledWidth = map.tileWidth;
    g.curTiledHight = map.tileHeight;
    g.curTiledRowMax = map.width;
    g.curTiledColMax = map.height;
    g.curMapWidth = int(float(map.tileWidth) * float(map.width));
    g.curMapHight = int(float(map.tileHeight) * float(map.height));
    return g;
}

CollisionGrid buildCollisionGrid(const nv::TmxMap& map) {
    const int W = map.width, H = map.height;
    CollisionGrid grid(size_t(W), std::vector<int32_t>(size_t(H), 0));
    const nv::TmxLayer* coll = map.layer(kLayerCollision);
    if (!coll) return grid;
    // The file counts tile lines from the top, the grid counts from the bottom.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            grid[size_t(x)][size_t(H - 1 - y)] = int32_t(coll->gidAt(x, y) & nv::kTmxGidMask);
    return grid;
}

LevelMap readLevelMap(const nv::TmxMap& map) {
    LevelMap level;
    level.geometry = levelMapGeometry(map);
    level.grid = buildCollisionGrid(map);
    for (const nv::TmxObjectGroup& group : map.objectGroups) {
        // A repeated group name keeps the first, as a lookup by name finds it.
        level.groups.emplace(group.name, group.objects);
    }
    return level;
}

std::vector<std::string> checkLevelMapContent(const nv::TmxMap& map) {
    std::vector<std::string> problems;
    for (const char* name : {kLayerBackground, kLayerCollision})
        if (!map.layer(name)) problems.push_back("missing layer " + inQuotes(name));

    struct Need {
        const char* group;
        const char* object;
    };
    for (Need need : {Need{kGroupPlayer, "Player"}, Need{kGroupDoors, "Door_0"}}) {
        const nv::TmxObjectGroup* group = map.objectGroup(need.group);
        if (!group)
            problems.push_back("missing object group " + inQuotes(need.group));
        else
            checkObject(*group, need.object, false, &problems);
    }

    const nv::TmxObjectGroup* enemys = map.objectGroup(kGroupEnemys);
    if (!enemys) {
        problems.push_back("missing object group " + inQuotes(kGroupEnemys));
    } else {
        // The level asks for "Enemy1" .. "EnemyN", N being the number of objects.
        for (size_t i = 1; i <= enemys->objects.size(); ++i)
            checkObject(*enemys, "Enemy" + std::to_string(i), true, &problems);
    }
    return problems;
}
