// The frame loop. The order inside a frame is fixed: scene change, scheduler, actions,
// drawing, pool drain; so whatever a frame's callbacks create or release is settled
// before the next frame starts.
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/content/SceneReader.h"
#include "engine/core/FileWriter.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TileMap.h"

namespace nv {

Director* Director::getInstance() {
    // Never destroyed: nodes dying during static destruction still reach their managers.
    static Director* instance = new Director();
    return instance;
}

void Director::setOpenGLView(GLView* view) {
    view_ = view;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        NVLOGE("runWithScene: no scene");
        return;
    }
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        NVLOGE("replaceScene: no scene");
        return;
    }
    if (!running_) {
        runWithScene(scene);
        return;
    }
    pending_ = scene;
}

void Director::applyPendingScene() {
    if (!pending_) return;
    RefPtr<Scene> next = std::move(pending_);
    pending_.reset();
    if (next == running_) return;
    RefPtr<Scene> old = std::move(running_);
    running_ = next;
    // The new scene enters before the old one goes, so pictures both use stay loaded.
    next->onEnter();
    next->onEnterTransitionDidFinish();
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        // The last reference, unless the game kept one: the whole old tree goes now.
        old.reset();
    }
    // The new screen, built before this change, holds the preloaded pictures it draws,
    // the panels it opened at once included; the rest were preloaded for nothing.
    preloaded_.clear();
    // Pictures only the old scene drew (a whole atlas each) leave the GPU with it.
    TextureCache::getInstance().removeUnusedTextures();
}

void Director::preload(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const auto endsWith = [&name](const char* tail) {
            const size_t n = std::char_traits<char>::length(tail);
            return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
        };
        if (endsWith(".csb")) {
            for (const std::string& picture : SceneReader::picturesOf(name))
                preloadPicture(picture);
        } else if (endsWith(".tmx")) {
            if (std::optional<TmxMap> map = TileMap::loadMapData(name))
                for (const TmxTileset& set : map->tilesets)
                    if (!set.image.empty()) preloadPicture(set.image);
        } else {
            preloadPicture(name);
        }
    }
}

void Director::preloadPicture(const std::string& name) {
    Texture* texture = TextureCache::getInstance().addImage(name);
    if (!texture) return;
    for (const RefPtr<Texture>& held : preloaded_)
        if (held.get() == texture) return;
    preloaded_.emplace_back(texture);
    if (renderer_) renderer_->preload(texture);
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
    pacer_.setStep(interval_);
}

void Director::startAnimation() {
    animating_ = true;
    // The clock restarts: time spent stopped is not one huge frame.
    pacer_.reset();
}

void Director::setRealTimePacing(bool on) {
    realTimePacing_ = on;
    pacer_.reset();
    // Stepped runs repeat exactly, so their frames wait for the pictures they draw and the
    // files they write; paced ones hold a frame instead and go on.
    PictureLoader::getInstance().setWaitForDecodes(!on);
    FileWriter::getInstance().setWaitForWrites(!on);
}

double Director::now() const {
    if (timeSource_) return timeSource_();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Director::step() {
    applyPendingScene();
    scheduler_.beginFrame();
    actions_.beginFrame();
    ++totalFrames_;
    dt_ = float(interval_);
    scheduler_.update(dt_);
    actions_.update(dt_);
    AutoreleasePool::instance().drain();
}

void Director::mainLoop() {
    if (!animating_) return;
    int steps = 1;
    if (realTimePacing_) {
        double t = now();
        steps = pacer_.advance(t - lastFrame_);
        lastFrame_ = t;
    }
    stepsLastFrame_ = steps;
    // Files written since the last frame report how it went before this frame's steps,
    // so a failed save is seen at the next frame, as if it had failed on this thread.
    FileWriter::getInstance().collect();
    {
        FramePhaseScope phase(FramePhase::Step);
        for (int i = 0; i < steps; ++i) step();
    }
    drawScene();
    AutoreleasePool::instance().drain();
    FrameTimes::getInstance().endFrame();
    // A closed panel's pictures leave the GPU within a few seconds. Not every frame: a
    // picture dropped for a moment would be read from its file again and again (a screen's
    // pictures share atlases, which stay while any of their pictures is shown).
    if (steps > 0 && totalFrames_ % kTexturePurgeFrames < uint64_t(steps))
        TextureCache::getInstance().removeUnusedTextures();
}

void Director::drawScene() {
    // No surface yet (or lost while the app is in the background): time goes on, drawing
    // waits.
    if (!renderer_ || (view_ && !view_->isOpenGLReady())) return;
    FramePhaseScope phase(FramePhase::Prepare);
    renderer_->beginFrame(getVisibleRect(), clearColor_);
    if (running_) running_->visit(*renderer_, Affine::identity(), 255, Color3B::WHITE);
    renderer_->endFrame();
    // A held frame (its pictures still on their way to the GPU) leaves the previous one on
    // the screen.
    if (view_ && renderer_->lastFrameStats().drawn) view_->swapBuffers();
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size(720, 1280);
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

void Director::end() {
    RefPtr<Scene> old = std::move(running_);
    RefPtr<Scene> next = std::move(pending_);
    running_.reset();
    pending_.reset();
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    if (next) next->cleanup();
    old.reset();
    next.reset();
    dispatcher_.cancelAllTouches();
    preloaded_.clear();
    AutoreleasePool::instance().drain();
}

void Director::reset() {
    end();
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    dispatcher_.removeAllEventListeners();
    AutoreleasePool::instance().drain();
    view_ = nullptr;
    renderer_ = nullptr;
    interval_ = 1.0 / 60.0;
    animating_ = true;
    realTimePacing_ = false;
    PictureLoader::getInstance().setWaitForDecodes(true);
    FileWriter::getInstance().setWaitForWrites(true);
    timeSource_ = nullptr;
    pacer_ = FramePacer();
    stepsLastFrame_ = 0;
    displayStats_ = false;
    dt_ = 0;
    clearColor_ = {0, 0, 0, 255};
    totalFrames_ = 0;
}

}  // namespace nv
