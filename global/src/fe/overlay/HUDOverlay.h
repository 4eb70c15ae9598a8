// The score display over a running match: captains' names and icons, the two scores counted up with a pop, the
// match clock (tenths in the last 30 s, red near the end, counting up in golden-goal overtime with the "SUDDEN
// DEATH" banner) and each team's two power-up slots with their flare and count badge. The layout's slides "IN"
// and "OUT" each hold a full copy of every element; both copies are kept up to date.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/platmath/platvmath.h"
#include "global/src/fe/overlay/BaseOverlayHandler.h"

class AsyncImage;
struct FETextureResource;
struct TLComponentInstance;
struct TLImageInstance;
struct TLTextInstance;

extern const char* const HUD_SLIDE_IN_NAME;  // "IN"
extern const char* const HUD_SLIDE_OUT_NAME; // "OUT"
extern const char* const LAYER_NAME;         // "Layer"

class HUDOverlay : public BaseOverlayHandler {
public:
    HUDOverlay();
    ~HUDOverlay() override;

    void SceneCreated() override;
    void Update(f32 dt) override;

    // The "IN" / "OUT" slide becomes active (its clock restarts). Called by the overlay stack.
    void SetSlideIn();
    void SetSlideOut();
    // The teams' goal counts become the scores to count up to (on a goal).
    void UpdateScore();
    // Starts the count-up of each side whose target differs from the score shown (at the kick-off reset).
    void DisplayNewScore();
    // Both scores 0 and shown as "0"; pending delays are kept (at the end of the match).
    void ResetScores();
    // A team swapped its two slots: their flares follow, the textures on the next Update.
    void OnSwapPowerUps(int side);

    // The seam the team code calls (it cannot reach the overlay stack): recorded on the call trace and passed
    // on to the live score display, if there is one.
    static void SwapPowerUps(int side);
    // Installs SwapPowerUps as the match's overlay entry (start-up).
    static void InstallMatchOverlays();

    TLImageInstance* m_pImagePowerUps[2][2][2] = {}; // [slide][side][slot]
    TLImageInstance* m_pImageFlares[2][2][2] = {};
    TLComponentInstance* mSuddenDeath[2] = {};
    TLComponentInstance* m_pPowerupTextComponents[2][2][2] = {};
    int mNumFlareCycles[2][2];                        // [side][slot]: frames of flare left; -1 none
    FETextureResource* m_pAegis = nullptr;            // template textures, not owned
    FETextureResource* m_pPuckGreen = nullptr;
    FETextureResource* m_pPuckRed = nullptr;
    FETextureResource* m_pSlick = nullptr;
    FETextureResource* m_pTonic = nullptr;
    FETextureResource* m_pPuckBlue = nullptr;
    FETextureResource* m_pFusebug = nullptr;
    FETextureResource* m_pPuckSpike = nullptr;
    FETextureResource* m_pSnapjaw = nullptr;
    u32 mSeconds = 0xFFFFFFFFu; // the clock digits last written (first Update always writes)
    u32 mMinutes = 0;
    u32 mTenths = 0;
    TLTextInstance* m_pTextInstanceClock[2] = {};
    char16_t mClockBuffer[32] = {};
    bool mClockColourChanged = false;
    bool mIsHUDSlideIn = false;
    bool mStartScoreAnimation = false;
    zkColour mOriginalClockColour = {{255, 255, 255, 255}};
    int mScore[2] = {};
    int mNewScore[2] = {};
    char16_t mScoreBuffer[2][32] = {};
    TLTextInstance* m_pTextInstanceScore[2][2] = {}; // [slide][side]
    AsyncImage* mAsyncImage[2] = {};                 // captain icons, owned
    f32 mScoreUpdateDelay[2] = {};                   // seconds to the next count-up step; 0 none

private:
    TLComponentInstance* m_pScoreComponents[2] = {}; // the "IN" score pops, bound once

    void LoadHUDTextures();
    void SetTeamIcons();
    void DisplayPowerUps();
    void SetBadge(int side, int slot, const char* badge);
    void UpdateScoreCount(f32 dt);
    void UpdateClock();
    void ShowScore(int side);
    FETextureResource* TextureOf(int kind) const;
};
