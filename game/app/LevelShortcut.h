// The developers' way into any level without playing up to it (the runners' `--level N`,
// the soak run).
#pragma once

#include <string>

// After launch, opens level `level` (1..500) with the tutorial marked done; -1 opens the
// tutorial map. Does nothing for 0.
void openLevelShortcut(int level);

// After launch, opens the map file `file` as level `level` (1..500: its rules, the guards'
// kind, reward or not), and keeps playing that map for every level started afterwards.
void openMapShortcut(const std::string& file, int level);

// Builds the running level again from its map file (the map changed on disk). The hero is
// put back, standing, on the cell it was on when that cell is still open floor, so the
// view (which follows the hero) stays where it was. Returns false, doing nothing, when no
// level is running.
bool rebuildRunningLevel();
