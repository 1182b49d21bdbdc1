// The save record survives a process killed while saving and a disk that fills up: the
// file always reads as exactly one complete state, the old one or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/SaveRecord.h"
#include "data/uiData.h"
#include "data/uiRms.h"
#include "engine/core/FileUtils.h"
#include "engine/core/FileWriter.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// One state of the store derived from a generation number, touching fields across the
// whole record (first words, arrays, the words after the reserved block, the name), so a
// record mixing two generations or cut short cannot pass for one.
void applyGeneration(int k) {
    uiData::curZuan = k;
    uiData::curMapID = k % 500;
    uiData::highScore = k;
    uiData::curCoin = 3 * k;
    for (int& v : uiData::scoreTop) v = k;
    for (int& v : uiData::highScoreModes) v = k & 0xff;
    uiData::last7AllDays = k;
    uiData::ishasCommitPlayerName = (k & 1) != 0;
    // Names of changing length move the end of the file from one save to the next.
    uiData::PlayerName = std::string(size_t(k * 7 % 255), char('a' + k % 26)) + "\xc3\xa9";
}

// The generation a record holds, or -1 with the reason when it is not one whole state.
int generationOf(const fs::path& file, std::string* why) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        *why = "record missing";
        return -1;
    }
    std::vector<std::string> faults;
    const SaveRecord r = SaveRecord::read(f, &faults);
    std::fclose(f);
    const int k = r.curZuan;
    const auto size = fs::file_size(file);
    const std::string name = std::string(size_t(k * 7 % 255), char('a' + k % 26)) + "\xc3\xa9";
    if (!faults.empty())
        *why = "faults: " + faults[0];
    else if (size != uintmax_t(SaveRecord::kEmptyNameSize) + r.PlayerName.size())
        *why = "size " + std::to_string(size) + " does not match the name";
    else if (k < 0 || r.curMapID != k % 500 || r.highScore != k || r.curCoin != 3 * k ||
             r.last7AllDays != k || r.scoreTop[30] != k || r.highScoreModes[4] != (k & 0xff) ||
             r.ishasCommitPlayerName != ((k & 1) != 0) || r.PlayerName != name)
        *why = "fields of different saves (curZuan " + std::to_string(k) + ")";
    else
        return k;
    return -1;
}

class SaveDurability : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("nv_durability_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        nv::FileUtils::getInstance().setWritablePath(dir.string());
        uiData::getInstance();
        uiData::resetToDefaults();
    }
    void TearDown() override {
        nv::setLogSink(nullptr);
        fs::remove_all(dir);
    }
    fs::path record() const { return dir / "nightvane_rms_db"; }
    fs::path dir;
};

TEST_F(SaveDurability, WriterKilledAtRandomPointsNeverLeavesAMixedOrCutRecord) {
    applyGeneration(1);
    uiRms::writeRMS();
    std::string why;
    ASSERT_EQ(generationOf(record(), &why), 1) << why;

    std::mt19937 random(20261223);
    // Kill delays spread over the start of the writer and a few saves (each save syncs
    // the file and its folder, a few milliseconds), so kills land in every step:
    // staging, writing, syncing, renaming.
    std::uniform_int_distribution<int> delayUs(0, 12000);
    constexpr int kKills = 1200;
    int last = 1, advanced = 0;
    for (int i = 0; i < kKills; ++i) {
        const int start = last + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            nv::setLogLevel(nv::LogLevel::Error);
            for (int k = start;; ++k) {
                applyGeneration(k);
                uiRms::writeRMS();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;

        const int k = generationOf(record(), &why);
        ASSERT_GE(k, 0) << "after kill " << i << ": " << why;
        // A save that completed is never undone by a later interrupted one.
        ASSERT_GE(k, last) << "after kill " << i << ": the record went back";
        advanced += k > last;
        last = k;
    }
    // The kills did land between and inside saves, not only before the first one.
    EXPECT_GT(advanced, kKills / 10);
    std::printf("%d interrupted writers, record advanced %d times, last generation %d\n", kKills,
                advanced, last);

    // The game reads the survivor as it was saved, with nothing logged as damaged.
    const int errorsBefore = nv::errorCount();
    uiData::resetToDefaults();
    uiRms::readRMS();
    EXPECT_EQ(uiData::curZuan, last);
    EXPECT_EQ(nv::errorCount(), errorsBefore);
}

// As on the phone: the game thread hands each save to the writer and goes on, so a kill
// lands between a hand-over and its write as often as inside a write. What is on disk is
// still one whole state, and never an older one than a save that had been written.
TEST_F(SaveDurability, GameKilledWhileItsWriterThreadSavesNeverLeavesAMixedOrOlderRecord) {
    applyGeneration(1);
    uiRms::writeRMS();
    std::string why;
    ASSERT_EQ(generationOf(record(), &why), 1) << why;

    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    constexpr int kKills = 300;
    int last = 1, advanced = 0;
    for (int i = 0; i < kKills; ++i) {
        const int start = last + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            nv::setLogLevel(nv::LogLevel::Error);
            nv::FileWriter& writer = nv::FileWriter::getInstance();
            writer.setWaitForWrites(false);
            for (int k = start;; ++k) {
                applyGeneration(k);
                uiRms::writeRMS();
                writer.collect();  // the next frame's start
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended on its own, status " << status;

        const int k = generationOf(record(), &why);
        ASSERT_GE(k, 0) << "after kill " << i << ": " << why;
        ASSERT_GE(k, last) << "after kill " << i << ": the record went back";
        advanced += k > last;
        last = k;
    }
    EXPECT_GT(advanced, kKills / 10);
    std::printf("%d games killed while saving, record advanced %d times, last generation %d\n",
                kKills, advanced, last);
}

// A disk with no room: the file-size limit stands in for a full disk (the write fails
// with EFBIG instead of ENOSPC, through the same path). The child saves once under the
// limit and reports what it logged.
TEST_F(SaveDurability, FullDiskKeepsTheOldRecordAndLogsOneLine) {
    applyGeneration(5);
    uiRms::writeRMS();
    const std::string before = [&] {
        FILE* f = std::fopen(record().c_str(), "rb");
        std::string bytes(size_t(fs::file_size(record())), '\0');
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        return bytes;
    }();

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        std::string lines;
        nv::setLogSink([&](nv::LogLevel level, const std::string& line) {
            if (level == nv::LogLevel::Error) lines += line + "\n";
        });
        rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        applyGeneration(6);
        uiRms::writeRMS();
        (void)!::write(pipeFds[1], lines.data(), lines.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string logged;
    char buf[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) logged.append(buf, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // One line, naming the record and the fault.
    ASSERT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(logged.find("nightvane_rms_db"), std::string::npos) << logged;
    EXPECT_NE(logged.find("File too large"), std::string::npos) << logged;

    std::string why;
    EXPECT_EQ(generationOf(record(), &why), 5) << why;
    FILE* f = std::fopen(record().c_str(), "rb");
    std::string after(before.size() + 1, '\0');
    after.resize(std::fread(after.data(), 1, after.size(), f));
    std::fclose(f);
    EXPECT_EQ(after, before);
    // Nothing half-written is left beside it.
    EXPECT_FALSE(fs::exists(dir / "nightvane_rms_db.tmp"));
}

// Over the file-size limit (`ulimit -f`) with the signal it raises left at its default,
// which ends the process: the save ignores it and reports the write like a full disk, and
// the next launch clears what the failed save left beside the record.
TEST_F(SaveDurability, WriteBeyondTheFileSizeLimitFailsWithoutEndingTheGame) {
    applyGeneration(5);
    uiRms::writeRMS();

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        nv::setLogLevel(nv::LogLevel::Error);
        rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        applyGeneration(6);
        uiRms::writeRMS();
        ::_exit(nv::errorCount() == 1 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status))
        << "the save ended the process by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::string why;
    EXPECT_EQ(generationOf(record(), &why), 5) << why;

    // A save killed mid-write leaves its staging file; the next launch removes it.
    {
        FILE* f = std::fopen((dir / "nightvane_rms_db.tmp").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("half a record", f);
        std::fclose(f);
    }
    uiData::resetToDefaults();
    uiRms::readRMS();
    EXPECT_EQ(uiData::curZuan, 5);
    EXPECT_FALSE(fs::exists(dir / "nightvane_rms_db.tmp"));
}

}  // namespace
