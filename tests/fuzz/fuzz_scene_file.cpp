// Any bytes as a scene file and as a particle file: each reader either refuses them with
// a message or gives a description within its documented limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/content/ParticleFile.h"
#include "engine/content/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto scene = nv::parseSceneFile(text, &error)) {
        for (const nv::TimelineTrack& track : scene->timeline.tracks) {
            if (track.keys.empty()) std::abort();
            (void)track.valueAt(scene->timeline.duration / 2);
        }
    } else if (error.empty()) {
        std::abort();
    }
    error.clear();
    if (auto particles = nv::parseParticleFile(text, &error)) {
        if (particles->maxParticles < 1 || particles->maxParticles > nv::kMaxParticlesLimit)
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
