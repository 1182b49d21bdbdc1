// What a save costs the game thread: the whole durable write done on it (as in a stepped
// run, which waits for the writer) against handing the record's bytes to the engine's
// writer and going on (as on the phone). Real time, since the cost of the first is the
// disk's syncs, not the CPU. The record lives in the temporary folder (TMPDIR).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/uiData.h"
#include "data/uiRms.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FileWriter.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

// A fresh data folder with a first record in it, and the writer waiting or not.
fs::path startSession(bool waitForWrites) {
    const fs::path dir = fs::temp_directory_path() / "nv_save_bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    nv::setLogLevel(nv::LogLevel::Error);
    nv::FileUtils::getInstance().setWritablePath(dir.string());
    uiData::getInstance();
    uiData::resetToDefaults();
    uiRms::readRMS();
    nv::FileWriter::getInstance().setWaitForWrites(waitForWrites);
    return dir;
}

void endSession(benchmark::State& state, const fs::path& dir) {
    if (!uiRms::savePending()) state.SkipWithError("a save failed");
    nv::FileWriter::getInstance().setWaitForWrites(true);
    fs::remove_all(dir);
}

void BM_SaveWrittenOnTheGameThread(benchmark::State& state) {
    const fs::path dir = startSession(true);
    int diamonds = 100;
    for (auto _ : state) {
        uiData::curZuan = ++diamonds;
        uiRms::writeRMS();
    }
    endSession(state, dir);
}
BENCHMARK(BM_SaveWrittenOnTheGameThread)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_SaveHandedToTheWriter(benchmark::State& state) {
    const fs::path dir = startSession(false);
    int diamonds = 100;
    for (auto _ : state) {
        uiData::curZuan = ++diamonds;
        uiRms::writeRMS();
        // A frame's start: outcomes of the writes finished meanwhile are taken.
        nv::FileWriter::getInstance().collect();
    }
    endSession(state, dir);
}
BENCHMARK(BM_SaveHandedToTheWriter)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
