// Reading a Java method signature such as "(Ljava/lang/String;I)V": the argument kinds the
// bridge can pass and the return kind. Used by the bridges to check a call before making it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace nv {

struct JavaSignature {
    std::vector<JavaArg::Kind> params;
    char returns = 'V';  // 'V' void, 'Z' boolean, 'I' int, 'J' long, 'L' object

    // nullopt for a malformed signature or one with parameter types the bridge cannot pass
    // (only int, long, boolean and java.lang.String are supported).
    static std::optional<JavaSignature> parse(const std::string& sig);
    // True when the arguments have the kinds the parameters ask for, in order.
    bool accepts(const std::vector<JavaArg>& args) const;
};

// "org.pylonfw.cpp.AppActivity" -> "org/pylonfw/cpp/AppActivity": the game names classes
// both ways; JNI wants slashes.
std::string javaClassPath(const std::string& cls);

}  // namespace nv
