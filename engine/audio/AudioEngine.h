// The audio interface the game's sound manager plays through. Back ends: the SDL2_mixer
// engine on the desktop, and the recording engine for the headless runner and tests, which
// keeps what was played and at what volume.
#pragma once

#include <string>
#include <vector>

namespace nv {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Music: one track at a time.
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0..1
    virtual float getBackgroundMusicVolume() const = 0;

    // Effects: each play returns an id (0 when nothing could be played).
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual float getEffectsVolume() const = 0;

    // The engine in use; never null (a recording engine by default).
    static AudioEngine& get();
    static void set(AudioEngine* engine);  // nullptr restores the default
};

}  // namespace nv
