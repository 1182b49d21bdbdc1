// The audio engine registry: the runner installs its back end; until then, and after a
// reset, a recording engine stands in so that sound calls are always safe.
#include "engine/audio/AudioEngine.h"

#include <new>

#include "engine/audio/RecordingAudioEngine.h"

namespace nv {

namespace {
// Built in static storage on first use and never destroyed: objects torn down at exit
// may still stop their sounds through it.
RecordingAudioEngine& defaultEngine() {
    alignas(RecordingAudioEngine) static unsigned char storage[sizeof(RecordingAudioEngine)];
    static RecordingAudioEngine* engine =
        ::new (static_cast<void*>(storage)) RecordingAudioEngine();
    return *engine;
}
// Set and read on the game thread only.
AudioEngine* gEngine = nullptr;
}  // namespace

AudioEngine& AudioEngine::get() {
    return gEngine ? *gEngine : defaultEngine();
}

void AudioEngine::set(AudioEngine* engine) {
    gEngine = engine;
}

}  // namespace nv
