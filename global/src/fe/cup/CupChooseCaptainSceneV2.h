// The cup captain screen, the last step before a new cup: a captain on the captain grid, then a sidekick on the
// sidekick grid (the super team has none), then the captain's cup portrait and a confirmation. Confirming records the
// choice in the current cup, draws the other teams, builds the schedule, advances it to its first round and opens the
// cup hub, which saves first.
#pragma once

#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/db/GameIDs.h"
#include "global/src/fe/FELocString.h"

class AsyncImage;
class FEScrollText;
class ICaptainGridComponent;
class ISidekickGridComponent;
struct TLComponentInstance;

enum eCupCaptainState : s32 { CUP_STATE_CAPTAIN = 0, CUP_STATE_SK = 1, CUP_STATE_READY = 2 };

class CupChooseCaptainSceneV2 : public BaseSceneHandler {
public:
    // mComponents by role.
    enum Component : s32 {
        kNamePanel = 0,
        kCaptainGrid = 1,
        kCaptainPortrait = 2,
        kSidekickGrid = 3,
        kSidekickPortrait = 4,
        kNumComponents = 5
    };
    static constexpr f32 kAnimationDelay = 0.75f;
    static constexpr s32 kMaxLineup = 8;

    explicit CupChooseCaptainSceneV2(bool isSuperCup);
    ~CupChooseCaptainSceneV2() override;
    CupChooseCaptainSceneV2(const CupChooseCaptainSceneV2&) = delete;
    CupChooseCaptainSceneV2& operator=(const CupChooseCaptainSceneV2&) = delete;

    void Update(f32 dt) override;
    void SceneCreated() override;

    void UpdateCaptainName();
    void UpdateSKName();
    void StartSidekickMiniHead(eSidekickID sidekick);
    void ChangeState(eCupCaptainState state);
    // The three portrait pictures of the current captain.
    void QueueCaptainImages();
    // All three portraits hold the current captain's pictures: every loader idle after its latest request.
    bool AreCaptainImagesIn() const;
    // The cup's teams: the user's captain and sidekick in a random slot, the other slots drawn (distinct teams, the
    // super team only in a super cup; sidekicks may repeat), then the cup's schedule built from them.
    static void CreateLineup(eTeamID userTeam, eSidekickID userSidekick);

    TLComponentInstance* mComponents[kNumComponents] = {};
    TLComponentInstance* mPressAComponent = nullptr;
    TLComponentInstance* mSidekickMiniHead = nullptr;
    eTeamID mCurrentCaptain = TEAM_ZIBBO;
    eSidekickID mCurrentSK = SK_PUFFET;
    eCupCaptainState mState = CUP_STATE_CAPTAIN;
    AsyncImage* mCaptainImageMain = nullptr;       // owned
    AsyncImage* mCaptainImageBG = nullptr;         // owned
    AsyncImage* mCaptainImageFlash = nullptr;      // owned
    ICaptainGridComponent* mCaptainGrid = nullptr; // owned
    ISidekickGridComponent* mSKGrid = nullptr;     // owned
    f32 mAnimationDelay = kAnimationDelay;
    FEScrollText* mTicker = nullptr; // owned
    bool mIsSuperCup;
    FEWideString mCupStartString;

private:
    void FillNamePanel(bool withSidekick);
    void UpdateCaptainStep();
    void UpdateSidekickStep();
    void UpdateReadyStep();
    void Confirm();
};
