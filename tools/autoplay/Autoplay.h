// `nightvane --headless --autoplay N`: a player plays N levels from the current one and
// reports, per level, whether it won, in how many tries and frames, the fewest frames from
// a guard's "!" to its first shot ("sightToShot", null when none shot) and the frames in
// which a guard that saw the hero lay under the HUD ("hiddenSightFrames"). The players are
// the measure of the levels, not part of the game.
//
// The whole ladder is measured by hand with tools/autoplay/measure_ladder.py: it plays
// levels 1-500 with the person, careful and rush players over a few seeds, one runner per
// block of fifty levels, player and seed, six at a time, and prints per block the person's
// first-try rate, mean tries and losses, the careful player's, the rusher's on levels that
// shoot, the rhythm of the tens, the warning before a shot and the hidden sightings:
//   tools/autoplay/measure_ladder.py [--build build/release] [--seeds 2001-2005]
//       [--players person,careful,rush] [--levels 1-500] [--jobs 6] [--work DIR]
//       [--reaction SECONDS]
#pragma once

namespace nv::autoplay {

enum class PlayerKind { Careful, Rush, Person };

struct AutoplayOptions {
    int levels = 0;
    PlayerKind player = PlayerKind::Careful;
    // Frames from a change on screen (a guard raising its gun) to the cautious player's
    // next look: 0.35 s for the careful player, 0.6 s for the person.
    int reactionFrames = 21;
    // Seeds the person's own generator (where its taps land).
    unsigned seed = 1;
};

// Prints one JSON line per level and one per block of 50 levels played; returns 0 when
// every level was won within the tries.
int runAutoplay(const AutoplayOptions& options);

}  // namespace nv::autoplay
