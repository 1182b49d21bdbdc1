// The file writing worker (see FileWriter.h): one thread at a time, started by a hand-over
// when none is running, ending when the queue is empty.
#include "engine/core/FileWriter.h"

#include <chrono>

#include "engine/core/FrameTimes.h"

namespace nv {

FileWriter& FileWriter::getInstance() {
    static FileWriter writer(&DurableFile::replace);
    return writer;
}

FileWriter::FileWriter(WriteFunction write) : write_(std::move(write)) {}

FileWriter::~FileWriter() {
    // Not through waitIdle(): at the process's end the frame figures may be gone already.
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !running_; });
    }
    if (worker_.joinable()) worker_.join();
}

void FileWriter::write(std::string path, std::string bytes, Done done) {
    const uint64_t ticket = nextTicket_++;
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Job* queued = nullptr;
        for (Job& job : jobs_)
            if (job.path == path) queued = &job;
        if (queued) {
            // Not taken by the worker yet: the newer bytes go out in its place, so nothing
            // can be written after them from an older hand-over.
            waiting_.erase(queued->ticket);
            queued->ticket = ticket;
            queued->bytes = std::move(bytes);
        } else {
            jobs_.push_back({ticket, std::move(path), std::move(bytes)});
        }
        start = !running_;
        running_ = true;
    }
    waiting_[ticket] = std::move(done);
    if (start) {
        // A worker that ran out of jobs has cleared running_ as its last step: it is
        // ending, and joining it takes no time.
        if (worker_.joinable()) worker_.join();
        worker_ = std::thread([this] { run(); });
    }
    if (wait_) {
        waitIdle(-1);
        collect();
    }
}

void FileWriter::collect() {
    if (waiting_.empty()) return;
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished.swap(finished_);
    }
    for (Finished& f : finished) {
        auto it = waiting_.find(f.ticket);
        if (it == waiting_.end()) continue;
        Done done = std::move(it->second);
        waiting_.erase(it);
        if (done) done(f.outcome);
    }
}

bool FileWriter::flush(double seconds) {
    const bool idle = waitIdle(seconds);
    collect();
    return idle;
}

bool FileWriter::waitIdle(double seconds) {
    {
        // The wait is the worker's writing, not the game thread's work: a frame's figures
        // leave it out, as they leave out the wait for decoded pictures.
        FramePhaseScope phase(FramePhase::Other);
        std::unique_lock<std::mutex> lock(mutex_);
        const auto idle = [this] { return !running_; };
        if (seconds < 0)
            idle_.wait(lock, idle);
        else if (!idle_.wait_for(lock, std::chrono::duration<double>(seconds), idle))
            return false;
    }
    if (worker_.joinable()) worker_.join();
    return true;
}

void FileWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!jobs_.empty()) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        Finished done{job.ticket, {}};
        done.outcome.ok = write_(job.path, job.bytes, &done.outcome.fault);
        lock.lock();
        finished_.push_back(std::move(done));
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace nv
