// Two small overlays: the demo banner over an attract-mode match, and the winner screen (the final score with the
// winner's first, the winner's name and the winning captain's action picture in three layers). After its entry
// and a 1 s input delay, A plays the winner screen's exit, at whose end the match summary replaces it. The end of a
// cup's final pushes it in place of the summary.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "global/src/db/GameIDs.h"
#include "global/src/fe/overlay/BaseOverlayHandler.h"

class AsyncImage;

// The action pictures by team (picture, outline, white); the mystery team uses Zibbo's.
extern const char* const WINNER_TEXTURES[9][3];
extern const char* const WINNER_HANDLER_LAYER_NAME; // "Layer"

// A plain layout over the demo match; it only advances its layout.
class DemoOverlay : public BaseOverlayHandler {
public:
    DemoOverlay() : BaseOverlayHandler(POSITION_TOP, 0xFFFFFFFFu) {}
};

class WinnerOverlay : public BaseOverlayHandler {
public:
    WinnerOverlay() : BaseOverlayHandler(POSITION_ALL, 0xFFFFFFFFu) {}
    ~WinnerOverlay() override;

    void SceneCreated() override;
    void Update(f32 dt) override;

    char16_t mScoresBuffer[32] = {};
    char16_t mWinnerBuffer[32] = {};
    f32 mInputDelay = 1.0f; // seconds of updates before A is accepted
    bool mDoingOutTransition = false;
    AsyncImage* mWinnerActionWhite = nullptr; // owned
    AsyncImage* mWinnerAction = nullptr;
    AsyncImage* mWinnerActionOutline = nullptr;
    eTeamID mWinningTeam = TEAM_INVALID;

private:
    bool mbSummaryPushed = false; // the summary replaces this overlay at the next scene update
    // Points the three loaders at the images of the active slide and queues the winner's pictures.
    void QueuePictures();
};
