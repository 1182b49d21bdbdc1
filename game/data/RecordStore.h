// Opens the save record by name in the app's writable directory ("<name>_db"). Writing
// goes to a temporary file beside the record; closing flushes it to the disk and renames
// it over the record (the engine's DurableFile), so a crash or a full disk mid-write
// leaves the old record whole.
// Only regular files are read or replaced: anything else in the record's place (a
// directory, a FIFO, a device, a link) is refused without blocking.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/DurableFile.h"

enum RMS_Operator { RMS_READ = 0, RMS_WRITE = 1 };

class RecordStore {
public:
    // The record's file: the writable directory followed by "<name>_db".
    static std::string recordPath(const char* name);

    // RMS_READ opens the record with "rb" (never through a symbolic link); RMS_WRITE opens
    // a fresh, owner-only temporary file with "wb". Null when the file cannot be opened:
    // errno tells why, and `why` (when given) says it in words.
    static FILE* openRecordStore(const char* name, RMS_Operator mode, std::string* why = nullptr);
    // Closes a file from openRecordStore. For a write it flushes, syncs and renames the
    // temporary file over the record; false (and the old record untouched) when any of
    // that fails, with one error line naming the file, or, when `why` is given, that line's
    // text there instead of in the log.
    static bool closeRecordStore(FILE* file, const char* name, RMS_Operator mode,
                                 std::string* why = nullptr);

    // The one line that tells why a write of the record at `path` failed: "file isNULL:
    // <staging file>: <why>" when the staging file could not be opened, otherwise "save
    // record <path> not written (<step> failed: <why>); the previous record is kept".
    static std::string faultLine(const std::string& path, const nv::DurableFile::Fault& fault);

    // The same by full path, for the tools. Reading follows a link to a regular file.
    static FILE* openFile(const std::string& path, RMS_Operator mode, std::string* why = nullptr);
    static bool closeFile(FILE* file, const std::string& path, RMS_Operator mode,
                          std::string* why = nullptr);

    // True when nothing at all is at `path` (not even a dangling link), or its folder is
    // missing or is a file: a first launch.
    static bool isMissing(const std::string& path);

    // Where this process stages a write to `path` before it replaces the file: a name of
    // its own ("<path>.tmp.<process id>"), so that two processes never share one.
    static std::string temporaryPath(const std::string& path);
    // What every staging name of `path` starts with.
    static std::string stagingPrefix(const std::string& path);
    // Clears a staging name for a new write: removes what a save left there (a file, a
    // link, a FIFO, an empty directory). False, with the reason in `why`, when something
    // else is in the way (a directory with something in it), which is left alone.
    static bool clearStagingPlace(const std::string& staged, std::string* why);
    // Clears every staging name of `path` left by saves that were interrupted (a process
    // killed mid-write). Only safe while no other process saves there (the folder lock).
    // Adds each name cleared to `removed`; returns one reason per name left in the way.
    static std::vector<std::string> removeStaleTemporaries(const std::string& path,
                                                           std::vector<std::string>* removed);
};
