// The autoplay run: each level is tried up to five times by the chosen player, with the
// renderer off; one JSON line per level, then one per block of 50 levels played.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "Autoplay.h"
#include "PlayFigures.h"
#include "Player.h"
#include "data/uiData.h"
#include "engine/scene/Director.h"
#include "level/LayerKiller.h"
#include "level/actors/ObjPlayer.h"

namespace nv::autoplay {

namespace {

constexpr int kMaxTries = 5;
constexpr int kMaxFramesPerTry = 60 * 240;  // four minutes of play
constexpr int kBlock = 50;

// One try at the current level; returns won, and the frames played and the hero's life left.
bool playOnce(Player& player, PlayFigures& figures, int* framesPlayed, int* life) {
    Director* director = Director::getInstance();
    director->replaceScene(LayerKiller::createScene());
    director->mainLoop();
    player.startTry();
    figures.start();
    for (int frame = 0; frame < kMaxFramesPerTry; ++frame) {
        director->mainLoop();
        LayerKiller* level = LayerKiller::instance;
        *framesPlayed = frame + 1;
        if (!level || !level->hero) return false;
        *life = level->hero->life;
        if (level->won) return true;
        if (level->lost) return false;
        if (LayerKiller::isInPauseGame) continue;
        figures.onFrame(level, frame);
        player.onFrame(level, frame);
    }
    return false;
}

// First-try wins of one block of 50 levels, labelled with the levels it played.
struct Block {
    int first = 0, last = 0;
    int played = 0, firstTry = 0;
};

std::unique_ptr<Player> makePlayer(const AutoplayOptions& options) {
    switch (options.player) {
        case PlayerKind::Rush:
            return makeRushPlayer();
        case PlayerKind::Person:
            return makePersonPlayer(options.reactionFrames, options.seed);
        case PlayerKind::Careful:
            break;
    }
    return makeCarefulPlayer(options.reactionFrames);
}

// The level's JSON line; sightToShot is null when no guard shot.
void printLevel(int level, bool won, int tries, int frames, int life, const PlayFigures& f) {
    char warning[16] = "null";
    if (f.sightToShot() >= 0) std::snprintf(warning, sizeof warning, "%d", f.sightToShot());
    std::printf(
        "{\"level\": %d, \"won\": %s, \"tries\": %d, \"frames\": %d, \"life\": %d, "
        "\"sightToShot\": %s, \"hiddenSightFrames\": %d}\n",
        level, won ? "true" : "false", tries, frames, life, warning, f.hiddenSightFrames());
    std::fflush(stdout);
}

}  // namespace

int runAutoplay(const AutoplayOptions& options) {
    Director* director = Director::getInstance();
    // Drawing is not needed to play; without it a level takes milliseconds.
    Renderer* renderer = director->getRenderer();
    director->setRenderer(nullptr);
    uiData::getInstance();
    if (uiData::teachIndex <= 2) uiData::teachIndex = 3;  // the tutorial map is not a level

    std::unique_ptr<Player> player = makePlayer(options);
    const int start = uiData::curMapID;
    int notWon = 0;
    std::vector<Block> blocks;
    for (int i = 0; i < options.levels && uiData::curMapID < uiData::kLevelCount; ++i) {
        int level = uiData::curMapID;
        int tries = 0, frames = 0, total = 0, life = 0;
        bool won = false;
        PlayFigures figures;
        while (!won && tries < kMaxTries) {
            ++tries;
            won = playOnce(*player, figures, &frames, &life);
            total += frames;
        }
        printLevel(level + 1, won, tries, total, life, figures);
        if (blocks.empty() || level / kBlock != (blocks.back().first - 1) / kBlock)
            blocks.push_back({level + 1, level + 1, 0, 0});
        Block& b = blocks.back();
        b.last = level + 1;
        ++b.played;
        if (won && tries == 1) ++b.firstTry;
        if (!won) ++notWon;
        if (level + 1 >= uiData::kLevelCount) break;
        uiData::curMapID = level + 1;
    }
    for (const Block& b : blocks)
        std::printf("{\"levels\": \"%d-%d\", \"firstTryWinRate\": %.2f}\n", b.first, b.last,
                    double(b.firstTry) / double(b.played));
    uiData::curMapID = start;
    director->setRenderer(renderer);
    return notWon == 0 ? 0 : 1;
}

}  // namespace nv::autoplay
