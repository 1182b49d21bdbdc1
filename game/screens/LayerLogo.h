// The first scene: the logo animation. Building it creates the data store (which reads the
// save record); on its 120th frame the sound effects are preloaded and the music starts;
// on its 240th it hands over to the home screen, through an interstitial behind the ad
// cover when the host has one ready. Game thread only.
#pragma once

#include "screens/LayerBase.h"

namespace nv {
class Scene;
}

class LayerLogo : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_Logo.csb";
    static constexpr int kSoundFrame = 120;
    static constexpr int kHandOverFrame = 240;

    static nv::Scene* createScene();
    static LayerLogo* create();
    bool init() override;
    void update(float dt) override;

    int frameCount = 0;  // frames shown so far

private:
    void startSound();
    void handOver();
};
