// Saves as the phone makes them, with frames going on while the engine's writer puts the
// record on disk: a failed save still reaches the game (at its next frame) and stays
// pending until a later save works, and going to the background waits for the writer.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "DataFixture.h"
#include "data/RecordStore.h"
#include "engine/core/FileWriter.h"
#include "engine/scene/Director.h"

namespace {

namespace fs = std::filesystem;

class SaveOffThread : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        nv::FileWriter::getInstance().setWaitForWrites(false);
    }
    void TearDown() override {
        nv::FileWriter::getInstance().flush(10);
        nv::FileWriter::getInstance().setWaitForWrites(true);
        DataTest::TearDown();
    }
    void frame() { nv::Director::getInstance()->mainLoop(); }
};

TEST_F(SaveOffThread, FailedSaveIsSeenAtTheNextFrameAndWrittenOnGoingToTheBackground) {
    uiData::curZuan = 777;
    uiRms::writeRMS();
    ASSERT_TRUE(uiRms::savePending());  // waits for the writer
    ASSERT_EQ(savedRecord().curZuan, 777);

    // The staging file cannot be made: a directory that is not ours stands in its way.
    const fs::path staged = RecordStore::temporaryPath(recordFile().string());
    fs::create_directory(staged);
    writeBytes(staged / "keep", "someone's");
    uiData::curZuan = 900;
    uiRms::writeRMS();
    uiData::curZuan = 950;  // a second save before the first is written: one write
    uiRms::writeRMS();
    nv::FileWriter::getInstance().flush(10);
    // The failure is reported once, as the game thread would have: not as a success.
    EXPECT_FALSE(uiRms::isProgressSafe());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("not empty"), std::string::npos) << problems[0];
    EXPECT_EQ(savedRecord().curZuan, 777);

    // The obstacle gone, going to the background writes the kept progress and waits until
    // it is on disk.
    fs::remove_all(staged);
    EXPECT_TRUE(uiRms::savePending());
    EXPECT_TRUE(uiRms::isProgressSafe());
    EXPECT_EQ(savedRecord().curZuan, 950);
    EXPECT_EQ(problems.size(), 1u);
}

TEST_F(SaveOffThread, OutcomeOfASaveReachesTheGameAtTheStartOfTheNextFrame) {
    const fs::path staged = RecordStore::temporaryPath(recordFile().string());
    fs::create_directory(staged);
    writeBytes(staged / "keep", "someone's");
    uiRms::writeRMS();
    // However fast the disk, the frame that saved still sees the progress as safe, and the
    // next one sees the failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(uiRms::isProgressSafe());
    EXPECT_TRUE(problems.empty());
    for (int i = 0; i < 500 && uiRms::isProgressSafe(); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(uiRms::isProgressSafe());
    EXPECT_EQ(problems.size(), 1u);
}

// Run under ThreadSanitizer: the game thread saves again and again while the worker
// writes, frames take the outcomes, and flushes wait.
TEST_F(SaveOffThread, SavesWhileTheWorkerWritesAndAFlushWaitsEndWithTheNewestRecord) {
    for (int i = 1; i <= 300; ++i) {
        uiData::curZuan = i;
        uiData::PlayerName = std::string(size_t(i % 40), 'n');
        uiRms::writeRMS();
        if (i % 7 == 0) frame();
        if (i % 50 == 0) {
            EXPECT_TRUE(uiRms::savePending());
        }
    }
    EXPECT_TRUE(uiRms::savePending());
    EXPECT_EQ(nv::FileWriter::getInstance().pendingCount(), 0u);
    const SaveRecord saved = savedRecord();
    EXPECT_EQ(saved.curZuan, 300);
    EXPECT_EQ(saved.PlayerName, std::string(300 % 40, 'n'));
    EXPECT_TRUE(uiRms::isProgressSafe());
    EXPECT_TRUE(problems.empty());
}

}  // namespace
