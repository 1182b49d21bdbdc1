// Opens the save record by name in the app's writable directory ("<name>_db"). Writing
// goes to a temporary file beside the record; closing flushes it to the disk and renames
// it over the record, so a crash or a full disk mid-write leaves the old record whole.
#pragma once

#include <cstdio>
#include <string>

enum RMS_Operator { RMS_READ = 0, RMS_WRITE = 1 };

class RecordStore {
public:
    // The record's file: the writable directory followed by "<name>_db".
    static std::string recordPath(const char* name);

    // RMS_READ opens the record with "rb"; RMS_WRITE opens a fresh temporary file with "wb".
    // Null when the file cannot be opened (errno tells why).
    static FILE* openRecordStore(const char* name, RMS_Operator mode);
    // Closes a file from openRecordStore. For a write it flushes, syncs and renames the
    // temporary file over the record; false (and the old record untouched) when any of
    // that fails, with one error line naming the file.
    static bool closeRecordStore(FILE* file, const char* name, RMS_Operator mode);

    // The same by full path, for the tools.
    static FILE* openFile(const std::string& path, RMS_Operator mode);
    static bool closeFile(FILE* file, const std::string& path, RMS_Operator mode);

    // Where a write to `path` is staged before it replaces the file.
    static std::string temporaryPath(const std::string& path);
};
