// Each call to the recording engine first, then to the one that plays.
#include "RecordedAudio.h"

namespace nv::runner {

void RecordedAudio::preloadBackgroundMusic(const std::string& file) {
    // The base class is named outright here and in the methods below; a plain call would be
    // virtual and come back to this override without end.
    RecordingAudioEngine::preloadBackgroundMusic(file);
    speaker_.preloadBackgroundMusic(file);
}

void RecordedAudio::playBackgroundMusic(const std::string& file, bool loop) {
    RecordingAudioEngine::playBackgroundMusic(file, loop);
    speaker_.playBackgroundMusic(file, loop);
}

void RecordedAudio::stopBackgroundMusic(bool releaseData) {
    RecordingAudioEngine::stopBackgroundMusic(releaseData);
    speaker_.stopBackgroundMusic(releaseData);
}

void RecordedAudio::pauseBackgroundMusic() {
    RecordingAudioEngine::pauseBackgroundMusic();
    speaker_.pauseBackgroundMusic();
}

void RecordedAudio::resumeBackgroundMusic() {
    RecordingAudioEngine::resumeBackgroundMusic();
    speaker_.resumeBackgroundMusic();
}

void RecordedAudio::setBackgroundMusicVolume(float volume) {
    RecordingAudioEngine::setBackgroundMusicVolume(volume);
    speaker_.setBackgroundMusicVolume(volume);
}

void RecordedAudio::preloadEffect(const std::string& file) {
    RecordingAudioEngine::preloadEffect(file);
    speaker_.preloadEffect(file);
}

void RecordedAudio::unloadEffect(const std::string& file) {
    RecordingAudioEngine::unloadEffect(file);
    speaker_.unloadEffect(file);
}

// The two engines number their sounds separately. The game is given the recording engine's id, and
// played_ translates it for the speaker: if a loop gets 7 here and 3 from the speaker, played_[7]
// is 3 and stopEffect(7) stops the speaker's 3.
unsigned RecordedAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                   float gain) {
    unsigned id = RecordingAudioEngine::playEffect(file, loop, pitch, pan, gain);
    unsigned played = speaker_.playEffect(file, loop, pitch, pan, gain);
    // Only a looping sound is ever stopped by its id; a short one ends by itself.
    if (loop && id != 0 && played != 0) played_[id] = played;
    return id;
}

void RecordedAudio::stopEffect(unsigned id) {
    RecordingAudioEngine::stopEffect(id);
    auto it = played_.find(id);
    // An id without an entry is a short sound, a loop one engine answered with 0, or one already
    // stopped. It is not passed on, since the same number may belong to another of the speaker's
    // sounds.
    if (it == played_.end()) return;
    speaker_.stopEffect(it->second);
    played_.erase(it);
}

void RecordedAudio::stopAllEffects() {
    RecordingAudioEngine::stopAllEffects();
    speaker_.stopAllEffects();
    // With every sound stopped the pairs are stale; a later stopEffect() must not send an old
    // speaker id.
    played_.clear();
}

void RecordedAudio::setEffectsVolume(float volume) {
    RecordingAudioEngine::setEffectsVolume(volume);
    speaker_.setEffectsVolume(volume);
}

}  // namespace nv::runner
