// The shared motion of every panel (open and close zoom, press bounce, pulses) and a few
// scene-graph conveniences: lookups by name, scene-file timelines, particle bursts.
// Static functions; the singleton holds nothing. Game thread only.
#pragma once

#include <functional>
#include <string>

#include "data/Calendar.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Widget.h"

class LayerBase;

namespace nv {
class Button;
class ParticleSystem;
class Timeline;
}  // namespace nv

class uiTools {
public:
    using NodeCallback = std::function<void(nv::Node*)>;

    static uiTools* getInstance();

    // Scale the node to (sx, sy) at once, then to 1.0 over `duration` (sine ease-out); the
    // callback, if any, gets the node when the zoom ends.
    static void uiOpenEffect(nv::Node* node, NodeCallback callback, float duration, float sx,
                             float sy);
    // Scale to (sx, sy) over `duration` (sine ease-in), then the callback with the node.
    static void uiExitEffect(nv::Node* node, NodeCallback callback, float duration, float sx,
                             float sy);
    // Scale to (sx, sy) at once, then to 1.0 over `duration` (bounce ease-out), then the
    // callback if set.
    static void uiButtonPressedEffect(nv::Node* node, NodeCallback callback, float duration,
                                      float sx, float sy);
    // Scale to factor x base over `duration`, then back to base over `duration`.
    static void NodeJumpAction(nv::Node* node, float duration, float factor, float baseScale);
    // Unless the node already runs an action with `tag`: forever scale to factor x base in
    // 0.2 s and back in 0.2 s, tagged `tag`.
    static void NodeJumpRepeatAction(nv::Node* node, int tag, float factor, float baseScale);
    static void NodeJumpRepeatActionStop(nv::Node* node, int tag);
    // Depth-first: the root itself if its name matches, else each child in order.
    static nv::Node* seekNodeByName(nv::Node* root, const std::string& name);
    // The same for a node the game needs from the scene file `file` that built `root`: a
    // missing one logs one line naming the file and the node. Nothing is logged for a null
    // root (the reader has already said why the file gave none).
    static nv::Node* seekNodeInFile(nv::Node* root, const std::string& name,
                                    const std::string& file);
    static void movePositionTo(nv::Node* node, nv::Node* other);
    // seekNodeByName for a node the screen cannot do without: a missing node gives one
    // log line naming the scene file and the node, and nullptr.
    static nv::Node* needNodeByName(nv::Node* root, const std::string& name,
                                    const std::string& file);
    // The same for a button: a node of another kind is reported too.
    static nv::Button* needButtonByName(nv::Node* root, const std::string& name,
                                        const std::string& file);
    // The panel convention: the scene file's root centred at (360, 640) with anchor
    // (0.5, 0.5), and on tall screens moved up by half of the extra height.
    static void placePanelRoot(nv::Node* root);
    // The press feedback of a button touched down: the bounce from 0.9 and the click.
    static void buttonPressed(nv::Node* button);
    // A button's touch as every panel handles it: on touch-down the press feedback, and true
    // only when the touch is released over the button (the moment the panel acts).
    static bool released(nv::Ref* sender, nv::Widget::TouchEventType type);

    // The panel kit every panel is built with.
    // Loads the scene file as the panel's rootNode: its timeline optionally playing (looping),
    // its "Panel_bg" child moved to the panel below the root (so the backdrop stays put on
    // tall screens) and made the backdrop of what the panel draws over it, the root added
    // and placed by placePanelRoot. nullptr when the file gives
    // no node (the reader has logged why); a missing "Panel_bg" is logged and skipped.
    static nv::Node* loadPanelRoot(LayerBase* panel, const std::string& file,
                                   bool playTimeline = false);
    // Connects the button's touches to the panel's close handler or its items handler.
    // Nothing for a null button.
    static void bindButton(LayerBase* panel, nv::Button* button, bool close);

    // The diamonds' fly-in: the score sound, then the animation at `position` in `parent`
    // at z-order 9999. `arrived` gets the animation's node when its last frame is shown (the
    // caller removes it) or, when the animation cannot be read, nullptr at once. Returns the
    // node in flight, or nullptr.
    static constexpr const char* kZuanAddFile = "res/Node_Act_Zuan_Add.csb";
    static nv::Node* flyInZuans(nv::Node* parent, const nv::Vec2& position,
                                const std::function<void(nv::Node*)>& arrived);

    // Runs the scene file's timeline on the node and plays it from frame 0 to its end,
    // looping or once. The timeline is returned so callers can add callbacks or play a
    // named animation; nullptr (the reader logs why) when the file cannot be read.
    static nv::Timeline* playTimeLineAni(nv::Node* node, const std::string& file, bool loop);
    // A one-shot burst beside the node: a particle system from the file at the node's
    // position + offset, in the node's parent at z-order 1, leaving on its own once its
    // last particle has died. Nothing happens without a parent or a readable file.
    static nv::ParticleSystem* playPaticePosTo(nv::Node* node, const std::string& file,
                                               const nv::Vec2& offset);

    // The calendar's local date and day number, where the screens look for them.
    static MyDate getcurrTime() { return Calendar::getcurrTime(); }
    static int GetAbsDays(const MyDate& date) { return Calendar::GetAbsDays(date); }
};
