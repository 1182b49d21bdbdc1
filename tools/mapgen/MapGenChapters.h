// The ladder's plan: ten chapters of fifty levels, each with its own tile set and its own
// mix of layout ideas, and the level where each idea is first shown, alone, on a light
// level, before later levels combine it with the ideas that came before.
#pragma once

#include <vector>

namespace mapgen {

enum class Idea {
    Rooms,        // rooms and doorways
    Corridor,     // a side corridor with rooms off it
    Niches,       // sentries posted in wall niches, facing the wall or the niche's mouth
    Pacing,       // pacing pairs on short closed lanes
    Crossing,     // patrols on two corridors that cross
    Lookout,      // look-around posts in an open hall
    CrateMaze,    // lanes between rows of crates
    Gallery,      // a long gallery watched from its far end, with niches to hide in
    AlarmTrap,    // a hub guard with hunters in the rooms around it
    Colonnade,    // a hall of pillars
    Garden,       // open ground with hedges and wall pieces
    Chokepoint,   // a wall across with one doorway, watched from both sides
    Ring,         // three guards round a block, each watching the next one's back
    Switchback,   // a corridor that doubles back on itself, a patrol on each leg
    Vault,        // a walled core with one door, its guard facing it, watchers outside
    TwinGallery,  // two galleries side by side, joined by gaps
    Checkpoint,   // a crate line with gaps and guards pacing behind it
    Cloister,     // a walk round a walled block
    Aisles,       // a storehouse of long crate aisles
    Gauntlet,     // a long hall with look-around posts on both sides
};

constexpr int kIdeaCount = 20;
constexpr int kChapterLevels = 50;
constexpr int kChapters = 10;

// The level where the idea first appears (on its own, as a light level).
int ideaDebut(Idea idea);
// Its name in the notes and tools ("rooms", "niches", ...).
const char* ideaName(Idea idea);
// The idea that debuts on this level, or -1.
int debutAt(int level);

// Chapter 1..10 of a level 1..500 (levels beyond 500 stay in the last chapter).
int chapterOf(int level);

// The ideas open on a level with their weight in its draw: the chapter's own mix, among
// the ideas that have debuted by then.
struct WeightedIdea {
    Idea idea;
    int weight;
};
std::vector<WeightedIdea> ideaMix(int level);

}  // namespace mapgen
