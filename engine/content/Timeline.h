// The timeline of a scene file, run as an action on the file's root node:
//   Node* root = SceneReader::createNode("X.csb");
//   Timeline* tl = SceneReader::createTimeline("X.csb");
//   root->runAction(tl);
//   tl->play("stand", true);
// It never finishes on its own. Each step advances whole frames at the file's fps (one
// frame per step at 60 fps with the fixed 1/60 s step), applies the keyframe tracks to
// the nodes they name and reports frame events and the end of the playing animation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/content/TimelineData.h"
#include "engine/core/Ref.h"

namespace nv {

class Node;

class Timeline : public Action {
public:
    // The action tag of the timeline a scene file attaches to a nested file node.
    static constexpr int kNestedTimelineTag = 0x54494D45;

    static Timeline* create(std::shared_ptr<const TimelineData> data);
    // The timeline with kNestedTimelineTag running on a node, or nullptr.
    static Timeline* findOn(Node* node);

    Timeline* clone() const override;
    bool isDone() const override { return false; }
    // Binds every track to the first node of its name in the target's subtree (depth
    // first, the target included); tracks naming no node are skipped.
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    // Plays a named animation from its first frame. An unknown name logs and changes
    // nothing.
    void play(const std::string& animationName, bool loop);
    // Plays from a frame to the end of the timeline (looping back to that frame).
    void gotoFrameAndPlay(int startFrame, bool loop);
    // Plays frames start..end inclusive; looping restarts at start.
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Shows one frame and stops there.
    void gotoFrameAndPause(int frame);
    void pause();
    void resume();

    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int getCurrentFrame() const { return current_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    int getDuration() const { return data_->duration; }
    bool hasAnimation(const std::string& name) const { return data_->animation(name) != nullptr; }
    // Frames from a named animation's first frame to its last (when its end is reported);
    // 0 for an unknown name.
    int animationLength(const std::string& name) const {
        const TimelineAnimation* a = data_->animation(name);
        return a ? a->end - a->start : 0;
    }

    // Fires each time the playing range reaches its last frame, on every loop.
    void setLastFrameCallFunc(std::function<void()> fn) { lastFrameFn_ = std::move(fn); }
    void clearLastFrameCallFunc() { lastFrameFn_ = nullptr; }
    // Fires for each event of the file when its frame is played.
    void setFrameEventCallFunc(std::function<void(const std::string& eventName, int frame)> fn) {
        frameEventFn_ = std::move(fn);
    }

private:
    Timeline() = default;
    // Makes `frame` current: applies tracks, fires its events and, at the end of the
    // range, the last-frame callback. `jump` applies every track, not only the animated.
    void enterFrame(int frame, bool jump);
    void applyTracks(int frame, bool jump);
    void startRange(int start, int end, bool loop);

    // Descendants are retained, so a node the game removes mid-animation stays valid.
    // The target itself is not: the action manager drops this action when the target
    // dies, and holding it here would keep a discarded tree alive for ever.
    struct Binding {
        const TimelineTrack* track;
        Node* node;
        RefPtr<Node> hold;
        size_t segment = 0;                      // the track's key stretch last played
        const std::string* lastImage = nullptr;  // the picture last set (a key's own string)
    };

    std::shared_ptr<const TimelineData> data_;
    std::vector<Binding> bindings_;
    bool bound_ = false;
    bool pendingEnter_ = false;     // a play() before binding enters its frame at binding
    bool pendingJumpOnly_ = false;  // ...from gotoFrameAndPause: no events then
    bool playing_ = false;
    bool loop_ = false;
    int start_ = 0, end_ = 0, current_ = 0;
    double elapsed_ = 0;  // seconds towards the next frame
    // Bumped by every play/goto, so a callback that starts something else ends the
    // frame loop that called it.
    uint64_t generation_ = 0;
    std::function<void()> lastFrameFn_;
    std::function<void(const std::string&, int)> frameEventFn_;
};

}  // namespace nv
