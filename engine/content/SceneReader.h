// Builds node trees and timelines from scene files (*.csb, JSON; see content/README.md).
// Files are found through the FileUtils search paths and parsed once; later calls reuse
// the parsed description. Game thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nv {

class Node;
class Timeline;

class SceneReader {
public:
    // Most nodes one createNode call builds, nested files included. The largest shipped
    // file with its nested files makes a few hundred; past the bound the rest is left out
    // with one log line, so files including each other many times over stay cheap.
    static constexpr size_t kMaxSceneNodes = 10000;

    // The file's node tree, or nullptr after one log line "scene file X: fault" when the
    // file is missing or malformed or names an unknown node type. Nested "file" nodes get
    // their own timeline (Timeline::findOn), playing their "autoplay" animation looping.
    // A nested file that cannot be loaded logs and leaves an empty node in its place.
    // At most kMaxSceneNodes nodes are built.
    static Node* createNode(const std::string& file);
    // The file's timeline, not yet run on any node; nullptr (with the log line) when the
    // file cannot be read.
    static Timeline* createTimeline(const std::string& file);
    // The pictures the file's nodes draw, those of its nested files included, each once,
    // in file order: what a screen made from it needs on the GPU. Empty (with the log
    // line) when the file cannot be read.
    static std::vector<std::string> picturesOf(const std::string& file);
    // Forgets the parsed files (content changed on disk).
    static void purgeCache();
};

}  // namespace nv
