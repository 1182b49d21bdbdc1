// The engine demo application (`nightvane --demo`, and the stand-in until a game defines
// createApplication()).
#pragma once

#include "engine/platform/Application.h"

namespace nv::demo {

Application* createDemoApplication();

}  // namespace nv::demo
