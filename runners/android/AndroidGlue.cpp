// The natives the Java app calls: library load (keeps the JavaVM and installs the JNI host
// bridge), the host's reward-video result, and the app's lifecycle. They run on the Java
// thread that calls them; the surface, frame, touch and key natives on the render thread,
// which is the game thread.
#include <jni.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/jni/JniHelper.h"

namespace {
nv::JniBridge gBridge;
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

}  // extern "C"
