// Little-endian reads (from a file) and writes (into a record's bytes) of the save record's
// three kinds of field: 32-bit ints, one-byte flags and the length-prefixed UTF-8 name.
// Reads never overrun: whatever lies beyond the end of the file reads as zero (or as the
// bytes actually present).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class IOHelper {
public:
    // The holder starts at zero and the bytes present fill it from the low end.
    static int32_t readInt32(FILE* file);
    // Any non-zero byte is true; a missing byte is false.
    static bool readFlag(FILE* file);
    // Longest text a record holds: the player's name, which no screen of the game sets, is
    // far shorter. A longer length is damage and is refused before anything is read.
    static constexpr int32_t kMaxTextBytes = 256;

    // A 4-byte length, then that many bytes; returns them up to the first zero byte. A
    // negative length or one above kMaxTextBytes gives an empty name, a length beyond the
    // end of the file the bytes present; each is described in `fault` (left empty for a
    // sound name).
    static std::string readUTF8String(FILE* file, std::string* fault);
    static std::string readUTF8String(FILE* file);

    // Writing builds the record's bytes in memory, so that it can be handed to the writer
    // (and needs nothing a phone's C library may lack).
    static void appendInt32(std::string* out, int32_t value);
    static void appendFlag(std::string* out, bool value);
    // The byte length as a 4-byte int, then the bytes, no terminator; false, appending
    // nothing, for a text longer than kMaxTextBytes.
    static bool appendUTF8String(std::string* out, const std::string& text);
};
