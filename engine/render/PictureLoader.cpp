// The decoding worker: one thread, started with the first picture, stopped when the
// process ends.
#include "engine/render/PictureLoader.h"

#include "engine/core/FrameTimes.h"
#include "engine/render/Texture.h"

namespace nv {

PictureLoader& PictureLoader::getInstance() {
    static PictureLoader loader;
    return loader;
}

PictureLoader::PictureLoader() = default;

// If no picture was ever requested there is no thread to join. stop_ is set under the mutex so the
// worker cannot miss it between testing its wait condition and going to sleep. Jobs still waiting
// are dropped, but a decode in progress runs to its end before join returns.
PictureLoader::~PictureLoader() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void PictureLoader::request(Texture* texture, std::string bytes) {
    if (!texture || isQueued(texture)) return;
    // The thread starts with the first picture: a run that decodes none has none.
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    // A result is matched to its texture by ticket, not by pointer: a texture cancelled and
    // requested again has a new ticket, so the older decode's result finds no entry and is
    // dropped.
    const uint64_t ticket = nextTicket_++;
    queued_[ticket] = texture;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Everything the worker needs is copied into the job, because the texture and the preview
        // flags belong to the game thread and are read without the lock.
        jobs_.push_back({ticket, std::move(bytes), texture->opaque(), preview565_, preview4444_,
                         preview565_ ? TextureCache::getInstance().opaqueFramesOf(texture)
                                     : std::vector<Rect>{}});
    }
    wake_.notify_one();
}

bool PictureLoader::isQueued(const Texture* texture) const {
    for (const auto& [ticket, t] : queued_)
        if (t.get() == texture) return true;
    return false;
}

std::vector<RefPtr<Texture>> PictureLoader::collect(bool waitAll) {
    std::vector<RefPtr<Texture>> handed;
    if (queued_.empty()) return handed;
    std::vector<Done> done;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wait_ || waitAll) {
            // The wait is the worker's decoding, not the game thread's work: a frame's
            // figures leave it out.
            FramePhaseScope idle(FramePhase::Other);
            // An empty jobs_ is not enough, since the last job leaves the queue before it is
            // decoded; busy_ covers that gap.
            finished_.wait(lock, [this] { return jobs_.empty() && !busy_; });
        }
        done.swap(done_);
    }
    for (Done& d : done) {
        auto it = queued_.find(d.ticket);
        if (it == queued_.end()) continue;  // cancelled
        // The reference is moved out before the entry is erased, so the texture stays alive while
        // it takes its picture. A failed decode comes this way too, with an empty image and its
        // error.
        RefPtr<Texture> texture = std::move(it->second);
        queued_.erase(it);
        texture->acceptDecoded(std::move(d.image), d.error);
        handed.push_back(std::move(texture));
    }
    return handed;
}

// Leaves jobs_ alone: the worker still decodes what was queued, and a waiting collect with newer
// pictures queued waits for those as well.
void PictureLoader::cancelAll() {
    queued_.clear();
}

void PictureLoader::run() {
    Image::markDecodingWorkerThread();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so collect cannot find the queue empty and the
        // worker idle while a picture is still to come.
        busy_ = true;
        lock.unlock();
        Done d{job.ticket, {}, {}};
        if (d.image.loadPng(reinterpret_cast<const unsigned char*>(job.bytes.data()),
                            job.bytes.size(), &d.error)) {
            d.image.premultiply();
            if (job.opaque ? job.preview565 : job.preview4444) d.image.reduceTo16Bit(job.opaque);
            // Opaque frames of an atlas in 4444 already went with the rest.
            if (job.preview565 && !job.preview4444)
                for (const Rect& r : job.opaqueFrames)
                    d.image.reduceTo16Bit(true, int(r.origin.x), int(r.origin.y), int(r.size.width),
                                          int(r.size.height));
        } else
            d.image = Image{};
        lock.lock();
        done_.push_back(std::move(d));
        busy_ = false;
        finished_.notify_all();
    }
}

}  // namespace nv
