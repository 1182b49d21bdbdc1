// Search-path resolution and file reads on top of std::filesystem and POSIX open/fstat/read.
#include "engine/core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/ContentSource.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace nv {

namespace {

fs::path mountFolder();

// Absolute, normalised, symlinks resolved as far as the path exists. Falls back to the
// lexical form when the file system cannot answer.
std::optional<std::string> underMount(const fs::path& p);

fs::path resolvedPath(const fs::path& p) {
    // A mounted source has no folders on disk to resolve.
    if (underMount(p) || p.lexically_normal() == mountFolder()) return p.lexically_normal();
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return p.lexically_normal();
    fs::path canon = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal() : canon;
}

bool isUnder(const fs::path& folder, const fs::path& path) {
    auto f = folder.begin(), p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the trailing "" of "dir/"
        if (p == path.end() || *f != *p) return false;
    }
    return true;
}

// The mounted content source, if any (see mountSource); set before the game starts.
struct Mount {
    fs::path folder;
    std::shared_ptr<const ContentSource> source;
};
Mount& mounted() {
    static Mount m;
    return m;
}

// The path relative to the mount when it lies under it (normalised, ".." resolved, never
// above the mount); nullopt for every other path.
std::optional<std::string> underMount(const fs::path& p) {
    const Mount& m = mounted();
    if (!m.source) return std::nullopt;
    fs::path normal = p.lexically_normal();
    fs::path rel = normal.lexically_relative(m.folder);
    if (rel.empty() || rel == "." || *rel.begin() == "..") return std::nullopt;
    return rel.string();
}

fs::path mountFolder() {
    return mounted().source ? mounted().folder : fs::path();
}

bool isRegularFile(const fs::path& p) {
    if (auto rel = underMount(p)) return mounted().source->isFile(*rel);
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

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
    std::string root = resolvedPath(dir).string();
    if (front)
        roots_.insert(roots_.begin(), root);
    else
        roots_.push_back(root);
}

void FileUtils::setResourceRoots(std::vector<std::string> roots) {
    roots_.clear();
    for (const std::string& r : roots) addResourceRoot(r);
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::directoryOf(const std::string& path) {
    auto pos = path.find_last_of('/');
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

bool FileUtils::isInsideFolder(const std::string& folder, const std::string& path) {
    return isUnder(resolvedPath(folder), resolvedPath(path));
}

std::vector<std::string> FileUtils::contentFolders(bool everything) const {
    std::vector<std::string> folders = roots_;
    if (folders.empty() && everything) folders.push_back(resolvedPath(".").string());
    for (const auto& sp : searchPaths_)
        if (isAbsolutePath(sp)) folders.push_back(resolvedPath(sp).string());
    if (everything && !writablePath_.empty())
        folders.push_back(resolvedPath(writablePath_).string());
    return folders;
}

bool FileUtils::isInsideContent(const std::string& path) const {
    fs::path p = resolvedPath(path);
    for (const std::string& folder : contentFolders(true))
        if (isUnder(folder, p)) return true;
    return false;
}

std::string FileUtils::contentRootOf(const std::string& path) const {
    fs::path p = resolvedPath(path);
    for (const std::string& folder : contentFolders(false))
        if (isUnder(folder, p)) return folder;
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name, std::string* why) const {
    std::string unused;
    if (!why) why = &unused;
    *why = "not found";
    if (name.empty() || name.find('\0') != std::string::npos) return {};
    // A candidate outside the content is never used, not even when a later one would be
    // found: "../" or an absolute name must not reach the rest of the file system.
    auto accept = [&](const fs::path& candidate) {
        if (!isRegularFile(candidate)) return false;
        if (isInsideContent(candidate.string())) return true;
        *why = "outside the content folders";
        return false;
    };
    if (isAbsolutePath(name)) return accept(name) ? fs::path(name).lexically_normal().string() : "";

    // Each root is tried with every search path before the next root, so that a file in
    // `--res DIR` overrides the built-in one wherever the two trees keep it.
    static const std::vector<std::string> kCwd{"."};
    const auto& roots = roots_.empty() ? kCwd : roots_;
    for (const auto& root : roots) {
        for (const auto& sp : searchPaths_) {
            fs::path base = isAbsolutePath(sp) ? fs::path(sp) : fs::path(root) / sp;
            fs::path candidate = (base / name).lexically_normal();
            if (accept(candidate)) return candidate.string();
        }
        fs::path candidate = (fs::path(root) / name).lexically_normal();
        if (accept(candidate)) return candidate.string();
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

// Each limit is far above the largest file of its kind the game ships and far below what
// a phone can spare, so a damaged or hostile file is refused before it is held in memory.
size_t FileUtils::maxFileSize(FileKind kind) {
    constexpr size_t kMB = size_t(1) << 20;
    switch (kind) {
        case FileKind::Map:
            return 16 * kMB;
        case FileKind::Tileset:
            return 4 * kMB;
        case FileKind::SceneFile:
            return 4 * kMB;
        case FileKind::Picture:
            return 32 * kMB;
        case FileKind::Particle:
            return 1 * kMB;
        case FileKind::Script:
            return 4 * kMB;
        case FileKind::Other:
            break;
    }
    return 64 * kMB;
}

const char* FileUtils::kindName(FileKind kind) {
    switch (kind) {
        case FileKind::Map:
            return "map";
        case FileKind::Tileset:
            return "tileset";
        case FileKind::SceneFile:
            return "scene file";
        case FileKind::Picture:
            return "picture";
        case FileKind::Particle:
            return "particle file";
        case FileKind::Script:
            return "script";
        case FileKind::Other:
            break;
    }
    return "file";
}

std::optional<std::string> FileUtils::readFile(const std::string& path, FileKind kind,
                                               std::string* why) {
    std::string unused;
    if (!why) why = &unused;
    const size_t limit = maxFileSize(kind);
    if (auto rel = underMount(path)) {
        auto data = mounted().source->read(*rel, limit, why);
        if (!data && why->find("more than") != std::string::npos)
            *why += std::string(" for a ") + kindName(kind);
        return data;
    }
    // O_NONBLOCK: opening a FIFO with no writer must not wait for one. The check that
    // follows refuses it, a device or a directory before any byte is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *why = errno == ENOENT ? std::string("not found")
                               : "cannot be opened (" + std::string(std::strerror(errno)) + ")";
        return std::nullopt;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        *why = "cannot be read (" + std::string(std::strerror(errno)) + ")";
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = S_ISDIR(st.st_mode) ? "is a directory, not a file" : "is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    auto tooLarge = [&](unsigned long long size) {
        *why = "is " + std::to_string(size) + " bytes, more than the " + std::to_string(limit) +
               " allowed for a " + kindName(kind);
    };
    if (st.st_size < 0 || size_t(st.st_size) > limit) {
        tooLarge((unsigned long long)st.st_size);
        ::close(fd);
        return std::nullopt;
    }
    // The file may grow while it is read: never take more than the limit.
    std::string data;
    data.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = "cannot be read (" + std::string(std::strerror(errno)) + ")";
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + size_t(n) > limit) {
            tooLarge(data.size() + size_t(n));
            ::close(fd);
            return std::nullopt;
        }
        data.append(buf, size_t(n));
    }
    ::close(fd);
    return data;
}

void FileUtils::mountSource(const std::string& mount, std::shared_ptr<const ContentSource> source) {
    std::string folder = mount;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    mounted().folder = fs::path(folder).lexically_normal();
    mounted().source = std::move(source);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name, FileKind kind,
                                                        std::string* why) const {
    std::string full = fullPathForFilename(name, why);
    if (full.empty()) return std::nullopt;
    return readFile(full, kind, why);
}

}  // namespace nv
