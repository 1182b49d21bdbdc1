// `nightvane --headless --autoplay N`: a player plays N levels from the current one and
// reports, per level, whether it won, in how many tries and frames. The players are the
// measure of the levels, not part of the game.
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
