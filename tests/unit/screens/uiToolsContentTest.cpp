// The panel helpers that read content: a scene file's timeline run on a node, and a
// particle burst placed beside a node. Small files in a scratch directory show the faults.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneReader.h"
#include "engine/content/Timeline.h"
#include "engine/scene/ParticleSystem.h"
#include "screens/uiTools.h"
#include "tests/unit/content/ContentSceneFixture.h"

namespace {

// The content fixture's scene and scratch directory, holding a ten-frame scene file and a
// short particle burst.
class UiToolsContent : public nvtest::ContentScene {
protected:
    void SetUp() override {
        ContentScene::SetUp();
        // 10 frames: the child "N" moves from x 0 to x 100.
        write("Ten.csb", R"({"version": 1, "root": {"type": "node", "name": "Ten", "children": [
            {"type": "node", "name": "N"}]},
            "timeline": {"duration": 10, "tracks": [{"target": "N", "property": "position",
            "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 0]}]}]}})");
        // A short burst: emits for 0.1 s, each particle lives 0.1 s.
        write("burst.plist", R"({"version": 1, "duration": 0.1, "maxParticles": 20,
            "emissionRate": 100, "life": [0.1, 0], "speed": [10, 0]})");
    }
};

TEST_F(UiToolsContent, TimelinePlaysFromFrameZeroOnceOrLooping) {
    for (bool loop : {false, true}) {
        nv::Node* root = nv::SceneReader::createNode("Ten.csb");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        nv::Node* moving = root->getChildByName("N");
        moving->setPosition(500, 500);  // the timeline takes over from frame 0

        nv::Timeline* tl = uiTools::playTimeLineAni(root, "Ten.csb", loop);
        ASSERT_NE(tl, nullptr);
        EXPECT_EQ(tl->getCurrentFrame(), 0);
        EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
        int ends = 0;
        tl->setLastFrameCallFunc([&] { ++ends; });
        frames(5);
        EXPECT_NEAR(moving->getPositionX(), 50.0f, 1e-3) << "loop " << loop;
        frames(20);  // two passes and a half
        EXPECT_EQ(ends, loop ? 2 : 1) << "loop " << loop;
        EXPECT_EQ(tl->isPlaying(), loop);
        root->removeFromParent();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(UiToolsContent, TimelineOfAMissingFileIsNothingAndOneLogLine) {
    auto* node = nv::Node::create();
    scene->addChild(node);
    EXPECT_EQ(uiTools::playTimeLineAni(node, "Nowhere.csb", true), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nowhere.csb"), std::string::npos);
    EXPECT_EQ(uiTools::playTimeLineAni(nullptr, "Ten.csb", true), nullptr);
}

TEST_F(UiToolsContent, BurstGoesBesideTheNodeInItsParentAndLeavesWhenDone) {
    auto* parent = nv::Node::create();
    auto* node = nv::Node::create();
    node->setPosition(50, 60);
    parent->addChild(node, 5);
    scene->addChild(parent);

    nv::ParticleSystem* burst = uiTools::playPaticePosTo(node, "burst.plist", {5, -5});
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), parent);
    EXPECT_EQ(burst->getLocalZOrder(), 1);
    EXPECT_EQ(burst->getPosition(), nv::Vec2(55, 55));
    EXPECT_TRUE(burst->isAutoRemoveOnFinish());
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    frames(30);  // half a second: emission and every particle are over
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UiToolsContent, BurstNeedsAParentAndAReadableFile) {
    auto* orphan = nv::Node::create();
    orphan->retain();
    EXPECT_EQ(uiTools::playPaticePosTo(orphan, "burst.plist", {0, 0}), nullptr);
    EXPECT_EQ(orphan->getChildrenCount(), 0u);
    orphan->release();

    auto* node = nv::Node::create();
    scene->addChild(node);
    const size_t before = scene->getChildrenCount();
    EXPECT_EQ(uiTools::playPaticePosTo(node, "missing.plist", {0, 0}), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), before);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing.plist"), std::string::npos);
}

}  // namespace
