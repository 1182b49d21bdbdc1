// How much of a long list a slow test walks: all of it, unless the environment variable
// NV_TEST_SAMPLE names a smaller number (the sanitizer test preset sets it, as every step
// there runs many times slower). Then about that many items are taken, spread evenly over
// the list, its first and last always among them.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace testsample {

// The sample size the environment asks for, or 0 for "all".
inline int requested() {
    const char* value = std::getenv("NV_TEST_SAMPLE");
    if (!value || !*value) return 0;
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    return *end == '\0' && n > 0 && n < 1000000 ? int(n) : 0;
}

// The numbers first..last, or an even sample of them when a sample is asked for.
inline std::vector<int> range(int first, int last) {
    std::vector<int> out;
    const int count = last - first + 1;
    const int want = requested();
    if (count <= 0) return out;
    if (want == 0 || want >= count) {
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
    if (want == 1) return {first};
    for (int k = 0; k < want; ++k)
        out.push_back(first + int((long long)k * (count - 1) / (want - 1)));
    return out;
}

}  // namespace testsample
