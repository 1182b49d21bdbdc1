// The level map generator (MapGenLayout.h): the difficulty curve, and a level's map stacked
// from its bands. All choices come from the generator's own random stream and integer
// arithmetic, so a seed always gives the same maps.
#include "MapGenLayout.h"

#include <algorithm>
#include <cstdlib>

#include "MapGenBuilder.h"
#include "MapGenChapters.h"
#include "MapGenFirstRoom.h"
#include "MapGenIdeas.h"
#include "MapGenReach.h"
#include "MapGenSight.h"
#include "MapGenTiles.h"

namespace mapgen {

namespace {

constexpr int kLobbyTop = 4;  // the entrance room's top line; its wall stands on line 5
// Wall lines under the top edge: with the camera at the top of the map, its top 40 pixels
// and the top bar with the mini-map hide its last two lines; one more keeps a guard there
// from standing half under the bar.
constexpr int kHudLines = 2;
constexpr int kPostings = 6;            // postings of the watchers tried, to come near the aim
constexpr int kMaxGuardExposure = 600;  // more of a guard's way in watched makes a wall

// The climb over the 500 levels before the waves: gentle while the controls are learnt,
// a step at level 51 where the guards start to watch each other, then steadily up.
int climb(int level) {
    static const int kAt[][2] = {{1, 0},     {30, 100},  {50, 220},  {51, 320},
                                 {100, 440}, {150, 520}, {300, 700}, {500, 880}};
    level = std::clamp(level, 1, 500);
    for (size_t i = 1; i < std::size(kAt); ++i)
        if (level <= kAt[i][0]) {
            int l0 = kAt[i - 1][0], v0 = kAt[i - 1][1], l1 = kAt[i][0], v1 = kAt[i][1];
            return v0 + (v1 - v0) * (level - l0) / std::max(1, l1 - l0);
        }
    return kAt[std::size(kAt) - 1][1];
}

// The ideas of a level's bands, bottom first: the idea that debuts here alone, else drawn
// by the chapter's weights, never the same idea twice running.
std::vector<Idea> pickIdeas(int level, int sections, Random& rng) {
    if (int debut = debutAt(level); debut >= 0) return {static_cast<Idea>(debut)};
    std::vector<WeightedIdea> mix = ideaMix(level);
    std::vector<Idea> ideas;
    for (int i = 0; i < sections; ++i) {
        int total = 0;
        for (const WeightedIdea& w : mix)
            if (ideas.empty() || w.idea != ideas.back() || mix.size() == 1) total += w.weight;
        int pick = rng.below(total);
        for (const WeightedIdea& w : mix) {
            if (!ideas.empty() && w.idea == ideas.back() && mix.size() > 1) continue;
            if (pick < w.weight) {
                ideas.push_back(w.idea);
                break;
            }
            pick -= w.weight;
        }
    }
    return ideas;
}

bool inList(const std::vector<int>& xs, int x) {
    return xs.empty() || std::find(xs.begin(), xs.end(), x) != xs.end();
}

// Opens the doorways in the wall line y between the area below (leaving by `exits`) and
// the band above (entered by `entries`): one, or two far apart on a breather.
bool joinAcross(Builder& b, int y, const std::vector<int>& exits, const std::vector<int>& entries,
                bool two) {
    std::vector<int> xs;
    for (int x = 1; x < b.plan().width - 1; ++x)
        if (b.plan().isFloor(x, y - 1) && b.plan().isFloor(x, y + 1) && inList(exits, x) &&
            inList(entries, x))
            xs.push_back(x);
    if (xs.empty()) return false;
    int first = xs[b.rng().below(static_cast<int>(xs.size()))];
    b.openDoorway(first, y, true);
    if (two) {
        std::vector<int> far;
        for (int x : xs)
            if (std::abs(x - first) >= 4) far.push_back(x);
        if (!far.empty()) b.openDoorway(far[b.rng().below(static_cast<int>(far.size()))], y, true);
    }
    return true;
}

// Mans each band's first posts that are free, reachable and leave every guard a way in.
void manPosts(Builder& b, const std::vector<Section>& sections, int perSection) {
    MapPlan& p = b.plan();
    Reach reach(collisionGrid(p), p.spawnX, p.spawnY);
    for (const Section& s : sections) {
        int manned = 0;
        for (GuardPlan g : s.posts) {
            if (manned == perSection) break;
            // Only a sentry in a niche starts facing a wall; a crate dropped in front of any
            // other post turns its guard to the longest line it has.
            if (s.idea != Idea::Niches && b.runLength(g.x, g.y, g.facing) == 0)
                for (int f = 0; f < 4; ++f)
                    if (b.runLength(g.x, g.y, f) > b.runLength(g.x, g.y, g.facing)) g.facing = f;
            if (!reach.reached(g.x, g.y) || !b.post(g.x, g.y, g.facing)) continue;
            if (guardWithoutWayIn(p, p.firstRoomGuards) >= 0) {
                p.guards.pop_back();
                continue;
            }
            ++manned;
        }
    }
}

// Posts one watcher that leaves every guard a way in; a few draws are tried.
bool addWatcher(Builder& b) {
    MapPlan& p = b.plan();
    for (int tries = 0; tries < 4; ++tries) {
        if (!b.placeWatcher(1)) return false;
        if (guardWithoutWayIn(p, p.firstRoomGuards) < 0) return true;
        p.guards.pop_back();
    }
    return false;
}

// Several postings of the watchers over the manned posts; the one whose exposure lies
// nearest the level's aim is kept.
void postWatchers(Builder& b, const LevelShape& shape) {
    MapPlan& p = b.plan();
    const std::vector<GuardPlan> manned = p.guards;
    std::vector<GuardPlan> best = manned;
    int bestMiss = 1 << 30;
    for (int posting = 0; posting < kPostings && shape.watchers > 0; ++posting) {
        p.guards = manned;
        int placed = 0;
        while (placed < shape.watchers && addWatcher(b)) ++placed;
        std::vector<int> perGuard;
        int miss = std::abs(approachExposure(p, &perGuard) - shape.exposure);
        for (int e : perGuard)
            if (e > kMaxGuardExposure) miss += 1000;
        miss += 300 * (shape.watchers - placed);
        if (miss < bestMiss) bestMiss = miss, best = p.guards;
    }
    p.guards = best;
}

}  // namespace

LevelShape levelShape(int level, int harder) {
    // In each ten: the first and fifth ease off, the ninth (before the reward level) peaks.
    static const int kWave[10] = {-160, -30, 10, 50, -130, 30, 70, 110, 190, 0};
    int pos = ((level - 1) % 10 + 10) % 10;
    LevelShape s;
    s.difficulty = std::clamp(climb(level) + kWave[pos], 0, 1000);
    s.relief = pos == 0 || pos == 4;
    int d = s.difficulty;
    // A breather keeps the ten's guards (a rush still meets them all) and eases by what
    // they watch: fewer watchers on the others' ways in, lower exposure, more cover.
    int count = s.relief ? climb(level) : d;
    s.sections = std::clamp(1 + (count * 3 + 300) / 1000, 1, 4);
    s.perSection = std::clamp(2 + count / 500, 2, 3);
    s.watchers = std::max(0, (count - 100) / 100);
    s.cover = 90 - d * 50 / 1000;
    s.exposure = d * 6 / 10;
    if (s.relief) {
        s.watchers = s.watchers * 2 / 3;
        s.cover = 100;
        s.exposure = climb(level) / 5;
    }
    if (level <= 3) s.sections = 1;
    harder = std::clamp(harder, 0, kMaxHarder);
    s.watchers += harder;
    s.cover = std::max(20, s.cover - 10 * harder);
    s.exposure = std::min(600, s.exposure + 60 * harder);
    return s;
}

MapPlan generateLevel(int level, uint64_t seed, int harder) {
    LevelShape shape = levelShape(level, harder);
    const bool debut = debutAt(level) >= 0;
    // A map that cannot be built as drawn (a rare unlucky layout) is drawn again from the
    // next value of the same stream, so the result stays a function of seed and level.
    Random rng(Random::levelSeed(seed, level));
    const FirstRoom first = firstRoomOf(level);
    // Above a first room a breather is lighter: a band fewer and only the watchers its harder
    // steps post, so it eases by a margin a player feels. Up to level 150, while the first
    // rooms are new, the other levels have a band and half the watchers fewer there; from 151
    // they keep their whole map: the first room stops a rush, the map above it is what a
    // patient player solves.
    if (first != FirstRoom::None && (shape.relief || level <= 150)) {
        shape.sections = std::max(1, shape.sections - 1);
        shape.watchers = shape.relief ? std::min(shape.watchers, harder) : shape.watchers / 2;
    }
    for (int attempt = 0;; ++attempt) {
        std::vector<Idea> ideas =
            attempt < 30 ? pickIdeas(level, shape.sections, rng) : std::vector<Idea>{Idea::Rooms};
        std::vector<Section> sections(ideas.size());
        // The bottom wall, the entrance room and its top wall; or the first room's picture.
        int height = kLobbyTop + 2;
        if (first != FirstRoom::None) height = firstRoomLines(first);
        for (size_t i = 0; i < ideas.size(); ++i) {
            sections[i].idea = ideas[i];
            int h = bandHeight(ideas[i], rng);
            sections[i].band = {1, height, kMapWidth - 2, height + h - 1};
            height += h + 1;
        }
        MapPlan plan(kMapWidth, height + kHudLines);
        plan.chapter = chapterOf(level);
        for (Idea idea : ideas) plan.ideas.push_back(static_cast<int>(idea));
        Builder b(plan, rng);
        b.carve(b.interior());
        b.fill({1, height - 1, kMapWidth - 2, height - 1 + kHudLines}, Cell::Wall);
        if (first != FirstRoom::None) {
            stampFirstRoom(b, first);
            plan.firstRoom = static_cast<int>(first);
            plan.firstRoomGuards = static_cast<int>(plan.guards.size());
        } else {
            b.addRoom({1, 1, kMapWidth - 2, kLobbyTop});
        }
        for (Section& s : sections) {
            b.fill({1, s.band.y0 - 1, kMapWidth - 2, s.band.y0 - 1}, Cell::Wall);
            layIdea(b, s);
            for (const GuardPlan& g : s.posts) b.markKeep(g.x, g.y);  // no crate on a post
            if (!s.furnish)
                for (int x = s.band.x0; x <= s.band.x1; ++x)
                    for (int y = s.band.y0; y <= s.band.y1; ++y) b.markKeep(x, y);
        }
        if (first == FirstRoom::None && !b.placeSpawn()) continue;
        bool joined = true;
        for (size_t i = 0; i < sections.size() && joined; ++i) {
            const std::vector<int> none;
            joined = joinAcross(b, sections[i].band.y0 - 1, i ? sections[i - 1].exitXs : none,
                                sections[i].entryXs, shape.relief || i == 0);
        }
        if (!joined) continue;
        b.cover(shape.cover);
        b.sealUnreachable();
        manPosts(b, sections, debut ? std::min(2, shape.perSection + 1) : shape.perSection);
        if (!debut) postWatchers(b, shape);
        if (plan.guards.empty() && attempt < 40) continue;
        b.paint(true);
        return plan;
    }
}

MapPlan generateRewardMap(int index, uint64_t seed) {
    // Three open grounds, each with its own look: a garden with hedges, a pillared vault
    // and a cobbled square. Guards stand everywhere; they hunt the hero once they see it.
    Random rng(Random::levelSeed(seed, 100000 + index));
    MapPlan plan(kMapWidth, 30 + 2 * index);
    Builder b(plan, rng);
    b.carve(b.interior());
    if (index == 2) {
        b.setFloor(kTileChecker);
        b.addRoom(b.interior());
    } else {
        b.setOutdoor(index == 1);
        if (index != 1) b.setFloor(kTileCobbles);
        b.yard(b.interior(), 2);
    }
    b.placeSpawn();
    if (index == 2) b.pillars(b.rooms().front(), 4);
    b.cover(15);
    b.sealUnreachable();
    b.guards(18 + 3 * index, 450, 1);
    b.paint(false);
    return plan;
}

CollGrid collisionGrid(const MapPlan& plan) {
    CollGrid grid(plan.width, std::vector<int32_t>(plan.height, 0));
    for (int x = 0; x < plan.width; ++x)
        for (int y = 0; y < plan.height; ++y) grid[x][y] = plan.at(x, y) == Cell::Floor ? 0 : 1;
    return grid;
}

}  // namespace mapgen
