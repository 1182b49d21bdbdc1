// The map checker (MapChecker.cpp): one line per thing that keeps a level map from being
// played, each "FILE: problem"; a map that cannot be read gives the reader's one line.
#pragma once

#include <string>
#include <vector>

// Empty when the map has everything the level needs and can be played.
std::vector<std::string> checkMapFile(const std::string& file);
