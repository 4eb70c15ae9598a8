// The controller-to-side picker of the match set-ups: each of the four controllers has an icon standing in one
// of three columns (home, away, neutral) that moves with the d-pad; in the front end a controller on a side
// confirms with A and is then ready. The owner screen binds the layout, calls Update each frame and acts on its
// result; SaveChanges writes the sides to the game information.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/fe/FETweenManager.h"

struct FEPresentation;
struct TLInstance;

// The colours of controller ports 1 to 4 (red, green, blue).
extern const u8 PAD_COLOURS[4][3];

class IChooseSide {
public:
    enum Context : s32 { CONTEXT_FE = 0, CONTEXT_PAUSE = 1 };
    enum ControllerPos : s32 { CPOS_HOME = 0, CPOS_AWAY = 1, CPOS_NEUTRAL = 2 };
    enum Result : s32 { RESULT_NONE = 0, RESULT_BACK = 1, RESULT_PROCEED = 2 };
    static constexpr s32 kNumPads = 4;
    static constexpr f32 kTweenTime = 0.075f;
    // Instance table: icon p, its "ready" mark 4 + p, label 8 + p, arrows 12 + p, the "continue" prompt 16.
    enum : s32 { kIcon = 0, kReady = 4, kLabel = 8, kArrows = 12, kContinue = 16, kNumInstances = 17 };

    IChooseSide();
    IChooseSide(const IChooseSide&) = delete;
    IChooseSide& operator=(const IChooseSide&) = delete;

    // Binds "CHOOSE_SIDE" under "Layer" of the presentation's active slide (icons, marks, labels in the pad
    // colours, arrows, the column positions) and "continue" under "Layer", then places the controllers.
    void Bind(FEPresentation* presentation);

    // 0 nothing, 1 back, 2 proceed request. `padresult` (may be null) receives the pad behind a result (and, in
    // the front end, any pad that pressed A); neutral controllers may not enter `disabledSide` (-1: none).
    s32 Update(f32 fDeltaT, eFEINPUT_PAD* padresult, int disabledSide);

    void ResetAndPositionControllers();
    // The connected / not-connected presentation of one pad: a connected pad shown and placed at its column; one
    // that is not connected hidden, neutral, its label shown, its arrows hidden and not ready.
    void ShowConnection(int pad);
    void PositionController(int padindex, bool usetween, bool setvisibilities);
    void SetReady(int padindex, bool isready);
    void SaveChanges();

    bool AllControllersAreCentred() const;
    bool AtLeastOnePlayerReady() const;
    bool AllPluggedInAreReady() const;
    bool AllPlayersReady() const;

    // The tween's setter: the instance's x, keeping y and z.
    static void TweenSetPosCallback(void* obj, const f32* value);

    int mPlayingSides[kNumPads] = {-1, -1, -1, -1};
    bool mPlayerReady[kNumPads] = {};
    TLInstance* mInstanceTable[kNumInstances] = {};
    f32 mControllerDestPos[3] = {};
    FETweenManager mTweenManager;
    Context mContext = CONTEXT_FE;

private:
    static ControllerPos Column(int side);
    s32 UpdateForFE(eFEINPUT_PAD* padresult);
    s32 UpdateForPause(eFEINPUT_PAD* padresult);
    void CheckControllers(int disabledSide);
    void ShowContinue();
    static bool Connected(int pad);
};
