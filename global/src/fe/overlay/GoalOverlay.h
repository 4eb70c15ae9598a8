// The goal, highlight and match-end banner: a name line, a time line and a description. It listens to the goals
// itself (event 4) and prepares the banner for each one: the scoring team, the match time of the goal and a line
// chosen from the situation (first goal, equaliser, lead, hat trick, shot to score, golden goal...). The match
// presentation decides when it is seen and asks it to rewrite its lines for the highlight reel, the end of the
// match and the cup win.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "global/src/fe/overlay/BaseOverlayHandler.h"

struct Event;
struct EventHandler;
struct TLTextInstance;

class GoalOverlay : public BaseOverlayHandler {
public:
    // Registers the goal handler with the event manager (destination mask 1) for the overlay's life.
    GoalOverlay();
    ~GoalOverlay() override;

    void SceneCreated() override;
    // Notes golden-goal overtime once the match reaches it.
    void Update(f32 dt) override;
    // Every showing starts the banner animation afresh.
    void SetVisible(bool visible) override;

    // Event 4 prepares the banner for the goal; event 3 (end of the presentation) clears the goal counts.
    static void eventHandler(Event* event, void* param);
    // homeAway: the scoring side; playerIndex: 0 the captain, above 0 a sidekick; numGoals: the goal's worth.
    void UpdateGoalInfo(int homeAway, int playerIndex, bool isCaptainS2S, int numGoals);

    // The presentation's requests: the title of the reel, the highlight's number, the match end, the cup win.
    void SetWinnerTitle();
    void SetHighlightNumber(int highlight);
    void DoMatchEndOverlay();
    void DoCupWinOverlay();

    int mCaptainGoals[2] = {};
    int mSidekickGoals[2] = {}; // goals of the sidekicks and any other player
    EventHandler* mEventHandler = nullptr;
    char16_t mClockBuffer[32] = {};
    char16_t mDescriptionBuffer[128] = {};
    char16_t mScoresBuffer[128] = {};
    bool mHasSniperCup = true; // the sniper trophy was held already, or does not matter in this mode
    bool mIsCreated = false;
    bool mIsInOvertime = false;

private:
    TLTextInstance* mpName = nullptr;
    TLTextInstance* mpTime = nullptr;
    TLTextInstance* mpDescription = nullptr;
};
