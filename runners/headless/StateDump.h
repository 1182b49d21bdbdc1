// The `dump` line: the running scene, its layers, every registered section (DumpSections.h)
// and the last frame's render figures, as one JSON object. The headless script's `dump`
// and the desktop's recorded and fed sessions print the same line.
#pragma once

#include <string>

namespace nv {
class Renderer;
}

namespace nv::runner {

// The state as one JSON line (no newline), with `renderer`'s figures of its last frame.
std::string stateDump(Renderer& renderer);

}  // namespace nv::runner
