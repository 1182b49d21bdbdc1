// Byte-level field codec of the save record; see IOHelper.h.
#include "data/IOHelper.h"

#include <cstring>

int32_t IOHelper::readInt32(FILE* file) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (file != nullptr) (void)std::fread(bytes, 1, sizeof bytes, file);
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
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

std::string IOHelper::readUTF8String(FILE* file) {
    return readUTF8String(file, nullptr);
}

bool IOHelper::writeInt32(FILE* file, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
        static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
    return file != nullptr && std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

bool IOHelper::writeFlag(FILE* file, bool value) {
    const unsigned char byte = value ? 1 : 0;
    return file != nullptr && std::fwrite(&byte, 1, 1, file) == 1;
}

bool IOHelper::writeUTF8String(FILE* file, const std::string& text) {
    // Such a name would be refused when the record is read back.
    if (text.size() > static_cast<size_t>(kMaxTextBytes)) return false;
    if (!writeInt32(file, static_cast<int32_t>(text.size()))) return false;
    return text.empty() || std::fwrite(text.data(), 1, text.size(), file) == text.size();
}
