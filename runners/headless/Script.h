// The headless runner's script: one command a line, '#' starts a comment. Commands:
// frames N, seconds N, tap X Y, down X Y, up X Y, press NAME, key back [down|up], reward N 0|1,
// host KEY=VALUE, background, foreground, date YYYY-MM-DD, dump, screenshot FILE, and
// lose-context (a new GL context, as a phone makes after taking the old one away). A
// recorded session's script opens with `options` and `save` lines, read before the game
// launches (SessionStart.h); anywhere else they are refused.
#pragma once

#include <string>
#include <vector>

namespace nv::runner {

class HeadlessSession;

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

// Splits a script into its commands; blank and comment-only lines are dropped.
std::vector<ScriptLine> parseScript(const std::string& text);

// Runs the lines in order. A command that cannot be carried out prints one line on stderr
// ("SCRIPT:LINE: message") and the script goes on. Returns the number of failures.
int runScript(const std::vector<ScriptLine>& lines, const std::string& scriptName,
              HeadlessSession& session);

}  // namespace nv::runner
