// Any bytes as a headless script and as a command line. The script parser keeps only
// non-empty lines of words without blanks or comments, numbered in order within the text's
// line count. The option parser either refuses the words with one line of error or gives
// options within their documented ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunnerOptions.h"
#include "Script.h"

namespace {

void checkScript(const std::string& text) {
    size_t lineCount = 1;
    for (char c : text) lineCount += c == '\n';
    int previous = 0;
    for (const nv::runner::ScriptLine& line : nv::runner::parseScript(text)) {
        if (line.words.empty() || line.number <= previous || size_t(line.number) > lineCount)
            std::abort();
        previous = line.number;
        for (const std::string& w : line.words) {
            if (w.empty() || w.find('#') != std::string::npos) std::abort();
            for (char c : w)
                if (c == ' ' || c == '\t' || c == '\n') std::abort();
        }
    }
}

// The bytes split at NUL and newline into argv words after the program's name.
void checkOptions(const std::string& text) {
    std::vector<std::string> words{"nightvane"};
    std::string word;
    for (char c : text) {
        if (c == '\0' || c == '\n') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    nv::runner::RunnerOptions options;
    std::string error;
    if (!nv::runner::parseRunnerOptions(int(words.size()), argv.data(), &options, &error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return;
    }
    if (options.width < 1 || options.width > 8192 || options.height < 1 || options.height > 8192)
        std::abort();
    if (options.level < -1 || options.level > 500) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkScript(text);
    checkOptions(text);
    return 0;
}
