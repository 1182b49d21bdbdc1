// The parts the three result panels (win, pre-win gift, revive offer) share: the standard
// build from a scene file with its two buttons, the press feedback, the pulse, the video
// request with its "no video" notice, and the reward-mailbox poll. Game thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "screens/LayerBase.h"
#include "screens/RewardRequest.h"

namespace nv {
class Button;
}

namespace resultPanel {

using Handler = std::function<void(nv::Ref* sender, LayerBase::TouchEventType type)>;

// Loads `file` as the panel's root: "Panel_bg" moves to the panel below the root, the root
// is centred (and moved up on tall screens), and "Button_0", "Button_1" get the handler
// and go into `buttons` with their positions. False, with one log line, when the file or
// a button is missing: a panel that cannot be left must not be put up.
bool build(LayerBase* panel, const std::string& file, std::vector<nv::RefPtr<nv::Button>>& buttons,
           std::vector<nv::Vec2>& positions, const Handler& handler);

// The index of `sender` in `buttons`, -1 when it is none of them.
int indexOf(const std::vector<nv::RefPtr<nv::Button>>& buttons, nv::Ref* sender);

// The button to press pulses (action tag 777, 1.05 of its scale), once per node.
void pulse(nv::Node* node);

// Asks the host for reward video `id`, noting it in the panel's `requests`, or shows the
// "no video" notice on the panel.
void requestVideo(LayerBase* panel, RewardRequest& requests, int id);

// A result for `id` left over from an earlier panel's request is not this panel's.
void dropStaleResult(int id);

// The per-frame look at the mailbox: true once when video `id`, asked for through
// `requests`, was granted. A refusal for `id`, or a result the panel did not ask for, only
// empties the mailbox; results for other ids stay for their own screens.
bool takeGrantedVideo(RewardRequest& requests, int id);

}  // namespace resultPanel
