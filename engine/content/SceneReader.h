// Builds node trees and timelines from scene files (*.csb, JSON; see content/README.md).
// Files are found through the FileUtils search paths and parsed once; later calls reuse
// the parsed description. Game thread only.
#pragma once

#include <string>

namespace nv {

class Node;
class Timeline;

class SceneReader {
public:
    // The file's node tree, or nullptr after one log line "scene file X: fault" when the
    // file is missing or malformed or names an unknown node type. Nested "file" nodes get
    // their own timeline (Timeline::findOn), playing their "autoplay" animation looping.
    // A nested file that cannot be loaded logs and leaves an empty node in its place.
    static Node* createNode(const std::string& file);
    // The file's timeline, not yet run on any node; nullptr (with the log line) when the
    // file cannot be read.
    static Timeline* createTimeline(const std::string& file);
    // Forgets the parsed files (content changed on disk).
    static void purgeCache();
};

}  // namespace nv
