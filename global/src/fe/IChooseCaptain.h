// The captain-and-sidekick chooser of the friendly set-up: the left (home) and right (away) halves of the layout
// each run a state machine from idle through choosing a captain and a sidekick to ready. Controllers join by
// pressing a button and are bound to a side; one lone controller chooses for both sides in turn. When both
// sides are ready the captains, sidekicks and controller sides go to the game information.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/FEInput.h"

class AsyncImage;
class ICaptainGridComponent;
class ISidekickGridComponent;
struct FEPresentation;
struct TLComponentInstance;

// The sidekick's grid icon (from the active slide of `sidekickGrid`) shown in the image `imageName` of the mini
// head `head`, whose slide is restarted; the head is hidden for the mystery sidekick and any id outside the
// sidekicks.
void ShowSidekickMiniHead(TLComponentInstance* head, const char* imageName, TLComponentInstance* sidekickGrid,
                          int sidekick);

class IChooseCaptain {
public:
    static constexpr s32 kMaxPlayers = 4;
    enum Portrait : s32 { kPortrait = 0, kOutline = 1, kFlash = 2, kNumPortraits = 3 };

    class ComponentState {
    public:
        enum Phase : s32 {
            PHASE_IDLE = 0,
            PHASE_CHOOSING_CAPTAIN = 1,
            PHASE_CHOOSING_SIDEKICK = 2,
            PHASE_READY = 3
        };
        // Sets the side's presentation for the phase, then stores it.
        void SetCurrentPhase(Phase phase);
        void GotoNextPhase();
        void GotoPreviousPhase();

        Phase mCurrentPhase = PHASE_IDLE;
        IChooseCaptain* mParent = nullptr;
        int mHomeAway = 0;
    };

    struct NameComponent {
        // A non-zero id shown by the text of that name in the panel's active slide; 0 hides it.
        void SetTextName(const char* instanceName, u32 stringId);
        void SetCaptainName(u32 stringId) { SetTextName(mCaptainObjName, stringId); }
        void SetSidekickName(u32 stringId) { SetTextName(mSidekickObjName, stringId); }
        // The logo slide of that name shown; null hides the logo.
        void SetCaptainLogo(const char* name);
        // The panel's slide, evaluated at its start.
        void ShowSlide(const char* slide);

        TLComponentInstance* mComponent = nullptr;
        const char* mCaptainObjName = "CAPTAIN_NAME";
        const char* mSidekickObjName = "SIDEKICK_NAME";
    };

    IChooseCaptain();
    ~IChooseCaptain();
    IChooseCaptain(const IChooseCaptain&) = delete;
    IChooseCaptain& operator=(const IChooseCaptain&) = delete;

    // The six portrait loaders over `bundle`; `unused` is not read. The captains and sidekicks from the game
    // information; both sides idle.
    void Initialize(const char* bundle, const char* unused);
    // Binds the layout; side 0 chooses its captain, side 1 waits.
    void SceneCreated(FEPresentation* presentation);
    // 0 keep going, 1 the user backed out, 2 both sides ready and written to the game information.
    int Update(f32 dt);
    void UpdateAsyncImages();

    // Appends a controller; side -1 alternates (joined count modulo 2). A fifth controller, or one already
    // joined, is refused with an "Error: " line.
    void PushPlayer(eFEINPUT_PAD pad, int side);
    void ResetPushPlayerData();
    void PushPlayerWithGameInfoDB();
    void SetupForLastPhase(eFEINPUT_PAD pad);
    void SetPhaseReady(int side);

    // The side a controller acts for, or -1.
    int SideOf(int pad) const;
    void RecomputeSinglePlayerInput();

    ComponentState mComponentState[2];
    bool mIsSinglePlayerInput = true;
    eFEINPUT_PAD mAllPushedPlayers[kMaxPlayers] = {FE_ALL_PADS, FE_ALL_PADS, FE_ALL_PADS, FE_ALL_PADS};
    int mAllPushedPlayerSides[kMaxPlayers] = {-1, -1, -1, -1};
    int mNumTotalPushedPlayers = 0;
    AsyncImage* mAsyncImage[2][kNumPortraits] = {};
    int mHomeAwayTeam[2] = {};
    int mHomeAwaySidekicks[2] = {};
    bool mDidSwapCaptains[2] = {};
    TLComponentInstance* mCaptainComponents[2] = {};
    TLComponentInstance* mSidekickComponents[2] = {};
    TLComponentInstance* mSidekickMiniHeadComponents[2] = {};
    ICaptainGridComponent* mCaptainGridComponents[2] = {};
    ISidekickGridComponent* mSidekickGridComponents[2] = {};
    NameComponent mNameComponents[2];

private:
    friend class ComponentState;

    // Joined controllers that left are dropped; controllers pressing a direction or A join.
    void UpdateJoining();
    void RemovePlayer(int index);
    bool HasJoined(int pad) const;
    // One controller's B, A or navigation; true when the user backed out.
    bool UpdatePad(int pad, int side);
    void WriteChoice();
    // The three portrait files of the side's captain.
    void LoadPortraits(int side, bool blocking);
    void StartSidekickMiniHead(int side, int sidekick);
    // The grid parent on `slide` (evaluated at 0), the icons rebound, the highlight rebound.
    void RefreshCaptainGrid(int side, const char* slide);
    void RefreshSidekickGrid(int side, const char* slide);
    // The other side's captain cell made inactive when that side is past choosing its captain.
    void LockOtherCaptain(int side);
    // From the selected cell down (wrapping, one column right at each wrap) to the first active cell.
    void SelectActiveCaptain(int side);
    void ShowCaptainName(int side, bool hideLockedMystery, bool selected);
    void ShowCaptainAndSidekick(int side, int sidekick);
    static bool GridSlidePlayedOut(TLComponentInstance* parent);
};
