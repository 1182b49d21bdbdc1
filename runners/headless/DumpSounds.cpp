// The dump's "sounds" section: what the recording audio engine played since the previous
// dump, as [{"file", "music", "loop"}]; and "audio": the engine's state at the dump
// (current track, whether it plays, the two volumes), so a muted track shows as one.
#include <optional>

#include "DumpSections.h"
#include "engine/audio/RecordingAudioEngine.h"

namespace {

nv::RecordingAudioEngine* recordingEngine() {
    return dynamic_cast<nv::RecordingAudioEngine*>(&nv::AudioEngine::get());
}

std::optional<nlohmann::json> dumpSounds() {
    auto* audio = recordingEngine();
    if (!audio) return std::nullopt;
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : audio->takeRecords())
        out.push_back({{"file", r.file}, {"music", r.music}, {"loop", r.loop}});
    return out;
}

std::optional<nlohmann::json> dumpAudio() {
    auto* audio = recordingEngine();
    if (!audio) return std::nullopt;
    return nlohmann::json{
        {"music", nv::RecordingAudioEngine::displayName(audio->musicFile())},
        {"musicPlaying", audio->isBackgroundMusicPlaying()},
        {"musicVolume", audio->getBackgroundMusicVolume()},
        {"effectsVolume", audio->getEffectsVolume()},
    };
}

}  // namespace

NV_DUMP_SECTION(sounds, "sounds", dumpSounds);
NV_DUMP_SECTION(audio, "audio", dumpAudio);
