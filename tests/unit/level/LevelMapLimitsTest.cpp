// Maps the level cannot hold: too large, positions that are not finite or lie outside the
// map, rotations that overflow. The content check refuses them (map-check reads the same
// check) and the level leaves for the home screen before building anything from them.
#include "LevelFixture.h"

#include "engine/core/Log.h"
#include "level/LevelMap.h"

namespace leveltest {
namespace {

const std::vector<std::string> kRoom = {
    "#####",  //
    "#.N.#",  //
    "#...#",  //
    "#PD.#",  //
    "#####",
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::optional<nv::TmxMap> parsed(const std::string& xml) {
    auto tileset = [](const std::string&) -> std::optional<std::string> {
        return "<tileset name=\"t\" tilewidth=\"80\" tileheight=\"80\" tilecount=\"4\"/>";
    };
    std::string error;
    auto map = nv::TmxMap::parse(xml, "limits.tmx", &error, tileset);
    EXPECT_TRUE(map) << error;
    return map;
}

// The room with its collision layer cut to 3 x 4 tiles of wall.
std::string smallCollisionLayer(const std::string& room) {
    const size_t from = room.find("<layer id=\"2\" name=\"Coll_data\"");
    const size_t to = room.find("</layer>", from);
    EXPECT_NE(to, std::string::npos);
    std::string out = room;
    out.replace(from, to - from,
                "<layer id=\"2\" name=\"Coll_data\" width=\"3\" height=\"4\"><data "
                "encoding=\"csv\">1,1,1,\n1,1,1,\n1,1,1,\n1,1,1</data>");
    return out;
}

struct Hostile {
    const char* what;
    std::string xml;
    const char* fault;  // in the one problem line
};

std::vector<Hostile> hostileMaps() {
    const std::string room = tmxFromText(kRoom);
    // The guard stands at file (170, 90), the hero at (90, 250); the map is 400 x 400.
    const std::string guardX = "name=\"Enemy1\" x=\"170\"", guardY = "x=\"170\" y=\"90\"";
    const std::string rotation = "name=\"rotation\" type=\"int\" value=\"2\"";
    std::vector<std::string> wide(257, std::string(257, '.'));
    wide[0] = "P" + std::string(256, '.');
    wide[1] = "D" + std::string(256, '.');
    return {
        {"guard at infinity", replaced(room, guardX, "name=\"Enemy1\" x=\"inf\""),
         "\"Enemy1\" of group \"Objects_Enemys\" has \"x\" = inf, outside the map [0, 400)"},
        {"guard at 1e38", replaced(room, guardX, "name=\"Enemy1\" x=\"1e38\""), "outside the map"},
        {"guard at nan", replaced(room, guardX, "name=\"Enemy1\" x=\"nan\""), "outside the map"},
        {"guard below the map", replaced(room, guardY, "x=\"170\" y=\"5000\""),
         "has \"y\" = -4660, outside the map"},
        {"hero left of the map", replaced(room, "x=\"90\" y=\"250\"", "x=\"-1\" y=\"250\""),
         "\"Player\" of group \"Objects_Player\" has \"x\" = -1, outside the map"},
        {"rotation at the int minimum",
         replaced(room, rotation, "name=\"rotation\" type=\"int\" value=\"-2147483648\""),
         "has \"rotation\" -2147483648, outside -1000..1000"},
        {"rotation as huge text", replaced(room, rotation, "name=\"rotation\" value=\"99999\""),
         "outside -1000..1000"},
        {"map wider than a level holds", tmxFromText(wide), "map size 257x257"},
        // The far edges are the first pixel of the cell beyond the grid.
        {"guard on the right edge", replaced(room, guardX, "name=\"Enemy1\" x=\"400\""),
         "has \"x\" = 400, outside the map [0, 400)"},
        {"hero on the top edge", replaced(room, "x=\"90\" y=\"250\"", "x=\"90\" y=\"-60\""),
         "\"Player\" of group \"Objects_Player\" has \"y\" = 400, outside the map"},
        {"rotation past 32 bits",
         replaced(room, rotation, "name=\"rotation\" type=\"int\" value=\"4294967299\""),
         "\"rotation\" \"4294967299\" that is not a 32-bit integer"},
        {"rotation as long text",
         replaced(room, rotation, "name=\"rotation\" value=\"99999999999\""),
         "\"rotation\" \"99999999999\" that is not a 32-bit integer"},
        {"collision layer smaller than the map", smallCollisionLayer(room),
         "layer \"Coll_data\" is 3x4 tiles, the map 5x5"},
    };
}

TEST(LevelMapLimits, ContentCheckRefusesEachHostileValueInOneLine) {
    for (const Hostile& h : hostileMaps()) {
        SCOPED_TRACE(h.what);
        auto map = parsed(h.xml);
        if (!map) continue;
        std::vector<std::string> problems = checkLevelMapContent(*map);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(h.fault), std::string::npos) << problems[0];
    }
}

TEST(LevelMapLimits, SmallRotationSlipsAndTheMapEdgeStayLegal) {
    // 0 and 7 are clamped to the nearest direction, as the level always did; a position
    // just short of the map's far edge is still inside it.
    const std::string room = tmxFromText(kRoom);
    const std::string rotation = "name=\"rotation\" type=\"int\" value=\"2\"";
    for (std::string value : {"0", "7", "-1000", "1000"}) {
        SCOPED_TRACE(value);
        auto map = parsed(
            replaced(room, rotation, "name=\"rotation\" type=\"int\" value=\"" + value + "\""));
        ASSERT_TRUE(map);
        EXPECT_EQ(checkLevelMapContent(*map), std::vector<std::string>{});
    }
    auto edge = parsed(replaced(room, "name=\"Enemy1\" x=\"170\"", "name=\"Enemy1\" x=\"399.5\""));
    ASSERT_TRUE(edge);
    EXPECT_EQ(checkLevelMapContent(*edge), std::vector<std::string>{});
}

TEST(LevelMapLimits, GuardsAreTakenInNumberOrderByTheirFirstExactName) {
    auto named = [](std::initializer_list<const char*> names) {
        std::vector<nv::ValueMap> objects;
        int i = 0;
        for (const char* n : names)
            objects.push_back({{"name", nv::Value(n)}, {"i", nv::Value(i++)}});
        return objects;
    };
    // Objects 0..5: Enemy3, Enemy1, Enemy01 (not "Enemy1"), Enemy1 again, Enemy+2, Enemy2.
    auto objects = named({"Enemy3", "Enemy1", "Enemy01", "Enemy1", "Enemy+2", "Enemy2"});
    std::vector<const nv::ValueMap*> guards = guardsInOrder(objects);
    ASSERT_EQ(guards.size(), 6u);
    EXPECT_EQ(guards[0], &objects[1]);
    EXPECT_EQ(guards[1], &objects[5]);
    EXPECT_EQ(guards[2], &objects[0]);
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(guards[i], nullptr) << i;
    // A number beyond the group's size is not a guard the level asks for.
    auto beyond = named({"Enemy2", "Enemy99999999999999999999"});
    EXPECT_EQ(guardsInOrder(beyond), (std::vector<const nv::ValueMap*>{nullptr, &beyond[0]}));
}

TEST_F(LevelTest, LevelRefusesHostileMapsBeforeBuildingAnything) {
    std::vector<std::string> errors;
    nv::setLogSink([&](nv::LogLevel level, const std::string& line) {
        if (level == nv::LogLevel::Error) errors.push_back(line);
    });
    for (const Hostile& h : hostileMaps()) {
        SCOPED_TRACE(h.what);
        errors.clear();
        std::ofstream(root / "res/map/map_1.tmx") << h.xml;
        nv::Director::getInstance()->runWithScene(LayerKiller::createScene());
        frames(1);
        LayerKiller* level = LayerKiller::instance;
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->enemies.empty());
        EXPECT_EQ(level->hero, nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("map/map_1.tmx"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(h.fault), std::string::npos) << errors[0];
        nv::Director::getInstance()->reset();
        nv::AutoreleasePool::instance().drain();
    }
    nv::setLogSink(nullptr);
}

}  // namespace
}  // namespace leveltest
