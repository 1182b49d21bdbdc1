// The bridge registry and the default bridge, which resolves no method at all.
#include "engine/platform/NativeBridge.h"

#include <mutex>

namespace nv {

namespace {
class NullBridge : public NativeBridge {
public:
    bool callStaticVoid(const std::string&, const std::string&, const std::string&,
                        const std::vector<JavaArg>&) override {
        return false;
    }
    bool callStaticBool(const std::string&, const std::string&, const std::string&,
                        const std::vector<JavaArg>&) override {
        return false;
    }
};

NullBridge gNull;
NativeBridge* gBridge = &gNull;
// Set on the game thread at start-up; called from the host's thread.
std::mutex gHandlerMutex;
NativeBridge::RewardResultHandler gHandler;
}  // namespace

NativeBridge& NativeBridge::get() {
    return *gBridge;
}

void NativeBridge::set(NativeBridge* bridge) {
    gBridge = bridge ? bridge : &gNull;
}

void NativeBridge::setRewardResultHandler(RewardResultHandler handler) {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    gHandler = std::move(handler);
}

void NativeBridge::deliverRewardResult(bool watched, int number) {
    RewardResultHandler h;
    {
        std::lock_guard<std::mutex> lock(gHandlerMutex);
        h = gHandler;
    }
    if (h) h(watched, number);
}

}  // namespace nv
