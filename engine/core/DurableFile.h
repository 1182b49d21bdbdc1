// Replaces a file whole and durably: the new bytes go to a staging file of this process's
// own beside it, which is synced and renamed over the file, then the folder is synced so
// the rename survives a power cut. A crash or a full disk at any point leaves the old file
// whole. Only a regular file (or nothing) is replaced: anything else in its place is
// refused. Safe on any thread; it touches nothing but the files it names and never logs.
#pragma once

#include <cstdio>
#include <string>

namespace nv {

class DurableFile {
public:
    // Why a replacement failed: the step ("open", "write", "sync", "close", "rename") and
    // the reason in words. An "open" fault's detail is a sentence of its own (it may name
    // the staging file); the others' is the system's error text.
    struct Fault {
        std::string step;
        std::string detail;
    };

    // Where this process stages a write to `path`: a name of its own
    // ("<path>.tmp.<process id>"), so that two processes never share one.
    static std::string stagingPath(const std::string& path);
    // What every staging name of `path` starts with.
    static std::string stagingPrefix(const std::string& path);
    // Clears a staging name for a new write: removes what a save left there (a file, a
    // link, a FIFO, an empty directory). False, with the reason in `why`, when something
    // else is in the way (a directory with something in it), which is left alone.
    static bool clearStagingPlace(const std::string& staged, std::string* why);
    // The reason what is at `path` may not be replaced ("is a directory, not a regular
    // file"), or empty when the place is free or holds a regular file.
    static std::string placeRefusal(const std::string& path);
    // What a file of this st_mode is, in words ("a directory", "a FIFO").
    static const char* kindOf(unsigned mode);

    // Opens a fresh, owner-only staging file for `path` with "wb". Null when it cannot:
    // errno tells why and `why` says it in words.
    static FILE* openStaging(const std::string& path, std::string* why);
    // Flushes, syncs and closes a file from openStaging, renames it over `path` and syncs
    // the folder. False (the staging file removed, the old file untouched) when any step
    // fails, which `fault` then names.
    static bool commit(FILE* file, const std::string& path, Fault* fault);
    // The whole replacement: openStaging, the bytes, commit.
    static bool replace(const std::string& path, const std::string& bytes, Fault* fault);
};

}  // namespace nv
