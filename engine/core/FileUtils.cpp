// Search-path resolution and file reads on top of std::filesystem.
#include "engine/core/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace nv {

FileUtils& FileUtils::getInstance() {
    static FileUtils f;
    return f;
}

FileUtils::FileUtils() = default;

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), path);
    else
        searchPaths_.push_back(path);
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_ = std::move(paths);
}

void FileUtils::addResourceRoot(const std::string& dir, bool front) {
    if (front)
        roots_.insert(roots_.begin(), dir);
    else
        roots_.push_back(dir);
}

void FileUtils::setResourceRoots(std::vector<std::string> roots) {
    roots_ = std::move(roots);
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::directoryOf(const std::string& path) {
    auto pos = path.find_last_of('/');
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

static bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : std::string();

    // Each root is tried with every search path before the next root, so that a file in
    // `--res DIR` overrides the built-in one wherever the two trees keep it.
    static const std::vector<std::string> kCwd{"."};
    const auto& roots = roots_.empty() ? kCwd : roots_;
    for (const auto& root : roots) {
        for (const auto& sp : searchPaths_) {
            fs::path base = isAbsolutePath(sp) ? fs::path(sp) : fs::path(root) / sp;
            fs::path candidate = base / name;
            if (isRegularFile(candidate)) return candidate.lexically_normal().string();
        }
        fs::path candidate = fs::path(root) / name;
        if (isRegularFile(candidate)) return candidate.lexically_normal().string();
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

std::string FileUtils::getWritablePath() const {
    std::string dir = writablePath_.empty() ? std::string("./") : writablePath_;
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = dir;
    if (!writablePath_.empty() && writablePath_.back() != '/') writablePath_ += '/';
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string full = fullPathForFilename(name);
    if (full.empty()) return std::nullopt;
    return readFile(full);
}

std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(
    const std::string& name) const {
    auto s = getStringFromFile(name);
    if (!s) return std::nullopt;
    return std::vector<unsigned char>(s->begin(), s->end());
}

}  // namespace nv
