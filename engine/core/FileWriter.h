// The engine's file writing worker. The game thread hands over the whole new content of a
// file and goes on with its frame; a worker thread replaces the file durably (DurableFile:
// a staging file, synced, renamed over the file, the folder synced). Each outcome waits in
// a queue until the game thread collects it, at the start of its next frame, and hears of
// it through the callback it gave. A file's versions are written in the order they were
// handed over; bytes handed over while earlier bytes for the same file still wait take
// their place, so the newest win and an older version never lands after a newer one.
// The worker runs while there is something to write and ends when there is nothing: a
// process that is not writing has no thread of it. It touches only the bytes and the
// queues (under one mutex) and never logs; faults reach the game thread in the outcome.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DurableFile.h"

namespace nv {

class FileWriter {
public:
    struct Outcome {
        bool ok = false;
        DurableFile::Fault fault;  // why, when not ok
    };
    using Done = std::function<void(const Outcome&)>;
    // How a job is written: DurableFile::replace, or a stand-in that a test holds back.
    using WriteFunction =
        std::function<bool(const std::string& path, const std::string& bytes, DurableFile::Fault*)>;

    // The game's writer, which writes with DurableFile::replace.
    static FileWriter& getInstance();
    explicit FileWriter(WriteFunction write);
    // Finishes every write handed over (their callbacks are not called).
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Game thread. Hands over `bytes` as the whole new content of `path`. `done` (may be
    // empty) is called on the game thread by collect() once they are on disk or have
    // failed to get there. Bytes still waiting for the same path are dropped for these,
    // callback and all. With waiting on, returns only once they are written and `done`
    // has been called, as a write on the calling thread would.
    void write(std::string path, std::string bytes, Done done);
    // Game thread. Calls the callback of each finished write, in the order written. The
    // frame loop calls it at the start of every frame.
    void collect();
    // Game thread. Waits up to `seconds` until every write handed over is finished, then
    // collects. False when time ran out (the writes go on; a later collect reports them).
    bool flush(double seconds);
    // Writes handed over whose outcome has not been collected yet.
    size_t pendingCount() const { return waiting_.size(); }

    // On by default: runs whose frames must repeat exactly (headless, tests) wait for each
    // write, so what a frame sees never depends on the disk's speed. The director turns it
    // off with real-time pacing (the desktop and the phone), where frames go on.
    void setWaitForWrites(bool on) { wait_ = on; }
    bool waitsForWrites() const { return wait_; }

private:
    struct Job {
        uint64_t ticket;
        std::string path;
        std::string bytes;
    };
    struct Finished {
        uint64_t ticket;
        Outcome outcome;
    };
    void run();
    // Game thread: waits (up to `seconds`, or for good when negative) until the worker has
    // nothing left, then joins its ended thread. False when time ran out.
    bool waitIdle(double seconds);

    const WriteFunction write_;

    // Shared by the game thread and the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable idle_;  // the game thread: the worker has run out of jobs
    std::deque<Job> jobs_;
    std::vector<Finished> finished_;
    bool running_ = false;  // a worker thread is taking jobs; it clears this as it ends

    // Game thread only.
    uint64_t nextTicket_ = 1;
    std::map<uint64_t, Done> waiting_;  // by ticket: handed over, outcome not collected
    bool wait_ = true;
    std::thread worker_;
};

}  // namespace nv
