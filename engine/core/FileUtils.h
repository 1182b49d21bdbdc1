// File access for the engine and the game: ordered search paths, full-path resolution,
// the writable directory and whole-file reads. Game thread only, except the pure helpers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nv {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Search paths are tried in order. Relative entries are taken relative to each root
    // (see addResourceRoot). The game adds "res" at start-up.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(std::vector<std::string> paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Roots that relative search paths hang from, tried in order: the runners put
    // `--res DIR` first and the built-in content after it. An empty list means the
    // working directory.
    void addResourceRoot(const std::string& dir, bool front = false);
    void setResourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& getResourceRoots() const { return roots_; }

    // Resolves a name against the search paths; absolute paths are returned as they
    // are when they exist. Empty string when the file is found nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // The writable directory; always ends with a separator. Created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // Whole-file reads. nullopt when the file cannot be found or read.
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& name) const;

    // Reads a file by exact path (no search).
    static std::optional<std::string> readFile(const std::string& path);
    // Directory part of a path, with its trailing separator ("a/b/c.tmx" -> "a/b/").
    static std::string directoryOf(const std::string& path);
    static bool isAbsolutePath(const std::string& path);

private:
    FileUtils();
    std::vector<std::string> searchPaths_;
    std::vector<std::string> roots_;
    std::string writablePath_;
};

}  // namespace nv
