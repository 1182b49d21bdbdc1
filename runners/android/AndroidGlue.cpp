// The natives the Java app calls: library load (keeps the JavaVM and installs the JNI host
// bridge), the host's reward-video result, and the app's lifecycle. They run on the Java
// thread that calls them; the surface, frame, touch and key natives on the render thread,
// which is the game thread.
#include <jni.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AndroidSession.h"
#include "AssetSource.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/jni/JniHelper.h"

namespace {
nv::JniBridge gBridge;

// Touches of several pointers come as three parallel arrays; a short array limits the count.
struct TouchArrays {
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
};

TouchArrays readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    TouchArrays t;
    if (!ids || !xs || !ys) return t;
    jsize n =
        std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    std::vector<jint> rawIds(static_cast<size_t>(n));
    t.xs.resize(size_t(n));
    t.ys.resize(size_t(n));
    env->GetIntArrayRegion(ids, 0, n, rawIds.data());
    env->GetFloatArrayRegion(xs, 0, n, t.xs.data());
    env->GetFloatArrayRegion(ys, 0, n, t.ys.data());
    t.ids.assign(rawIds.begin(), rawIds.end());
    return t;
}

void oneTouch(void (AndroidSession::*handler)(int, const intptr_t[], const float[], const float[]),
              jint id, jfloat x, jfloat y) {
    intptr_t ids[1] = {intptr_t(id)};
    float xs[1] = {x}, ys[1] = {y};
    (AndroidSession::instance().*handler)(1, ids, xs, ys);
}

void manyTouches(JNIEnv* env,
                 void (AndroidSession::*handler)(int, const intptr_t[], const float[],
                                                 const float[]),
                 jintArray ids, jfloatArray xs, jfloatArray ys) {
    TouchArrays t = readTouches(env, ids, xs, ys);
    if (!t.ids.empty())
        (AndroidSession::instance().*handler)(int(t.ids.size()), t.ids.data(), t.xs.data(),
                                              t.ys.data());
}
}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    nv::JniHelper::setJavaVM(vm);
    nv::NativeBridge::set(&gBridge);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    nv::NativeBridge::set(nullptr);
    nv::JniHelper::clearCache();
}

// com.android.client.Pylon.rr(boolean watched, int number), on the host's thread. The game
// side only stores the mailbox words.
JNIEXPORT void JNICALL Java_com_android_client_Pylon_rr(JNIEnv* /*env*/, jclass /*cls*/,
                                                        jboolean watched, jint number) {
    nv::NativeBridge::deliverRewardResult(watched == JNI_TRUE, int(number));
}

// org.pylonfw.cpp.GameRenderer: the app's render thread drives the game through these.
JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                        jstring contentRoot,
                                                                        jstring writableDir) {
    AndroidSession::instance().setPaths(nv::JniHelper::toString(env, contentRoot),
                                        nv::JniHelper::toString(env, writableDir));
}

// The app's AssetManager: res/ is then read from inside the APK, and the content root is
// the assets' mount. Called instead of a content folder in nativeSetPaths (pass "" there).
JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeSetAssetManager(JNIEnv* env, jclass,
                                                                               jobject manager) {
    if (android_assets::mount(env, manager))
        AndroidSession::instance().setPaths(android_assets::kMount, "");
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeSurfaceCreated(JNIEnv*, jclass,
                                                                              jint width,
                                                                              jint height) {
    AndroidSession::instance().surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeSurfaceChanged(JNIEnv*, jclass,
                                                                              jint width,
                                                                              jint height) {
    AndroidSession::instance().surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeDrawFrame(JNIEnv*, jclass) {
    AndroidSession::instance().drawFrame();
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeTouchDown(JNIEnv*, jclass, jint id,
                                                                         jfloat x, jfloat y) {
    oneTouch(&AndroidSession::touchesBegin, id, x, y);
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeTouchUp(JNIEnv*, jclass, jint id,
                                                                       jfloat x, jfloat y) {
    oneTouch(&AndroidSession::touchesEnd, id, x, y);
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeTouchMove(JNIEnv* env, jclass,
                                                                         jintArray ids,
                                                                         jfloatArray xs,
                                                                         jfloatArray ys) {
    manyTouches(env, &AndroidSession::touchesMove, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeTouchCancel(JNIEnv* env, jclass,
                                                                           jintArray ids,
                                                                           jfloatArray xs,
                                                                           jfloatArray ys) {
    manyTouches(env, &AndroidSession::touchesCancel, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeBackKey(JNIEnv*, jclass,
                                                                       jboolean pressed) {
    AndroidSession::instance().backKey(pressed == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativePause(JNIEnv*, jclass) {
    AndroidSession::instance().pause();
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeResume(JNIEnv*, jclass) {
    AndroidSession::instance().resume();
}

JNIEXPORT void JNICALL Java_org_pylonfw_cpp_GameRenderer_nativeQuit(JNIEnv*, jclass) {
    AndroidSession::instance().quit();
}

}  // extern "C"
