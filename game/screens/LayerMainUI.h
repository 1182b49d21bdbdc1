// The home screen: the level number and the play button, the settings button, the entry to
// the roles screen with a diamond bar toward the next random role, the selected role's
// preview, and three daily-task boxes whose finished tasks pay diamonds. It shows diamonds
// arriving (RewardZuan), installs the host's reward-video callback, records the day and
// lets the back key quit. Game thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "screens/LayerBase.h"
#include "screens/RewardRequest.h"

namespace nv {
class Button;
class EventListenerKeyboard;
class LoadingBar;
class Scene;
class TextAtlas;
class Timeline;
}  // namespace nv

class LayerMainUI : public LayerBase {
public:
    static constexpr const char* kSceneFile = "Scene_UI_Main.csb";
    static constexpr const char* kRoleActFile = "Node_Act_main.csb";
    static constexpr int kJumpTag = 777;
    static constexpr int kBoxes = 3;
    static constexpr int kFreeDiamondsVideo = 0;  // reward-video number of the free diamonds
    // The back key quits only this many timer seconds after a reward result or a return.
    static constexpr int kQuitAfterSeconds = 2;

    // Diamonds waiting to be shown arriving here and then credited (claimed tasks, the free
    // video add to it).
    static int RewardZuan;
    // Diamonds already credited and saved that this screen still shows arriving: a won
    // level's diamonds are saved when they are won, so a kill of the app keeps them.
    static int RewardZuanSaved;
    // Levels failed since the roles screen was last offered (kept in the data store, where
    // the level counts them).
    static int& failCount;
    // Routes the host's reward-video results into the data store's mailbox (also used by
    // runs that open a level directly, without this screen).
    static void installRewardCallback();

    static nv::Scene* createScene();
    // The scene files and pictures the screen builds at once, the daily-login panel when
    // it is due: what the logo preloads.
    static std::vector<std::string> firstPictures();
    static LayerMainUI* create();
    bool init() override;
    void update(float dt) override;
    void onExit() override;

    // The main buttons (Button_0 play, Button_1 settings, Button_4 roles): press feedback
    // on touch-down, the action on release.
    void menuItemsCallback(nv::Ref* sender, TouchEventType type) override;
    // The claim buttons, tagged with their box number.
    void taskItemsCallback(nv::Ref* sender, TouchEventType type);

    // Claims a box: the free-diamonds video for task 16, the task's award otherwise.
    void BtTaskLogic(int box);
    // Gives a box a new random task, never one now shown and never task 16.
    void ResetBoxTaskID(int box);
    // The free-diamonds video, or the no-video notice.
    void ShowADVideoBuyZuan();
    // Level, diamonds, bar and boxes as the store has them; plays the arrival of RewardZuan.
    void updateShowScore();
    // The diamonds-gained animation for n at a point of this layer; the n diamonds reach
    // the store when it ends.
    // Shows n diamonds flying in; they are credited on landing unless already credited.
    void addZuanAct(int n, const nv::Vec2& position, bool credited = false);

    // --- The screen's nodes ------------------------------------------------------------
    nv::Button* playButton = nullptr;      // Button_0
    nv::Button* settingsButton = nullptr;  // Button_1, in Node_title
    nv::Button* rolesButton = nullptr;     // Button_4
    std::array<nv::Button*, kBoxes> taskButtons{};
    std::array<nv::Node*, kBoxes> taskContainers{};
    std::array<nv::Node*, kBoxes> taskNodes{};
    std::array<nv::TextAtlas*, kBoxes> taskProgressLabels{};
    std::array<nv::TextAtlas*, kBoxes> taskAwardLabels{};
    nv::TextAtlas* levelLabel = nullptr;
    nv::LoadingBar* zuanBar = nullptr;
    nv::TextAtlas* zuanLabel = nullptr;
    nv::Node* rolePreview = nullptr;
    int shownRole = -1;  // so the first frame makes the preview
    nv::RefPtr<nv::Timeline> roleTimeline;
    nv::EventListenerKeyboard* keyListener = nullptr;
    bool backKeyFlag = true;
    // Diamonds of fly-ins still playing: credited at once if the screen goes first.
    int zuanInFlight = 0;
    int savedZuanInFlight = 0;       // of the diamonds shown arriving, those already credited
    RewardRequest videoRequests;     // the free-diamonds video, while asked for
    nv::Node* saveNotice = nullptr;  // "Sprite_not_saved": progress cannot be saved

private:
    void addKeyListener();
    void wireButtons();
    void loadTaskNode(int box);
    void runRoleAnimation();
    void checkMailbox();
    void updateSaveNotice();
    void updateRolePreview();
    void offerRolesAfterFailures();
    void onBackKeyReleased();
};
