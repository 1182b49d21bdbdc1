// The fallback createApplication(): the engine demo. It is weak and sits in a library
// linked after the game, so a game that defines its own leaves this one out.
#include "DemoApplication.h"
#include "engine/core/Log.h"

__attribute__((weak)) nv::Application* createApplication() {
    NVLOG("no game linked in: running the engine demo");
    return nv::demo::createDemoApplication();
}
