// The audio engine registry: the runner installs its back end; until then, and after a
// reset, a recording engine stands in so that sound calls are always safe.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioEngine.h"

namespace nv {

namespace {
RecordingAudioEngine& defaultEngine() {
    static RecordingAudioEngine engine;
    return engine;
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
