// The level's reading of a map (see LevelMap.h).
#include "level/LevelMap.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// An int property as the game reads it with asInt(): a typed int, or text that is a
// whole number within 32 bits. A float, free text or a number too large for an int would
// be read silently as something else.
bool isIntegerValue(const nv::Value& v, long long* out) {
    if (v.getType() == nv::Value::Type::Int) {
        *out = v.asInt();
        return true;
    }
    if (v.getType() != nv::Value::Type::String) return false;
    const std::string s = v.asString();
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && *out >= INT_MIN && *out <= INT_MAX;
}

std::string numberText(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(f));
    return buf;
}

void checkObject(const nv::TmxMap& map, const nv::TmxObjectGroup& group, const std::string& name,
                 const nv::ValueMap* obj, bool needsRotation, std::vector<std::string>* problems) {
    std::string where = "object " + inQuotes(name) + " of group " + inQuotes(group.name);
    if (!obj) {
        problems->push_back("missing " + where);
        return;
    }
    // A position the level turns into a cell and a screen point: it must be a finite
    // number inside the map, or the arithmetic on it overflows. The far edges belong to
    // the cell beyond the grid, so they are outside too.
    const float extent[2] = {map.pixelWidth(), map.pixelHeight()};
    int axis = 0;
    for (const char* key : {"x", "y"}) {
        const float limit = extent[axis++];
        auto it = obj->find(key);
        if (it == obj->end()) {
            problems->push_back(where + " has no " + inQuotes(key));
            continue;
        }
        float v = it->second.asFloat();
        if (!std::isfinite(v) || v < 0.f || v >= limit)
            problems->push_back(where + " has " + inQuotes(key) + " = " + numberText(v) +
                                ", outside the map [0, " + numberText(limit) + ")");
    }
    if (needsRotation) {
        auto it = obj->find("rotation");
        long long rotation = 0;
        if (it == obj->end())
            problems->push_back(where + " has no property \"rotation\"");
        else if (!isIntegerValue(it->second, &rotation))
            problems->push_back(where + " has a property \"rotation\" " +
                                inQuotes(it->second.asString()) + " that is not a 32-bit integer");
        else if (rotation < -kGuardRotationLimit || rotation > kGuardRotationLimit)
            problems->push_back(where + " has \"rotation\" " + std::to_string(rotation) +
                                ", outside -" + std::to_string(kGuardRotationLimit) + ".." +
                                std::to_string(kGuardRotationLimit));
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

std::vector<const nv::ValueMap*> guardsInOrder(const std::vector<nv::ValueMap>& objects) {
    std::vector<const nv::ValueMap*> guards(objects.size(), nullptr);
    static const std::string kPrefix = "Enemy";
    for (const nv::ValueMap& obj : objects) {
        auto it = obj.find("name");
        if (it == obj.end()) continue;
        const std::string name = it->second.asString();
        // Only the spelling "Enemy%d" writes: digits, no sign, no leading zero.
        if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0 ||
            name[kPrefix.size()] == '0' || name.size() - kPrefix.size() > 10)
            continue;
        size_t number = 0;
        bool digits = true;
        for (size_t i = kPrefix.size(); i < name.size() && digits; ++i) {
            digits = name[i] >= '0' && name[i] <= '9';
            number = number * 10 + size_t(name[i] - '0');
        }
        if (!digits || number < 1 || number > guards.size()) continue;
        if (!guards[number - 1]) guards[number - 1] = &obj;  // the first of a name wins
    }
    return guards;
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
    if (map.width > kLevelMapMaxSide || map.height > kLevelMapMaxSide) {
        const std::string side = std::to_string(kLevelMapMaxSide);
        problems.push_back("map size " + std::to_string(map.width) + "x" +
                           std::to_string(map.height) + " is larger than the " + side + "x" + side +
                           " tiles a level can hold");
        return problems;
    }
    for (const char* name : {kLayerBackground, kLayerCollision}) {
        const nv::TmxLayer* layer = map.layer(name);
        if (!layer) {
            problems.push_back("missing layer " + inQuotes(name));
        } else if (layer->width != map.width || layer->height != map.height) {
            // The level reads the layer over the whole map: the part a smaller layer does
            // not cover would read as open floor, however the map is drawn.
            problems.push_back("layer " + inQuotes(name) + " is " + std::to_string(layer->width) +
                               "x" + std::to_string(layer->height) + " tiles, the map " +
                               std::to_string(map.width) + "x" + std::to_string(map.height));
        }
    }

    struct Need {
        const char* group;
        const char* object;
    };
    for (Need need : {Need{kGroupPlayer, "Player"}, Need{kGroupDoors, "Door_0"}}) {
        const nv::TmxObjectGroup* group = map.objectGroup(need.group);
        if (!group)
            problems.push_back("missing object group " + inQuotes(need.group));
        else
            checkObject(map, *group, need.object, group->object(need.object), false, &problems);
    }

    const nv::TmxObjectGroup* enemys = map.objectGroup(kGroupEnemys);
    if (!enemys) {
        problems.push_back("missing object group " + inQuotes(kGroupEnemys));
    } else {
        // The level asks for "Enemy1" .. "EnemyN", N being the number of objects.
        std::vector<const nv::ValueMap*> guards = guardsInOrder(enemys->objects);
        for (size_t i = 1; i <= guards.size(); ++i)
            checkObject(map, *enemys, "Enemy" + std::to_string(i), guards[i - 1], true, &problems);
    }
    return problems;
}
