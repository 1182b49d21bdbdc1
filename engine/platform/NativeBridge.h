// The one door between the game and its Java host: static Java methods called by class,
// name and signature. On the phone the JNI implementation does the calls; on the desktop
// and in the headless runner a stand-in host answers from its settings and records what
// was asked. Reward-video results travel back through the result handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nv {

struct JavaArg {
    enum class Kind { Int, Long, Bool, String };
    Kind kind = Kind::Int;
    int64_t number = 0;
    std::string text;

    static JavaArg Int(int32_t v) { return {Kind::Int, v, {}}; }
    static JavaArg Long(int64_t v) { return {Kind::Long, v, {}}; }
    static JavaArg Bool(bool v) { return {Kind::Bool, v ? 1 : 0, {}}; }
    static JavaArg String(std::string s) { return {Kind::String, 0, std::move(s)}; }
};

class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    // Calls a static void method. A method that cannot be resolved is skipped: returns
    // false, and nothing else happens.
    virtual bool callStaticVoid(const std::string& cls, const std::string& method,
                                const std::string& signature, const std::vector<JavaArg>& args) = 0;
    // Calls a static boolean method. A query that cannot be made counts as false.
    virtual bool callStaticBool(const std::string& cls, const std::string& method,
                                const std::string& signature, const std::vector<JavaArg>& args) = 0;

    // The bridge in use; never null (a bridge that resolves nothing is the default).
    static NativeBridge& get();
    static void set(NativeBridge* bridge);  // nullptr restores the default

    // Where the host's reward-video results go (watched, video number). The game installs
    // it; the phone's native result function and the stand-in hosts call it, on the host's
    // own thread.
    using RewardResultHandler = std::function<void(bool watched, int number)>;
    static void setRewardResultHandler(RewardResultHandler handler);
    static void deliverRewardResult(bool watched, int number);
};

}  // namespace nv
