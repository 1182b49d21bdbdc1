// The frame loop's owner: the running scene, the scheduler, the action manager, the
// event dispatcher, the view and the renderer. One frame (mainLoop) applies a pending
// scene change, runs the scheduler, steps the actions, draws the running scene and
// drains the autorelease pool. Every game step's dt is exactly the animation interval.
// By default each frame is one step, so runs are reproducible (headless, tests); with
// real-time pacing (the desktop and the phone) a frame runs as many steps as real time
// asks, so the game keeps its 60 steps a second on a display of any rate. Game thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/FramePacer.h"
#include "engine/scene/Scheduler.h"

namespace nv {

class GLView;
class Renderer;
class Scene;
class Texture;

class Director {
public:
    static Director* getInstance();

    // Not owned: the runner keeps the view and the renderer alive while set.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    // The first scene: entered at once.
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame: the new scene enters, then the old one
    // exits and is released (with its whole tree, unless something else holds it).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    Scene* getPendingScene() const { return pending_.get(); }
    // What the next screen will draw, sent to the GPU while the current one idles: each
    // name is a picture, a scene file (".csb": every picture of it and of its nested
    // files) or a tile map (".tmx": its tilesets' pictures). The engine's worker decodes
    // them and the frames upload them with what their budget leaves. They stay loaded
    // until the next scene change, so the screen built for it, and the panels it opens at
    // once, find them on the GPU; the ones it does not draw go then.
    void preload(const std::vector<std::string>& names);
    size_t preloadedCount() const { return preloaded_.size(); }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // When on, each frame runs the steps due by the real time since the previous frame
    // (none, one or several, see FramePacer); when off (the default), one step per frame.
    void setRealTimePacing(bool on);
    // Where real-time pacing reads the time, in seconds; empty restores the steady clock.
    // Tests feed display rates through it.
    void setTimeSource(std::function<double()> seconds) { timeSource_ = std::move(seconds); }
    float getDeltaTime() const { return dt_; }
    // Game steps run by the last frame.
    int getStepsLastFrame() const { return stepsLastFrame_; }

    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setClearColor(Color4B color) { clearColor_ = color; }
    uint64_t getTotalFrames() const { return totalFrames_; }

    // One frame: the steps due, then one drawing; nothing happens while not animating.
    void mainLoop();
    // Draws the running scene without advancing time.
    void drawScene();

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    EventDispatcher* getEventDispatcher() { return &dispatcher_; }

    // Sizes in design units; without a view, a 720 x 1280 design shown whole.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }

    // How often pictures no node holds any more are let go (frames).
    static constexpr uint64_t kTexturePurgeFrames = 180;

    // Ends the game: the scenes exit and are released, the pool drained.
    void end();
    // For tests: end(), then forget every listener, callback, action, view and renderer and
    // restore the defaults, so each test starts clean.
    void reset();

private:
    Director() = default;
    void applyPendingScene();
    void step();
    double now() const;

    GLView* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool realTimePacing_ = false;
    bool displayStats_ = false;
    float dt_ = 0;
    Color4B clearColor_{0, 0, 0, 255};
    uint64_t totalFrames_ = 0;
    void preloadPicture(const std::string& name);
    // Held from preload() to the next scene change.
    std::vector<RefPtr<Texture>> preloaded_;
    FramePacer pacer_;
    std::function<double()> timeSource_;
    double lastFrame_ = 0;
    int stepsLastFrame_ = 0;
};

}  // namespace nv
