// A running scene holding one node, with the Director reset around each test and frames
// run one step each: the stage the action and scheduler tests share.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace nvtest {

struct NodeStage : ::testing::Test {
    void SetUp() override {
        d.reset();
        d.runWithScene(nv::Scene::create());
        node = nv::Node::create();
        d.getRunningScene()->addChild(node);
    }
    void TearDown() override { d.reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) d.mainLoop();
    }

    nv::Director& d = *nv::Director::getInstance();
    nv::Node* node = nullptr;
};

}  // namespace nvtest
