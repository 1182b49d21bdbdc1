// Reads the generated res/ tree (NV_RES_DIR) with the engine's own readers: every scene
// file and particle file parses, every picture decodes, every file they name is in the
// tree, and the animations and events the actors and panels play are where the game
// looks for them. The generator checks its output in Python; this checks that the
// engine reads it the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ParticleFile.h"
#include "engine/content/SceneFile.h"
#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRes = NV_RES_DIR;

std::vector<fs::path> filesEndingWith(const std::string& ext) {
    std::vector<fs::path> out;
    if (!fs::is_directory(kRes)) return out;
    for (const auto& e : fs::recursive_directory_iterator(kRes))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    return out;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string inTree(const fs::path& p) {
    return fs::relative(p, kRes).string();
}

// Every picture or nested file a node names, with the node's name for the message.
void namedFiles(const nv::SceneNodeDesc& n, std::vector<std::pair<std::string, std::string>>* out) {
    for (const std::string* f : {&n.image, &n.normal, &n.pressed, &n.disabled, &n.file})
        if (!f->empty()) out->push_back({n.name, *f});
    for (const auto& c : n.children) namedFiles(c, out);
}

std::optional<nv::SceneFileDesc> load(const std::string& name) {
    std::string error;
    auto desc = nv::parseSceneFile(readAll(kRes / name), &error);
    EXPECT_TRUE(desc) << name << ": " << error;
    return desc;
}

}  // namespace

TEST(GeneratedContent, EverySceneFileParsesAndNamesOnlyFilesInTheTree) {
    auto scenes = filesEndingWith(".csb");
    ASSERT_GT(scenes.size(), 80u) << "no generated content in " << kRes;
    for (const auto& p : scenes) {
        std::string error;
        auto desc = nv::parseSceneFile(readAll(p), &error);
        if (!desc) {
            ADD_FAILURE() << inTree(p) << ": " << error;
            continue;
        }
        std::vector<std::pair<std::string, std::string>> named;
        namedFiles(desc->root, &named);
        for (const auto& t : desc->timeline.tracks)
            if (t.property == nv::TimelineProperty::Image)
                for (const auto& k : t.keys) named.push_back({t.target, k.value.image});
        for (const auto& [node, file] : named)
            EXPECT_TRUE(fs::is_regular_file(kRes / file))
                << inTree(p) << ": node " << node << " names " << file << ", not in the tree";
    }
}

TEST(GeneratedContent, EveryParticleFileParsesAndItsTextureIsInTheTree) {
    auto particles = filesEndingWith(".plist");
    ASSERT_FALSE(particles.empty());
    for (const auto& p : particles) {
        std::string error;
        auto cfg = nv::parseParticleFile(readAll(p), &error);
        ASSERT_TRUE(cfg) << inTree(p) << ": " << error;
        EXPECT_TRUE(fs::is_regular_file(kRes / cfg->texture)) << inTree(p);
    }
}

TEST(GeneratedContent, EveryPictureDecodes) {
    auto pictures = filesEndingWith(".png");
    ASSERT_GT(pictures.size(), 100u);
    for (const auto& p : pictures) {
        nv::Image img;
        std::string error;
        EXPECT_TRUE(img.loadPngFile(p.string(), &error)) << inTree(p) << ": " << error;
        EXPECT_FALSE(img.empty()) << inTree(p);
    }
}

TEST(GeneratedContent, ActorsAndPanelsHaveTheAnimationsAndEventsTheGamePlays) {
    struct Want {
        std::string file;
        std::vector<std::string> animations;
        std::string event;
    };
    std::vector<Want> wants = {
        {"res/roles/Node_Door_0.csb", {"animation0", "animation1", "animation2", "animation3"}, ""},
        {"res/roles/Node_Zuan_0.csb", {"animation0", "animation1", "animation2", "animation3"}, ""},
        {"Node_Act_main.csb", {"animation0", "animation1"}, ""},
        {"Scene_UI_Win.csb", {"animation0", "animation1"}, ""},
        {"Scene_UI_WinPreGift.csb", {"animation0", "animation1"}, ""},
        {"res/ui7Days/Node_7Days_eff_lingqu.csb", {}, "particeopen"},
    };
    for (int r = 0; r < 20; ++r)
        wants.push_back({"res/roles/Node_Player_" + std::to_string(r) + ".csb",
                         {"animation0", "animation1", "animation2"},
                         ""});
    std::vector<std::string> guards = {"Reward"};
    for (int k = 0; k < 7; ++k) guards.push_back(std::to_string(k));
    for (const auto& g : guards)
        wants.push_back(
            {"res/roles/Node_Enemy_" + g + ".csb",
             {"animation0", "animation1", "animation2", "animation3", "animation4", "animation5"},
             ""});
    for (const auto& w : wants) {
        auto desc = load(w.file);
        if (!desc) continue;
        for (const auto& a : w.animations)
            EXPECT_NE(desc->timeline.animation(a), nullptr) << w.file << " lacks " << a;
        if (!w.event.empty()) {
            bool found = false;
            for (const auto& e : desc->timeline.events) found = found || e.name == w.event;
            EXPECT_TRUE(found) << w.file << " lacks the event " << w.event;
        }
    }
}

// The diamond's flight lasts 20 frames; its "animation1" must outlast it, or the
// animation's end stops the diamond before the flight marks it for removal.
TEST(GeneratedContent, DiamondFlightAnimationOutlastsTheFlight) {
    auto desc = load("res/roles/Node_Zuan_0.csb");
    ASSERT_TRUE(desc);
    const auto* a = desc->timeline.animation("animation1");
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->end - a->start, 20);
}
