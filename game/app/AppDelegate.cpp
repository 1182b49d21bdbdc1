// Launch sequence, timer beats, and the background / foreground steps.
#include "app/AppDelegate.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "app/ADsControl.h"
#include "app/ScreenLayout.h"
#include "data/uiData.h"
#include "data/uiRms.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SecondTimer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostBridge.h"
#include "level/LayerKiller.h"
#include "screens/LayerAdLoading.h"
#include "screens/LayerLogo.h"
#include "screens/LayerMainUI.h"
#include "screens/LayerOnline.h"

namespace {

// A view the delegate had to make itself because the platform glue brought none. It lives
// as long as the process, as the glue's view would.
std::unique_ptr<nv::GLView> gOwnView;

// Set by the game thread at launch; guards against a second timer thread.
std::atomic<bool> gTimerStarted{false};

// FIRST SCENE: the logo screen, which creates the data store before anything else. The
// screens that lead home (a lost level, a level with broken content) get the home screen's
// factory; every panel's default touch shows the theme's ripple by itself (LayerBase).
nv::Scene* createFirstScene() {
    LayerKiller::homeSceneFactory = &LayerMainUI::createScene;
    return LayerLogo::createScene();
}

// RETURN-INTERSTITIAL COVER: the ad cover goes on the running scene at z-order 9999 with
// `onEnd` as its end callback; the cover asks the host to load and show the interstitial.
// The result is false when there is no cover (no running scene, or it could not be built),
// telling the caller to finish at once.
bool putUpReturnAdCover(std::function<void()> onEnd) {
    nv::Scene* running = nv::Director::getInstance()->getRunningScene();
    LayerAdLoading* cover = running ? LayerAdLoading::create() : nullptr;
    if (!cover) return false;
    running->addChild(cover, 9999);
    cover->setEndAniCallFunc(std::move(onEnd));
    return true;
}

// The cover's end callback. It goes through the current application rather than holding
// the delegate, which a relaunch of the glue may replace while the cover is up.
void endReturnAd() {
    if (auto* app = dynamic_cast<AppDelegate*>(nv::Application::getInstance()))
        app->showHomeFullAdEnd();
}

}  // namespace

nv::Application* createApplication() {
    return new AppDelegate();
}

void AppDelegate::initGLContextAttrs() {
    nv::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    nv::Application::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    nv::Director* director = nv::Director::getInstance();
    nv::GLView* view = director->getOpenGLView();
    if (view == nullptr) {
        gOwnView = std::make_unique<nv::GLView>();
        view = gOwnView.get();
        director->setOpenGLView(view);
    }

    // Before a design resolution is set the visible area is the whole frame.
    const nv::Size frame = view->getFrameSize();
    const ScreenLayout layout = ScreenLayout::fromVisibleSize(frame.width, frame.height);
    layout.store();

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    if (layout.tall)
        view->setDesignResolutionSize(ScreenLayout::kDesignWidth, ScreenLayout::kTallDesignHeight,
                                      nv::ResolutionPolicy::FIXED_WIDTH);
    else
        view->setDesignResolutionSize(ScreenLayout::kDesignWidth, ScreenLayout::kDesignHeight,
                                      nv::ResolutionPolicy::EXACT_FIT);
    NVLOG("screen %dx%d ratio %d: design 720x%d, mobileOffY %d", layout.width, layout.height,
          layout.ratio, layout.tall ? 1520 : 1280, layout.offY);

    CreateTimeThread();
    // A relaunch of the glue keeps the one entry.
    auto& files = nv::FileUtils::getInstance();
    const auto& paths = files.getSearchPaths();
    if (std::find(paths.begin(), paths.end(), "res") == paths.end()) files.addSearchPath("res");

    director->runWithScene(createFirstScene());
    return true;
}

void AppDelegate::CreateTimeThread() {
    // Manual ticks (headless runner, tests) only re-register the beat; a real
    // thread is started once per process.
    if (!nv::SecondTimer::isManual() && gTimerStarted.exchange(true)) return;
    if (!nv::SecondTimer::start(&AppDelegate::TimeThread) && !nv::SecondTimer::isManual())
        gTimerStarted.store(false);  // the engine logged it; a later launch may try again
}

void AppDelegate::TimeThread() {
    uiData::timeBackGround.fetch_add(1, std::memory_order_relaxed);
    uiData::timeFullAdInterval.fetch_add(1, std::memory_order_relaxed);
    LayerOnline::modifyTime();
}

void AppDelegate::applicationDidEnterBackground() {
    uiData::timeBackGround.store(0, std::memory_order_relaxed);
    ADsControl::getInstance()->enterBackgroundSetFlag();
    nv::Director::getInstance()->stopAnimation();
    // A phone may end an app in the background without a word: progress that a failed
    // save left in memory only is written now, while it still can be.
    uiRms::savePending();
}

void AppDelegate::applicationWillTerminate() {
    uiRms::savePending();
}

void AppDelegate::applicationWillEnterForeground() {
    if (uiData::timeBackGround.load(std::memory_order_relaxed) > kLongAbsence) {
        uiData::timeBackGround.store(0, std::memory_order_relaxed);
        if (ADsControl::getInstance()->enterForegroundCanShowAd() && Pylon::hasFull("passlevel")) {
            Pylon::closeBanner();
            showHomeFullAdPreAni();
        }
    }
    nv::Director::getInstance()->startAnimation();
}

void AppDelegate::showHomeFullAdPreAni() {
    const bool covered = putUpReturnAdCover(&endReturnAd);
    Pylon::closeBanner();
    if (!covered) showHomeFullAdEnd();
}

void AppDelegate::showHomeFullAdEnd() {
    Pylon::closeBanner();
    Pylon::showBanner(4);
}
