// The build step that ships the maps (content/maps/BuildMaps.cmake): generated levels, a
// hand-made map_N.tmx over the generated one, the draw table choosing a level's seed, and a
// map that fails map-check fails the step.
#include <gtest/gtest.h>

#include "MapToolRun.h"

using namespace maptest;

namespace {

RunResult buildStep(const fs::path& src, const fs::path& out) {
    return run("cmake -DTOOL=" + quote(toolPath()) + " -DSRC=" + quote(src.string()) +
               " -DOUT=" + quote(out.string()) + " -P " +
               quote(std::string(NV_SOURCE_DIR) + "/content/maps/BuildMaps.cmake"));
}

const std::vector<std::string> kSmallLevel = {
    "##########",  //
    "#....E...#",  //
    "#........#",  //
    "#........#",  //
    "#...P....#",  //
    "##########",
};

TEST(MapBuildStep, HandMadeLevelReplacesTheGeneratedOne) {
    fs::path src = scratch("step_src"), out = scratch("step_out");
    // The external tileset the generated maps name, as the content pipeline puts it there.
    ASSERT_EQ(tool("mapgen --out " + quote(out.string()) + " --levels 1 --tileset").exitCode, 0);
    std::string handMade = asciiMap(kSmallLevel);
    writeFile(src / "map_7.tmx", handMade);
    writeFile(src / "draws.txt", "9 2\n");
    fs::path seed3 = scratch("step_seed3");
    ASSERT_EQ(tool("mapgen --out " + quote(seed3.string()) + " --levels 9 --seed 3").exitCode, 0);

    RunResult r = buildStep(src, out);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(readFile(out / "map_7.tmx"), handMade);
    EXPECT_EQ(readFile(out / "map_9.tmx"), readFile(seed3 / "map_9.tmx"));
    EXPECT_TRUE(fs::exists(out / "map_1.tmx"));
    EXPECT_TRUE(fs::exists(out / "map_500.tmx"));
    EXPECT_FALSE(fs::exists(out / "map_501.tmx"));

    // Taking the hand-made map away brings the generated level back.
    fs::remove(src / "map_7.tmx");
    ASSERT_EQ(buildStep(src, out).exitCode, 0);
    EXPECT_NE(readFile(out / "map_7.tmx"), handMade);
}

TEST(MapBuildStep, AMapThatFailsTheCheckFailsTheStep) {
    fs::path src = scratch("bad_src"), out = scratch("bad_out");
    ASSERT_EQ(tool("mapgen --out " + quote(out.string()) + " --levels 1 --tileset").exitCode, 0);
    std::vector<std::string> walledIn = kSmallLevel;
    walledIn[2] = "#...###..#";
    walledIn[1] = "#...#E#..#";
    walledIn[0] = "##########";
    writeFile(src / "map_3.tmx", asciiMap(walledIn));
    writeFile(src / "draws.txt", "");
    RunResult r = buildStep(src, out);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.out.find("map_3.tmx: Enemy1 at (5, 4) cannot be reached"), std::string::npos)
        << r.out;
}

}  // namespace
