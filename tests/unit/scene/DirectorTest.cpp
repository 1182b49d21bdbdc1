// The frame loop: scene replacement, running state and drawing through the renderer.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace nv;

struct DirectorTest : ::testing::Test {
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
    Director& d = *Director::getInstance();
};

// Builds a scene with a small tree under it; returns it autoreleased.
Scene* sceneWithTree(int children) {
    Scene* s = Scene::create();
    Layer* layer = Layer::create();
    s->addChild(layer);
    for (int i = 0; i < children; ++i) layer->addChild(Node::create());
    return s;
}

TEST_F(DirectorTest, ReplacedSceneIsReleasedWholeWhenTheNextFrameRuns) {
    d.runWithScene(sceneWithTree(3));
    d.mainLoop();
    int baseNodes = Node::liveNodeCount();
    int64_t baseRefs = Ref::liveCount();

    Scene* old = d.getRunningScene();
    bool oldExited = false, newEnteredFirst = false;
    Scene* next = sceneWithTree(3);
    struct Probe : Node {
        std::function<void()> onEnterFn;
        void onEnter() override {
            Node::onEnter();
            if (onEnterFn) onEnterFn();
        }
    };
    auto* probe = new Probe();
    probe->autorelease();
    probe->onEnterFn = [&] { newEnteredFirst = old->isRunning(); };
    next->addChild(probe);
    d.replaceScene(next);
    EXPECT_EQ(d.getRunningScene(), old) << "the change waits for the next frame";
    (void)oldExited;

    d.mainLoop();
    EXPECT_EQ(d.getRunningScene(), next);
    EXPECT_TRUE(newEnteredFirst) << "the new scene enters while the old one still runs";
    // Old tree (scene + layer + 3) gone, new tree (scene + layer + 3 + probe) alive.
    EXPECT_EQ(Node::liveNodeCount(), baseNodes + 1);
    EXPECT_EQ(Ref::liveCount(), baseRefs + 1);

    d.end();
    EXPECT_EQ(Node::liveNodeCount(), baseNodes - 5);
}

}  // namespace
