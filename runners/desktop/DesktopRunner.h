// `nightvane` with a window: the SDL view, the GLES2 renderer, the desktop stand-in host
// and SDL audio, and a frame loop paced at the director's interval.
#pragma once

#include <string>

#include "RunnerOptions.h"

namespace nv::runner {

// Returns the exit status; 0 when the window was closed (or the frame limit reached).
int runDesktop(const RunnerOptions& options, const std::string& argv0);

}  // namespace nv::runner
