// The file writing worker: the order a file's versions reach the disk, which hand-overs are
// reported and when, and how long a flush waits. A stand-in write function holds the
// worker inside a write, so writes can be queued behind it.
#include "engine/core/FileWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using nv::FileWriter;

// Writes nothing: records each write and blocks inside it until opened.
class HeldWrites {
public:
    FileWriter::WriteFunction function() {
        return
            [this](const std::string& path, const std::string& bytes, nv::DurableFile::Fault* f) {
                std::unique_lock<std::mutex> lock(mutex_);
                written_.push_back(path + "=" + bytes);
                changed_.notify_all();
                changed_.wait(lock, [this] { return open_; });
                if (bytes != "bad") return true;
                *f = {"sync", "Input/output error"};
                return false;
            };
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until the worker has begun `n` writes.
    void waitForStarted(size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return written_.size() >= n; });
    }
    std::vector<std::string> written() {
        std::lock_guard<std::mutex> lock(mutex_);
        return written_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::vector<std::string> written_;
};

struct Reports {
    std::vector<std::string> lines;
    FileWriter::Done for_(const std::string& what) {
        return [this, what](const FileWriter::Outcome& o) {
            lines.push_back(what + (o.ok ? " ok" : " " + o.fault.step + ": " + o.fault.detail));
        };
    }
};

TEST(FileWriter, NewestBytesReplaceWaitingOnesAndNothingOlderIsWrittenAfterThem) {
    HeldWrites held;
    Reports reports;
    {
        FileWriter writer(held.function());
        writer.setWaitForWrites(false);
        writer.write("save", "v1", reports.for_("v1"));
        held.waitForStarted(1);  // v1 is being written: what follows queues behind it
        writer.write("save", "v2", reports.for_("v2"));
        writer.write("other", "x", reports.for_("x"));
        writer.write("save", "v3", reports.for_("v3"));
        writer.write("save", "bad", reports.for_("bad"));
        EXPECT_EQ(writer.pendingCount(), 3u);  // v1, x and the newest of save

        held.open();
        held.waitForStarted(3);
        // Outcomes reach the caller only when it collects, never from the worker's thread.
        EXPECT_TRUE(reports.lines.empty());
        ASSERT_TRUE(writer.flush(10));
        EXPECT_EQ(writer.pendingCount(), 0u);
    }
    // One write a version in the order handed over; v2 and v3 were overtaken while they
    // waited and are neither written nor reported; the failure is reported as one.
    EXPECT_EQ(held.written(), (std::vector<std::string>{"save=v1", "save=bad", "other=x"}));
    EXPECT_EQ(reports.lines,
              (std::vector<std::string>{"v1 ok", "bad sync: Input/output error", "x ok"}));
}

TEST(FileWriter, FlushWaitsForTheWriteInProgressAndGivesUpAtItsBound) {
    HeldWrites held;
    Reports reports;
    FileWriter writer(held.function());
    writer.setWaitForWrites(false);
    writer.write("save", "v1", reports.for_("v1"));
    held.waitForStarted(1);

    EXPECT_FALSE(writer.flush(0.05));  // the disk is stuck: the wait ends at its bound
    EXPECT_TRUE(reports.lines.empty());
    EXPECT_EQ(writer.pendingCount(), 1u);

    std::thread disk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.open();
    });
    EXPECT_TRUE(writer.flush(10));  // returns once the write is done, with its report
    disk.join();
    EXPECT_EQ(reports.lines, std::vector<std::string>{"v1 ok"});

    // The worker ended with its queue; the next hand-over starts another.
    writer.write("save", "v2", reports.for_("v2"));
    EXPECT_TRUE(writer.flush(10));
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"v1 ok", "v2 ok"}));
}

TEST(FileWriter, WaitingWriterReturnsWithTheFileReplacedAndReported) {
    const auto dir = std::filesystem::temp_directory_path() / "nv_file_writer_waiting";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "record").string();
    std::ofstream(path) << "old";

    Reports reports;
    FileWriter writer(&nv::DurableFile::replace);
    ASSERT_TRUE(writer.waitsForWrites());
    writer.write(path, "new bytes", reports.for_("new"));
    // No frame needed: as a write on this thread would be, it is done and reported.
    EXPECT_EQ(reports.lines, std::vector<std::string>{"new ok"});
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new bytes");
    EXPECT_FALSE(std::filesystem::exists(nv::DurableFile::stagingPath(path)));
    std::filesystem::remove_all(dir);
}

}  // namespace
