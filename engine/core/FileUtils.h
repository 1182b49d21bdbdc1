// File access for the engine and the game: ordered search paths, full-path resolution kept
// inside the content roots, the writable directory and bounded whole-file reads. Game thread
// only, except the pure helpers.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nv {

class ContentSource;

// What a file is read as; each kind has its own size limit (see maxFileSize).
enum class FileKind { Map, Tileset, SceneFile, Picture, Particle, Script, Other };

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
    // working directory. Each root is made absolute (symlinks resolved) when it is set,
    // so that paths built from it still hold after a change of working directory.
    void addResourceRoot(const std::string& dir, bool front = false);
    void setResourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& getResourceRoots() const { return roots_; }

    // Resolves a name against the search paths; absolute names are taken as they are. Only
    // regular files inside the content (see isInsideContent) are found: empty string
    // otherwise, with the reason in *why when given.
    std::string fullPathForFilename(const std::string& name, std::string* why = nullptr) const;
    bool isFileExist(const std::string& name) const;

    // The content is every resource root, every absolute search path and the writable
    // directory (with the working directory standing in for an empty root list). A path is
    // inside it when, made absolute with its symlinks resolved, it lies under one of them.
    bool isInsideContent(const std::string& path) const;
    // The resource root or absolute search path holding a path, or empty when none does
    // (the working directory does not count here).
    std::string contentRootOf(const std::string& path) const;

    // The writable directory; always ends with a separator. Created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // Whole-file reads through the search paths. nullopt when the file cannot be found or
    // read, with the reason in *why when given.
    std::optional<std::string> getStringFromFile(const std::string& name,
                                                 FileKind kind = FileKind::Other,
                                                 std::string* why = nullptr) const;

    // Reads a file by exact path (no search, no content check). Only a regular file of at
    // most maxFileSize(kind) bytes is read: a device, a FIFO or a directory is refused
    // without blocking. On failure returns nullopt and puts the reason in *why, worded to
    // follow the file's name: "not found", "is not a regular file", "is 900000000 bytes,
    // more than the 16777216 allowed for a map", "cannot be opened (Permission denied)".
    static std::optional<std::string> readFile(const std::string& path,
                                               FileKind kind = FileKind::Other,
                                               std::string* why = nullptr);
    static size_t maxFileSize(FileKind kind);

    // Serves every path under the absolute folder `mount` from `source` instead of the file
    // system (the phone's APK assets; nullptr unmounts). The mount is a name only: use one
    // that no real folder has, such as "/android_asset". Set before the game starts.
    static void mountSource(const std::string& mount, std::shared_ptr<const ContentSource> source);
    static const char* kindName(FileKind kind);

    // True when `path` lies under `folder`, both made absolute with symlinks resolved.
    static bool isInsideFolder(const std::string& folder, const std::string& path);
    // Directory part of a path, with its trailing separator ("a/b/c.tmx" -> "a/b/").
    static std::string directoryOf(const std::string& path);
    static bool isAbsolutePath(const std::string& path);

private:
    FileUtils();
    // The folders of isInsideContent; without `everything`, only the resource roots and the
    // absolute search paths (no working directory, no writable directory).
    std::vector<std::string> contentFolders(bool everything) const;

    std::vector<std::string> searchPaths_;
    std::vector<std::string> roots_;
    std::string writablePath_;
};

}  // namespace nv
