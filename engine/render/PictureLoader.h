// The engine's picture decoding worker. The game thread reads a picture's file and queues
// its bytes; one worker thread decodes them and premultiplies the pixels for upload; the
// finished pictures wait in a second queue until the game thread, which owns GL, collects
// them. The worker touches nothing but the bytes it is given and the two queues, both under
// one mutex; it never logs (faults are logged on the game thread, when collected).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/Image.h"

namespace nv {

class Texture;

class PictureLoader {
public:
    static PictureLoader& getInstance();
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Game thread. Queues the decoding of `bytes` (a PNG file) for `texture`; the texture
    // is kept alive until its picture is collected. A picture already queued is not queued
    // again.
    void request(Texture* texture, std::string bytes);
    bool isQueued(const Texture* texture) const;
    // Game thread. Hands every finished picture to its texture and returns those textures.
    // With waiting on (or `waitAll`), first waits until every queued picture is finished,
    // so what is ready depends on what was asked for, never on the worker's speed.
    std::vector<RefPtr<Texture>> collect(bool waitAll = false);
    // On by default: runs whose frames must repeat exactly (headless, tests) wait. The
    // director turns it off with real-time pacing (the desktop and the phone), where a
    // frame whose pictures are not decoded yet is held instead.
    void setWaitForDecodes(bool on) { wait_ = on; }
    bool waitsForDecodes() const { return wait_; }
    // Off by default. On, decoded pictures come back rounded to what RGB565 would hold
    // (the opaque ones) and RGBA4444 (the rest, with `translucentToo`): screenshots then
    // show what those formats would lose, while the GPU still holds four bytes a pixel.
    // For pictures queued after the change.
    void setSixteenBitPreview(bool opaque, bool translucentToo) {
        preview565_ = opaque;
        preview4444_ = translucentToo;
    }
    // Pictures queued and not collected yet.
    size_t queuedCount() const { return queued_.size(); }
    // Game thread. Forgets every queued picture (their results are dropped when they come).
    void cancelAll();

private:
    PictureLoader();
    struct Job {
        uint64_t ticket;
        std::string bytes;
        bool opaque;  // the texture's: its file's format has no alpha
        bool preview565, preview4444;
        std::vector<Rect> opaqueFrames;  // an atlas's, for the RGB565 preview
    };
    struct Done {
        uint64_t ticket;
        Image image;  // premultiplied; empty on a fault
        std::string error;
    };
    void run();

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;      // the worker: a job came, or stop
    std::condition_variable finished_;  // the game thread: a job is done
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    bool busy_ = false;
    bool stop_ = false;

    // Game thread only.
    uint64_t nextTicket_ = 1;
    std::map<uint64_t, RefPtr<Texture>> queued_;
    bool wait_ = true;
    bool preview565_ = false, preview4444_ = false;
    std::thread worker_;
};

}  // namespace nv
