// Byte-level field codec of the save record; see IOHelper.h.
#include "data/IOHelper.h"

#include <cstring>

int32_t IOHelper::readInt32(FILE* file) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (file != nullptr) (void)std::fread(bytes, 1, sizeof bytes, file);
    // Each byte is widened to uint32_t before its shift, since a top byte of 0x80 or more shifted
    // as a plain int would run into the sign bit. The bytes 2C 01 00 00 give 0x2C + 0x01 * 256 =
    // 300, whatever the byte order of the machine.
    const uint32_t u = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                       uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(u);
}

bool IOHelper::readFlag(FILE* file) {
    unsigned char byte = 0;
    if (file != nullptr) (void)std::fread(&byte, 1, 1, file);
    return byte != 0;
}

std::string IOHelper::readUTF8String(FILE* file, std::string* fault) {
    const int32_t length = readInt32(file);
    std::string text;
    if (length < 0) {
        if (fault) *fault = "negative name length " + std::to_string(length);
        return text;
    }
    if (length > kMaxTextBytes) {
        if (fault)
            *fault = "name length " + std::to_string(length) + " is more than the " +
                     std::to_string(kMaxTextBytes) + " bytes a name may have; the name is dropped";
        return text;
    }
    char chunk[kMaxTextBytes];
    size_t left = static_cast<size_t>(length);
    // The chunk is as large as the longest accepted name, so a sound name arrives in one pass. A
    // short read leaves `left` above zero, which is how the check below knows that bytes are
    // missing.
    while (left > 0 && file != nullptr) {
        const size_t want = left < sizeof chunk ? left : sizeof chunk;
        const size_t got = std::fread(chunk, 1, want, file);
        text.append(chunk, got);
        left -= got;
        if (got < want) break;
    }
    if (left > 0 && fault) {
        *fault = "name length " + std::to_string(length) + " but only " +
                 std::to_string(text.size()) + " bytes follow";
    }
    // The cut comes last, so the file already stands past the whole field and the count in the
    // fault covers the bytes read, not the shortened name.
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

std::string IOHelper::readUTF8String(FILE* file) {
    return readUTF8String(file, nullptr);
}

void IOHelper::appendInt32(std::string* out, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    // Low byte first, the order readInt32 expects: 300 is appended as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<char>(u >> shift));
}

void IOHelper::appendFlag(std::string* out, bool value) {
    out->push_back(value ? 1 : 0);
}

bool IOHelper::appendUTF8String(std::string* out, const std::string& text) {
    // Such a name would be refused when the record is read back.
    if (text.size() > static_cast<size_t>(kMaxTextBytes)) return false;
    appendInt32(out, static_cast<int32_t>(text.size()));
    *out += text;
    return true;
}
