// Calling the Java host from C++: the JavaVM kept at load time, a JNIEnv for any thread
// (attached on first use, detached when the thread ends), classes cached as global refs,
// static method ids cached by class, name and signature. A class or method that cannot be
// resolved makes the call a no-op and leaves no Java exception pending; a query that cannot
// be made answers false. Safe from any thread.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace nv {

class JniHelper {
public:
    // Called from JNI_OnLoad. Also keeps the loading thread's class loader, so that threads
    // attached later (which see only the system loader) still find the app's classes.
    static void setJavaVM(JavaVM* vm);
    // Drops the cached classes and loader (JNI_OnUnload, tests).
    static void clearCache();

    // The current thread's env, attaching the thread when needed; nullptr without a VM.
    static JNIEnv* getEnv();

    // A global ref to the class ("a/b/C" or "a.b.C"), or nullptr when it cannot be found.
    static jclass findClass(const std::string& cls);

    // Calls a static method. False when the class, the method or the arguments do not fit
    // (nothing is called) or when the call threw (the exception is cleared).
    static bool callStaticVoidMethod(const std::string& cls, const std::string& method,
                                     const std::string& signature,
                                     const std::vector<JavaArg>& args);
    // The method's answer; nullopt when the query could not be made.
    static std::optional<bool> callStaticBooleanMethod(const std::string& cls,
                                                       const std::string& method,
                                                       const std::string& signature,
                                                       const std::vector<JavaArg>& args);

    // Clears a pending exception, logging it with `what`; true when there was one.
    static bool clearException(JNIEnv* env, const char* what);

    // A Java string from UTF-8 (converted to UTF-16, so any text survives); the caller
    // owns the local ref.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::string toString(JNIEnv* env, jstring s);
};

// The phone's NativeBridge: every host call through JniHelper.
class JniBridge : public NativeBridge {
public:
    bool callStaticVoid(const std::string& cls, const std::string& method,
                        const std::string& signature, const std::vector<JavaArg>& args) override;
    bool callStaticBool(const std::string& cls, const std::string& method,
                        const std::string& signature, const std::vector<JavaArg>& args) override;
};

}  // namespace nv
