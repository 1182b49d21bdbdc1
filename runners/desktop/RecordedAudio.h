// The desktop's audio while a session is recorded or fed a script: every call goes to the
// recording engine, which keeps what the dump's "sounds" and "audio" sections show exactly
// as the headless runner's does, and on to the SDL engine, which plays it. The game sees
// the recording engine's answers (effect ids, state), so it runs as it does headless.
// Game thread only.
#pragma once

#include <map>

#include "engine/audio/RecordingAudioEngine.h"

namespace nv::runner {

class RecordedAudio : public RecordingAudioEngine {
public:
    explicit RecordedAudio(AudioEngine& speaker) : speaker_(speaker) {}

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

private:
    AudioEngine& speaker_;
    std::map<unsigned, unsigned>
        played_;  // looping sounds: the recording engine's id -> the speaker's
};

}  // namespace nv::runner
