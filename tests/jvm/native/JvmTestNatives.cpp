// Test-only natives for the JVM test: they make the game's host calls from C++ exactly as
// the game does, report whether a Java exception was left pending, and watch the
// reward-video callback the way the home screen's mailbox does. Linked against the game
// library, so they share its state.
#include <GLES2/gl2.h>
#include <jni.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "data/uiData.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/EglContext.h"
#include "engine/platform/jni/JniHelper.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/HostBridge.h"
#include "level/LayerKiller.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectEnemy.h"
#include "screens/LayerLogo.h"
#include "screens/LayerMainUI.h"
#include "sound/MusicHelper.h"

namespace {
// Written by the reward callback on the host's Java thread, read on the test's main
// thread, which plays the game thread. The number is stored last and read first.
std::atomic<bool> gWatched{false};
std::atomic<int> gNumber{-1};
// The stand-in for the app's GL surface; replaced when a test loses it.
nv::EglContext* gSurface = nullptr;
}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_nvtest_HostBridgeTest_callEveryHostMethod(JNIEnv* env, jclass) {
    Pylon::hasRewardAd();
    Pylon::showRewardAd("default", 3);
    Pylon::showRewardAd(9);
    Pylon::hasFull("passlevel");
    Pylon::loadFullAd("passlevel");
    Pylon::showFullAd("passlevel");
    Pylon::showBanner(4);
    Pylon::closeBanner();
    Pylon::trackEvent("upgrade_click");
    Pylon::trackEvent("Level_failed", "Level_7");
    Pylon::onQuit();
    Pylon::rate();
    Pylon::support("help@example.org", Pylon::kSupportText);
    AppActivity::vibrate(100);
    AppActivity::CloseVibrate();
    return env->ExceptionCheck();
}

// Each query answers in bit 0; bit 1 is set when a Java exception was left pending.
JNIEXPORT jint JNICALL Java_nvtest_HostBridgeTest_queryRewardAd(JNIEnv* env, jclass) {
    bool r = Pylon::hasRewardAd();
    return jint(r) | (env->ExceptionCheck() ? 2 : 0);
}

JNIEXPORT jint JNICALL Java_nvtest_HostBridgeTest_queryFull(JNIEnv* env, jclass, jstring p) {
    bool r = Pylon::hasFull(nv::JniHelper::toString(env, p));
    return jint(r) | (env->ExceptionCheck() ? 2 : 0);
}

// A host call from a native thread the VM has never seen: it must be attached (and
// detached again when it ends).
JNIEXPORT void JNICALL Java_nvtest_HostBridgeTest_trackFromNativeThread(JNIEnv* env, jclass,
                                                                        jstring e) {
    std::string event = nv::JniHelper::toString(env, e);
    std::thread([event] { Pylon::trackEvent(event); }).join();
}

JNIEXPORT void JNICALL Java_nvtest_HostBridgeTest_installRewardProbe(JNIEnv*, jclass) {
    VexoSDK::rewardAdCallback_ = [](bool watched, int number) {
        gWatched.store(watched);
        gNumber.store(number);
    };
}

// The number of the last result (then empty again), or -1; the watched flag in bit 16.
JNIEXPORT jint JNICALL Java_nvtest_HostBridgeTest_takeReward(JNIEnv*, jclass) {
    int n = gNumber.exchange(-1);
    if (n < 0) return -1;
    return jint(n | (gWatched.load() ? 0x10000 : 0));
}

JNIEXPORT void JNICALL Java_nvtest_LoaderTest_trackEvent(JNIEnv* env, jclass, jstring e) {
    Pylon::trackEvent(nv::JniHelper::toString(env, e));
}

JNIEXPORT void JNICALL Java_nvtest_LoaderTest_trackEventFromNativeThread(JNIEnv* env, jclass,
                                                                         jstring e) {
    std::string event = nv::JniHelper::toString(env, e);
    std::thread([event] { Pylon::trackEvent(event); }).join();
}

// An off-screen GL context current on the calling thread, standing in for the app's GL
// surface. Kept until the process ends, as the surface outlives every frame.
JNIEXPORT jboolean JNICALL Java_nvtest_HostBridgeTest_openOffscreenSurface(JNIEnv*, jclass,
                                                                           jint width,
                                                                           jint height) {
    if (gSurface) return JNI_TRUE;
    std::string error;
    gSurface = nv::EglContext::create(width, height, nv::Application::getGLContextAttrs(), &error)
                   .release();
    return gSurface ? JNI_TRUE : JNI_FALSE;
}

// The app losing its GL context (the phone took it while the app was away): the context
// and everything in it are destroyed, and a new one is made current, as GLSurfaceView
// does before it calls onSurfaceCreated again.
JNIEXPORT jboolean JNICALL Java_nvtest_SurfaceLossTest_replaceSurface(JNIEnv*, jclass, jint width,
                                                                      jint height) {
    delete gSurface;
    std::string error;
    gSurface = nv::EglContext::create(width, height, nv::Application::getGLContextAttrs(), &error)
                   .release();
    return gSurface ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_nvtest_SurfaceLossTest_framesWithGLError(JNIEnv*, jclass) {
    return jint(nv::GLRenderer::framesWithGLError());
}

// Distinct colours among 32 x 32 pixels spread over the last frame: a frame drawn only
// with blank or missing pictures has very few.
JNIEXPORT jint JNICALL Java_nvtest_SurfaceLossTest_colourCount(JNIEnv*, jclass) {
    if (!gSurface) return 0;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::set<uint32_t> colours;
    for (int j = 0; j < 32; ++j) {
        for (int i = 0; i < 32; ++i) {
            unsigned char px[4] = {};
            glReadPixels(viewport[2] * (2 * i + 1) / 64, viewport[3] * (2 * j + 1) / 64, 1, 1,
                         GL_RGBA, GL_UNSIGNED_BYTE, px);
            colours.insert(uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]);
        }
    }
    return jint(colours.size());
}

// Decoded pixels the pictures still hold in memory, in bytes.
JNIEXPORT jlong JNICALL Java_nvtest_SurfaceLossTest_pixelBytes(JNIEnv*, jclass) {
    return jlong(nv::TextureCache::getInstance().pixelBytes());
}

// Shows the home screen (0) or level 1 (1).
JNIEXPORT void JNICALL Java_nvtest_SurfaceLossTest_showScreen(JNIEnv*, jclass, jint which) {
    if (which == 0) {
        nv::Director::getInstance()->replaceScene(LayerMainUI::createScene());
        return;
    }
    uiData::getInstance();
    uiData::curMapID = 0;
    if (uiData::teachIndex <= 2) uiData::teachIndex = 3;
    nv::Director::getInstance()->replaceScene(LayerKiller::createScene());
}

// True once the game's application exists (the glue creates it with the first surface).
JNIEXPORT jboolean JNICALL Java_nvtest_HostBridgeTest_hasApplication(JNIEnv*, jclass) {
    return nv::Application::getInstance() ? JNI_TRUE : JNI_FALSE;
}

// True while the running scene is the one a launch opens with (the logo).
JNIEXPORT jboolean JNICALL Java_nvtest_HostBridgeTest_showsFirstScene(JNIEnv*, jclass) {
    nv::Scene* scene = nv::Director::getInstance()->getRunningScene();
    if (!scene) return JNI_FALSE;
    for (nv::Node* child : scene->getChildren())
        if (dynamic_cast<LayerLogo*>(child)) return JNI_TRUE;
    return JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_nvtest_HostBridgeTest_totalFrames(JNIEnv*, jclass) {
    return jlong(nv::Director::getInstance()->getTotalFrames());
}

namespace {
// Log lines holding a text, counted between countLogLines and countedLogLines.
std::string gLogNeedle;
std::atomic<int> gLogCount{0};
}  // namespace

JNIEXPORT void JNICALL Java_nvtest_SoundTest_countLogLines(JNIEnv* env, jclass, jstring needle) {
    gLogNeedle = nv::JniHelper::toString(env, needle);
    gLogCount.store(0);
    nv::setLogSink([](nv::LogLevel, const std::string& line) {
        if (line.find(gLogNeedle) != std::string::npos) gLogCount.fetch_add(1);
        std::fprintf(stderr, "%s\n", line.c_str());
    });
}

JNIEXPORT jint JNICALL Java_nvtest_SoundTest_countedLogLines(JNIEnv*, jclass) {
    nv::setLogSink(nullptr);
    return gLogCount.load();
}

// One game step per drawn frame, as the headless runner does, so that a test counts frames
// instead of waiting for real time to pass.
JNIEXPORT void JNICALL Java_nvtest_SoundTest_stepPerFrame(JNIEnv*, jclass) {
    nv::Director::getInstance()->setRealTimePacing(false);
}

// Opens level `number` straight away, as the developers' level shortcut does.
JNIEXPORT void JNICALL Java_nvtest_SoundTest_startLevel(JNIEnv*, jclass, jint number) {
    uiData::getInstance();
    uiData::curMapID = number - 1;
    if (uiData::teachIndex <= 2) uiData::teachIndex = 3;
    LayerMainUI::installRewardCallback();
    nv::Director::getInstance()->replaceScene(LayerKiller::createScene());
}

// Puts the hero on the first living guard of the running level; the next step settles the
// kill. False when no level with a living guard is running.
JNIEXPORT jboolean JNICALL Java_nvtest_SoundTest_heroOntoGuard(JNIEnv*, jclass) {
    LayerKiller* level = LayerKiller::instance;
    if (!level || !level->hero) return JNI_FALSE;
    for (ObjectEnemy* guard : level->enemies) {
        if (guard->checkIsDead()) continue;
        level->hero->setPosition(guard->getPosition());
        return JNI_TRUE;
    }
    return JNI_FALSE;
}

// The settings panel's two switches, as its buttons set them.
JNIEXPORT void JNICALL Java_nvtest_SoundTest_setSwitches(JNIEnv*, jclass, jboolean music,
                                                         jboolean effects) {
    MusicHelper* m = MusicHelper::shared();
    if (m->getm_bPlayMusic() != (music == JNI_TRUE)) {
        m->setm_bPlayMusic(music == JNI_TRUE);
        if (music == JNI_TRUE)
            m->resumeMusic();
        else
            m->pauseMusic();
    }
    m->setm_bPlayEffect(effects == JNI_TRUE);
}

// Plays an effect through the game's sound manager; its answer (the sound id, -1 when
// effects are off).
JNIEXPORT jint JNICALL Java_nvtest_SoundTest_playEffect(JNIEnv* env, jclass, jstring file) {
    return MusicHelper::shared()->playEffect(nv::JniHelper::toString(env, file), false);
}

}  // extern "C"
