// Start-up steps both modes of `nightvane` share: resource roots, the writable directory,
// the random seed, the calendar date and the stand-in host's answers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "RunnerOptions.h"

namespace nv {
class Application;
class StandInHost;
}  // namespace nv

namespace nv::runner {

// Applies the options to the engine. `defaultDataDir` is used without --data-dir.
// Returns false (with one line in `error`) when a host setting is refused.
bool applyCommonOptions(const RunnerOptions& options, const std::string& defaultDataDir,
                        const std::string& argv0, StandInHost& host, std::string* error);

// The built-in content: the build tree's res/ (fixed when the runner was built), else a
// res/ beside the folder holding the executable. Empty when neither exists.
std::string builtInResDir(const std::string& argv0);

// The --map file made absolute (empty without --map): the name the level loads it by.
std::string mapFilePath(const RunnerOptions& options);

// After launch: the level of --level N or the map of --map FILE (as level N, by default
// 1), or nothing (the logo screen runs); nothing with --demo.
void openStartLevel(const RunnerOptions& options);

// Puts `bytes` as the save record into the writable directory, or with nullopt removes the
// record, before the game launches. False with one line in `error`.
bool placeSaveRecord(const std::optional<std::string>& bytes, std::string* error);
// The save record as it is now; nullopt when there is none.
std::optional<std::string> readSaveRecord();

// The game's application, or with --demo the engine demo.
Application* makeApplication(const RunnerOptions& options);

// Ends a run in the order the engine needs: the director stops, the application goes, the
// textures give their GL handles back while the context still exists and the director lets
// go of its renderer and view; then `releaseGraphics` (if set) runs, the stand-in host stops
// and the host bridge is cleared. Both modes of `nightvane` end through here.
void endRun(std::unique_ptr<Application>& app, StandInHost& host,
            const std::function<void()>& releaseGraphics = {});

// $XDG_DATA_HOME/nightvane/ or ~/.local/share/nightvane/ (with `sub` appended).
std::string userDataDir(const std::string& sub);

}  // namespace nv::runner
