// What the match asks of the cameras, which watch the match and so cannot be linked from it: the shake, the turn
// of the controller directions, the up vector, and the cameras the match puts on the stack for a goal and for a
// captain's shoot-to-score. The camera stack installs its entries at start-up (InstallCameraMatchView). Until then
// the match sees the view at rest: no shake and no camera on the stack (each such call recorded on zkCallTrace),
// the controller directions unturned and the world's up vector (these two are asked every step and not recorded).
#pragma once

#include "engine/global/src/math/math.h"

// The cameras the match holds while they are on the stack; only the camera stack looks into them.
class cAnimCamera;
class MatrixEffectCam;

struct MatchView {
    // Shakes the active camera through its shake filter, when it has one.
    void (*FireCameraRumble)(float x, float y);
    // The view's yaw: the controller directions follow it (0 with the view unturned).
    u16 (*JoystickRemap)();
    // The view's current up vector (the villain tilts it).
    zkVector3 (*UpVector)();
    // The active camera's position; false, with nothing written, when the stack is empty.
    bool (*GetActiveCameraPosition)(zkVector3* pOut);
    // Whether the active camera is a spinning one (the goal camera or a super shot's orbit).
    bool (*IsSpinningCameraOnTop)();

    // A goal: the camera spinning round the ball, eased in over a second, the way the scoring side (0 home, 1
    // away) decides; nothing when a spinning camera is showing already.
    void (*PushGoalCamera)(int scorer, const zkVector3& ball);
    // The kick-off reset: every spinning camera off the stack and deleted.
    void (*RemoveSpinningCameras)();
    // Holds the gameplay camera on its neutral, near view (the kick-off), or lets it follow play again.
    void (*HoldGameplayCameraNear)(bool hold);

    // A captain's cut-in: the captain's own shoot-to-score camera animation ("<captain>_ShootToScoreCamera", else
    // the common one), played once in simulated time at `stage`, facing along `facing`; mirrored on the side of the
    // field below x = 0. The match owns the camera until RemoveCaptainCamera.
    cAnimCamera* (*PushCaptainCamera)(const char* captain, const zkVector3& stage, u16 facing);
    // A super shot's slow orbit over `seconds`: from `from` round the ball, looking on to the net, turning the
    // other way when the cut-in camera was mirrored; `finished` is called when the orbit ends. The match owns the
    // camera until RemoveShootToScoreCamera.
    MatrixEffectCam* (*PushShootToScoreCamera)(const cAnimCamera* cutIn, const zkVector3& from, const zkVector3& ball,
                                               const zkVector3& net, float seconds,
                                               void (*finished)(MatrixEffectCam*));
    // Take that camera off the stack and delete it (nothing for null).
    void (*RemoveCaptainCamera)(cAnimCamera* camera);
    void (*RemoveShootToScoreCamera)(MatrixEffectCam* camera);
};

// The installed entries; the camera stack replaces them.
extern MatchView g_matchView;

// Puts every entry back to its default (start-up of tests).
void ResetMatchView();
