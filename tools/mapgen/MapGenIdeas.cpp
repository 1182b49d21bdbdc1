// Dispatch over the layout ideas (MapGenIdeas.h) and the posts they share.
#include "MapGenIdeas.h"

#include <algorithm>

namespace mapgen {

int bandHeight(Idea idea, Random& rng) {
    // An alarm trap puts its wall on the band's fifth row, so a height of 8 leaves three rows
    // above it for the waiting guards.
    switch (idea) {
        case Idea::Pacing:
        case Idea::Switchback:
            return 7;
        case Idea::Gallery:
        case Idea::TwinGallery:
        case Idea::Gauntlet:
            return rng.range(9, 11);
        case Idea::Vault:
        case Idea::Cloister:
        case Idea::AlarmTrap:
            return rng.range(8, 9);
        default:
            return rng.range(6, 8);
    }
}

void layIdea(Builder& b, Section& s) {
    using Lay = void (*)(Builder&, Section&);
    // Indexed by the numeric value of Idea, so the entries must keep the enum's order; a missing
    // one would be a null pointer.
    static constexpr Lay kLay[kIdeaCount] = {
        layRooms,       layCorridor,   layNiches,   layPacing,     layCrossing,
        layLookout,     layCrateMaze,  layGallery,  layAlarmTrap,  layColonnade,
        layGarden,      layChokepoint, layRing,     laySwitchback, layVault,
        layTwinGallery, layCheckpoint, layCloister, layAisles,     layGauntlet,
    };
    kLay[static_cast<int>(s.idea)](b, s);
}

// Appends behind the idea's own posts, which manPosts tries first. Walls and doorways must already
// be laid.
void openPosts(Builder& b, Section& s, int n) {
    const MapPlan& p = b.plan();
    Cells cells;
    for (int x = s.band.x0; x <= s.band.x1; ++x)
        for (int y = s.band.y0; y <= s.band.y1; ++y)
            if (p.isFloor(x, y) && !b.isDoorway(x, y)) cells.push_back({x, y});
    for (int i = 0; i < n && !cells.empty(); ++i) {
        size_t k = static_cast<size_t>(b.rng().below(static_cast<int>(cells.size())));
        auto [x, y] = cells[k];
        // A drawn cell never comes up twice, but one walled in on four sides still uses up a try.
        cells.erase(cells.begin() + static_cast<long>(k));
        int best = -1, bestRun = 0;
        for (int f = 0; f < 4; ++f) {
            // The random part only breaks ties: 3 cells score 12 to 15, 4 cells 16 to 19.
            int run = b.runLength(x, y, f) * 4 + b.rng().below(4);
            // Without the length test a blocked side could win with its random part alone.
            if (b.runLength(x, y, f) > 0 && run > bestRun) bestRun = run, best = f;
        }
        if (best >= 0) s.posts.push_back({x, y, best});
    }
}

}  // namespace mapgen
