// Any bytes as a save record: reading never overruns, and the repaired record is sound and
// survives its own write and read unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/SaveRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (f == nullptr) return 0;
    SaveRecord record = SaveRecord::read(f);
    std::fclose(f);
    record.repair();
    if (!record.repair().empty()) std::abort();

    std::string encoded = record.encode();
    FILE* again = fmemopen(encoded.data(), encoded.size(), "rb");
    if (again == nullptr) return 0;
    const SaveRecord reread = SaveRecord::read(again);
    std::fclose(again);
    if (reread.encode() != encoded) std::abort();
    return 0;
}
