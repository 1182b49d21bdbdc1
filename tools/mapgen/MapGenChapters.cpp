// The chapter plan (MapGenChapters.h): debuts every 25 levels or so, each on the first or
// fifth level of a ten (a breather), and per chapter a mix that leans on its newest ideas.
#include "MapGenChapters.h"

#include <algorithm>

namespace mapgen {

namespace {

struct IdeaInfo {
    const char* name;
    int debut;
};

constexpr IdeaInfo kIdeas[kIdeaCount] = {
    {"rooms", 1},        {"corridor", 25},    {"niches", 51},      {"pacing", 75},
    {"crossing", 101},   {"lookout", 125},    {"crate-maze", 151}, {"gallery", 175},
    {"alarm-trap", 201}, {"colonnade", 225},  {"garden", 251},     {"chokepoint", 275},
    {"ring", 301},       {"switchback", 325}, {"vault", 351},      {"twin-gallery", 375},
    {"checkpoint", 401}, {"cloister", 425},   {"aisles", 451},     {"gauntlet", 475},
};

// Per chapter, the weight of each idea once it has debuted (0: not drawn in that chapter).
// Each chapter leans on the two ideas it brings and keeps a few of the earlier ones.
constexpr int kMix[kChapters][kIdeaCount] = {
    //  Ro Co Ni Pa Cr Lo CM Ga AT Col Gd Ch Ri Sw Va TG CP Cl Ai Gt
    {6, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 1-50
    {3, 3, 6, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 51-100
    {2, 2, 3, 3, 6, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 101-150
    {1, 2, 2, 3, 3, 2, 6, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 151-200
    {1, 1, 3, 2, 2, 3, 2, 3, 6, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 201-250
    {2, 0, 2, 3, 3, 2, 3, 2, 3, 2, 6, 6, 0, 0, 0, 0, 0, 0, 0, 0},  // 251-300
    {1, 2, 3, 2, 2, 3, 2, 3, 3, 2, 2, 3, 6, 6, 0, 0, 0, 0, 0, 0},  // 301-350
    {1, 1, 2, 3, 3, 2, 2, 3, 3, 1, 2, 3, 3, 2, 6, 6, 0, 0, 0, 0},  // 351-400
    {1, 1, 2, 2, 2, 3, 3, 2, 3, 2, 1, 3, 3, 3, 3, 3, 6, 6, 0, 0},  // 401-450
    {1, 1, 2, 2, 3, 2, 2, 3, 3, 2, 2, 3, 3, 3, 3, 3, 3, 3, 9, 9},  // 451-500
};

}  // namespace

int ideaDebut(Idea idea) {
    return kIdeas[static_cast<int>(idea)].debut;
}

const char* ideaName(Idea idea) {
    return kIdeas[static_cast<int>(idea)].name;
}

int debutAt(int level) {
    for (int i = 0; i < kIdeaCount; ++i)
        if (kIdeas[i].debut == level) return i;
    return -1;
}

int chapterOf(int level) {
    return std::clamp((level - 1) / kChapterLevels + 1, 1, kChapters);
}

std::vector<WeightedIdea> ideaMix(int level) {
    std::vector<WeightedIdea> mix;
    const int* weights = kMix[chapterOf(level) - 1];
    for (int i = 0; i < kIdeaCount; ++i)
        if (weights[i] > 0 && kIdeas[i].debut <= level)
            mix.push_back({static_cast<Idea>(i), weights[i]});
    return mix;
}

}  // namespace mapgen
