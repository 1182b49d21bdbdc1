// The layout ideas a level map is stacked from: each idea is laid out in a band of the map
// (floor on entry, walls round it) and names the posts its guards take, in the order they
// are taken, so that one or two guards show the idea alone and more make it harder.
#pragma once

#include <vector>

#include "MapGenBuilder.h"
#include "MapGenChapters.h"

namespace mapgen {

struct Section {
    Idea idea = Idea::Rooms;
    Rect band{0, 0, 0, 0};
    std::vector<GuardPlan> posts;  // the idea's own posts, best first
    // Columns a doorway from the band below may open into, or out of the band to the one
    // above; empty: any column whose cell on the band's edge is floor.
    std::vector<int> entryXs, exitXs;
    // False for ideas whose ways are narrow lanes: a crate dropped in one would close it.
    bool furnish = true;
};

// Rows the idea wants for its band (the map is ten cells wide, so bands grow upward).
int bandHeight(Idea idea, Random& rng);
// Lays the idea out in s.band and fills s.posts.
void layIdea(Builder& b, Section& s);

// Shared by the ideas: free cells of a band in random order, each facing its longest line.
void openPosts(Builder& b, Section& s, int n);

// One function per idea; MapGenIdeas.cpp dispatches on the idea.
void layRooms(Builder& b, Section& s);
void layCorridor(Builder& b, Section& s);
void layLookout(Builder& b, Section& s);
void layColonnade(Builder& b, Section& s);
void layGarden(Builder& b, Section& s);
void layPacing(Builder& b, Section& s);
void layCrateMaze(Builder& b, Section& s);
void laySwitchback(Builder& b, Section& s);
void layCheckpoint(Builder& b, Section& s);
void layAisles(Builder& b, Section& s);
void layCrossing(Builder& b, Section& s);
void layGallery(Builder& b, Section& s);
void layTwinGallery(Builder& b, Section& s);
void layGauntlet(Builder& b, Section& s);
void layNiches(Builder& b, Section& s);
void layChokepoint(Builder& b, Section& s);
void layRing(Builder& b, Section& s);
void layVault(Builder& b, Section& s);
void layCloister(Builder& b, Section& s);
void layAlarmTrap(Builder& b, Section& s);

}  // namespace mapgen
