// Score display.
#include "global/src/fe/overlay/HUDOverlay.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchOverlays.h"
#include "global/src/ai/PowerupTypes.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/WorldSFX.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/fe/overlay/OverlayText.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"

#include <algorithm>

// Keeps the in-match display current: captain icons, names, scores, clock and held power-ups. The
// scene has two slides, "IN" and "OUT", and nearly everything is bound and written on both, so
// either can be made active at any moment with the right contents. SceneCreated binds the parts,
// and Update then advances the icon loaders, the score count, the clock and the power-ups in turn.
// A new score goes through three steps: UpdateScore stores the target, DisplayNewScore starts the
// count, and UpdateScoreCount raises the shown number while "IN" is active.
const char* const HUD_SLIDE_IN_NAME = "IN";
const char* const HUD_SLIDE_OUT_NAME = "OUT";
const char* const LAYER_NAME = "Layer";

namespace {

constexpr const char* kPackage = "art/fe/hud.fen";
constexpr const char* kCaptainIcons = "art/fe/CaptainIconsUI.res";
const char* const kIconTextures[2] = {"fe/hud/captain_icon_left", "fe/hud/captain_icon_right"};
constexpr u32 kClockKey = zkStringLowerHashConst("clock");
constexpr u32 kClock2Key = 0xA1D5611Du; // "clock2"
static_assert(zkStringLowerHashConst("clock2") == kClock2Key);
constexpr zkColour kWarningColour = {{0xCC, 0x33, 0x33, 0xFF}};
constexpr f32 kWarningSeconds = 30.0f;
constexpr f32 kScoreStepSeconds = 0.5f;
constexpr u32 kMaxOvertimeSeconds = 59999; // the display stops at 999:59

const char* const LEFT_POWER_UP_IMAGE_NAMES[2] = {"left_powerup1", "left_powerup2"};
const char* const RIGHT_POWER_UP_IMAGE_NAMES[2] = {"right_powerup1", "right_powerup2"};
const char* const LEFT_FLARE_IMAGE_NAMES[2] = {"left_flare1", "left_flare2"};
const char* const RIGHT_FLARE_IMAGE_NAMES[2] = {"right_flare1", "right_flare2"};
const char* const LEFT_POWER_UP_TEXT_NAMES[2] = {"POWERUP NUMBER LEFT 1", "POWERUP NUMBER LEFT 2"};
const char* const RIGHT_POWER_UP_TEXT_NAMES[2] = {"POWERUP NUMBER RIGHT 1", "POWERUP NUMBER RIGHT 2"};
const char* const kScoreNames[2] = {"left_score", "right_score"};
const char* const kNameTexts[2] = {"LEFT NAME", "RIGHT NAME"};
// This order sets the slide index used by the arrays below: 0 is "IN" and 1 is "OUT".
const char* const kSlideNames[2] = {HUD_SLIDE_IN_NAME, HUD_SLIDE_OUT_NAME};

// These three tables are indexed by side first, then by slot.
const char* const* const kIconNames[2] = {LEFT_POWER_UP_IMAGE_NAMES, RIGHT_POWER_UP_IMAGE_NAMES};
const char* const* const kFlareNames[2] = {LEFT_FLARE_IMAGE_NAMES, RIGHT_FLARE_IMAGE_NAMES};
const char* const* const kBadgeNames[2] = {LEFT_POWER_UP_TEXT_NAMES, RIGHT_POWER_UP_TEXT_NAMES};

// Flare frames of a power-up newly arrived in slot 0 and slot 1.
constexpr int kFlareFrames[2] = {20, 30};

// One team has a separate picture for the right side; the others use the same one on both. An
// unlisted team gives an empty name, for which SetTeamIcons starts no load.
const char* CaptainIconName(eTeamID team, int side)
{
    switch (team) {
    case TEAM_VESSA: return "fe/captain_icons/captain_icons_vessa";
    case TEAM_BRUMM: return side == 0 ? "fe/captain_icons/captain_icons_brumm" : "fe/captain_icons/captain_icons_brumm_r";
    case TEAM_TANDRO: return "fe/captain_icons/captain_icons_tandro";
    case TEAM_ZIBBO: return "fe/captain_icons/captain_icons_zibbo";
    case TEAM_QUELLA: return "fe/captain_icons/captain_icons_quella";
    case TEAM_SKELVIN: return "fe/captain_icons/captain_icons_skelvin";
    case TEAM_GORRIK: return "fe/captain_icons/captain_icons_gorrik";
    case TEAM_JORVEL: return "fe/captain_icons/captain_icons_jorvel";
    case TEAM_MYSTERY: return "fe/captain_icons/captain_icons_super";
    default: return "";
    }
}

eTeamID TeamOf(int side)
{
    return GameInfoManager::Exists() ? GameInfoManager::Instance()->GetTeam(static_cast<short>(side)) : TEAM_INVALID;
}

bool InLessonMode()
{
    return GameInfoManager::Exists() && GameInfoManager::Instance()->mIsInVantors101Mode;
}

// Changes the library object the image refers to, not the instance. The type is tested first
// because the cast to FEImage is unchecked.
void SetLibraryTexture(TLImageInstance* image, FETextureResource* texture)
{
    FELibObject* lib = image != nullptr ? image->m_pLibRefObject : nullptr;
    if (lib != nullptr && lib->m_type == FEOT_IMAGE)
        static_cast<FEImage*>(lib)->m_pFeTextureResource = texture;
}

void PlayHudSound(eWorldSFX sound, f32 delay)
{
    Audio::gWorldSFX.Play(sound, 100.0f, delay, true, 100.0f);
}

} // namespace

HUDOverlay::HUDOverlay() : BaseOverlayHandler(POSITION_TOP, 0x2)
{
    // A flare count of -1 means no flare, a positive count is the frames left, and 0 means the
    // flare ends on the next DisplayPowerUps.
    for (auto& side : mNumFlareCycles)
        for (int& cycles : side)
            cycles = -1;
}

HUDOverlay::~HUDOverlay()
{
    for (AsyncImage* loader : mAsyncImage)
        delete loader;
}

void HUDOverlay::SceneCreated()
{
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    if (m_pFEPresentation == nullptr)
        return; // an empty scene: nothing to bind (the load was reported)
    for (int slide = 0; slide < 2; ++slide)
        m_pTextInstanceClock[slide] = layout.Find<TLTextInstance>(kSlideNames[slide], {LAYER_NAME, "clock"});
    // Read before UpdateClock can turn the clock red. This one colour is later given back to the
    // clocks of both slides.
    if (m_pTextInstanceClock[0] != nullptr)
        mOriginalClockColour = *m_pTextInstanceClock[0]->GetColour();

    for (int side = 0; side < 2; ++side) {
        TLComponentInstance* pop = layout.Find<TLComponentInstance>(HUD_SLIDE_IN_NAME, {LAYER_NAME, kScoreNames[side]});
        // The pop rests at its last frame until a score changes.
        if (TLSlide* slide = pop != nullptr ? pop->GetActiveSlide() : nullptr)
            pop->Update(slide->m_fStartTime + slide->m_fDuration);
        m_pScoreComponents[side] = pop;
        // On "IN" the score text lies inside the pop component; on "OUT" it sits directly on the
        // layer and has no pop.
        m_pTextInstanceScore[0][side] = pop != nullptr ? layout.FindIn<TLTextInstance>(pop, {kScoreNames[side]}) : nullptr;
        m_pTextInstanceScore[1][side] = layout.Find<TLTextInstance>(HUD_SLIDE_OUT_NAME, {LAYER_NAME, kScoreNames[side]});
    }
    for (int slide = 0; slide < 2; ++slide) {
        mSuddenDeath[slide] = layout.Find<TLComponentInstance>(kSlideNames[slide], {LAYER_NAME, "SUDDEN DEATH"});
        SetShown(mSuddenDeath[slide], false);
    }

    LoadHUDTextures();
    SetTeamIcons();

    for (int slide = 0; slide < 2; ++slide)
        for (int side = 0; side < 2; ++side)
            SetLocText(layout.Find<TLTextInstance>(kSlideNames[slide], {LAYER_NAME, kNameTexts[side]}),
                       GetLOCCharacterName(TeamOf(side), true, false));

    // Update also skips UpdateClock in this mode, so nothing writes to the clocks or shows the
    // sudden-death banners.
    if (InLessonMode())
        for (TLTextInstance* clock : m_pTextInstanceClock)
            SetShown(clock, false);

    m_pFEPresentation->SetActiveSlide(HUD_SLIDE_OUT_NAME);
    mIsHUDSlideIn = false;
    // Comes after the score texts are bound, since it writes the zeros into them.
    ResetScores();
}

void HUDOverlay::LoadHUDTextures()
{
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    // Each entry ties a template image on the "IN" slide to the member that keeps its texture. The
    // templates are hidden and serve only as a source of textures, which TextureOf later picks by
    // power-up kind.
    const struct {
        const char* mpName;
        FETextureResource* HUDOverlay::*mpMember;
    } templates[] = {{"aegis", &HUDOverlay::m_pAegis},           {"puck_green", &HUDOverlay::m_pPuckGreen},
                     {"puck_red", &HUDOverlay::m_pPuckRed},      {"slick", &HUDOverlay::m_pSlick},
                     {"tonic", &HUDOverlay::m_pTonic},           {"puck_blue", &HUDOverlay::m_pPuckBlue},
                     {"puck_spike", &HUDOverlay::m_pPuckSpike},  {"fusebug", &HUDOverlay::m_pFusebug},
                     {"snapjaw", &HUDOverlay::m_pSnapjaw}};
    for (const auto& t : templates) {
        TLImageInstance* image = layout.Find<TLImageInstance>(HUD_SLIDE_IN_NAME, {LAYER_NAME, t.mpName});
        SetShown(image, false);
        // A missing template leaves a null texture, and DisplayPowerUps then treats that kind of
        // power-up like an empty slot.
        this->*t.mpMember = image != nullptr ? image->m_pTextureResource : nullptr;
    }
    for (int slot = 0; slot < 2; ++slot) {
        for (int side = 0; side < 2; ++side) {
            // On "IN" each icon and flare sits in a component of its own name.
            auto inner = [&](const char* name) {
                auto* c = layout.Find<TLComponentInstance>(HUD_SLIDE_IN_NAME, {LAYER_NAME, name});
                return c != nullptr ? layout.FindIn<TLImageInstance>(c, {name}) : nullptr;
            };
            m_pImagePowerUps[0][side][slot] = inner(kIconNames[side][slot]);
            m_pImageFlares[0][side][slot] = inner(kFlareNames[side][slot]);
            SetShown(m_pImageFlares[0][side][slot], false);
            m_pPowerupTextComponents[0][side][slot] =
                layout.Find<TLComponentInstance>(HUD_SLIDE_IN_NAME, {LAYER_NAME, kBadgeNames[side][slot]});
        }
        for (int side = 0; side < 2; ++side) {
            // On "OUT" the icons and flares are plain images on the layer, so no component has to
            // be searched first.
            m_pImagePowerUps[1][side][slot] =
                layout.Find<TLImageInstance>(HUD_SLIDE_OUT_NAME, {LAYER_NAME, kIconNames[side][slot]});
            m_pImageFlares[1][side][slot] =
                layout.Find<TLImageInstance>(HUD_SLIDE_OUT_NAME, {LAYER_NAME, kFlareNames[side][slot]});
            SetShown(m_pImageFlares[1][side][slot], false);
            m_pPowerupTextComponents[1][side][slot] =
                layout.Find<TLComponentInstance>(HUD_SLIDE_OUT_NAME, {LAYER_NAME, kBadgeNames[side][slot]});
        }
    }
}

void HUDOverlay::SetTeamIcons()
{
    const OverlayLayout layout(kPackage, m_pFEPresentation);
    const char* const components[2] = {"CAPTAIN SYMBOL L", "CAPTAIN SYMBOL R"};
    // The images bear these names whatever the teams: the loaders replace their texture.
    const char* const images[2] = {"CAPTAIN_ICONS_ZIBBO", "CAPTAIN_ICONS_BRUMM_r"};
    // Both loaders are made before either load is queued. The destructor deletes them.
    for (int side = 0; side < 2; ++side) {
        auto* symbol = layout.Find<TLComponentInstance>(HUD_SLIDE_IN_NAME, {LAYER_NAME, components[side]});
        TLImageInstance* image = symbol != nullptr ? layout.FindIn<TLImageInstance>(symbol, {images[side]}) : nullptr;
        // Named textures: a loader without one draws its name from the shared random seed, which would shift
        // the match's random sequence whenever the display is made.
        mAsyncImage[side] = new AsyncImage(kCaptainIcons, kIconTextures[side]);
        mAsyncImage[side]->mImageInstance = image;
    }
    for (int side = 0; side < 2; ++side) {
        const char* name = CaptainIconName(TeamOf(side), side);
        // Without an icon name or an image to fill, nothing is queued and the symbol is left as it
        // is.
        if (name[0] != '\0' && mAsyncImage[side]->mImageInstance != nullptr)
            mAsyncImage[side]->QueueLoad(name, true);
    }
}

void HUDOverlay::SetSlideIn()
{
    if (m_pFEPresentation != nullptr)
        m_pFEPresentation->SetActiveSlide(HUD_SLIDE_IN_NAME);
    // Must agree with the active slide: UpdateScoreCount counts, and DisplayPowerUps posts its
    // event, only while this is set.
    mIsHUDSlideIn = true;
}

void HUDOverlay::SetSlideOut()
{
    if (m_pFEPresentation != nullptr)
        m_pFEPresentation->SetActiveSlide(HUD_SLIDE_OUT_NAME);
    mIsHUDSlideIn = false;
}

// Stores the target only. The number on screen does not move until DisplayNewScore starts the
// count, so the two calls belong in this order.
void HUDOverlay::UpdateScore()
{
    for (int side = 0; side < 2; ++side)
        if (g_pTeams[side] != nullptr)
            mNewScore[side] = g_pTeams[side]->m_nScore;
}

void HUDOverlay::DisplayNewScore()
{
    for (int side = 0; side < 2; ++side) {
        if (mNewScore[side] != mScore[side]) {
            // The delay doubles as the mark of a pending step: UpdateScoreCount passes over a side
            // whose delay is not above zero.
            mScoreUpdateDelay[side] = kScoreStepSeconds;
            mStartScoreAnimation = true;
        }
    }
}

void HUDOverlay::ResetScores()
{
    for (int side = 0; side < 2; ++side) {
        // With shown and target scores equal, DisplayNewScore finds nothing to count.
        mScore[side] = mNewScore[side] = 0;
        ShowScore(side);
    }
    mStartScoreAnimation = false;
}

void HUDOverlay::ShowScore(int side)
{
    CopyText(mScoreBuffer[side], 32, NumberText(mScore[side]));
    // Both slides show the same per-side buffer, so the score reads the same whichever is active.
    for (int slide = 0; slide < 2; ++slide)
        SetText(m_pTextInstanceScore[slide][side], mScoreBuffer[side]);
}

// A static entry point that InstallMatchOverlays hands to the match code. It looks up the loaded
// display at each call, so with none loaded it does no more than record the call.
void HUDOverlay::SwapPowerUps(int side)
{
    zkCallTrace::Record("HUDOverlay::SwapPowerUps", static_cast<float>(side));
    if (auto* hud = dynamic_cast<HUDOverlay*>(OverlayManager::FindLoadedHandler(OVERLAY_HUD)))
        hud->OnSwapPowerUps(side);
}

void HUDOverlay::InstallMatchOverlays()
{
    g_matchOverlays.SwapPowerUps = SwapPowerUps;
}

void HUDOverlay::OnSwapPowerUps(int side)
{
    if (side < 0 || side > 1)
        return;
    // The flare follows its power-up to the other slot: counts of 12 and -1 become -1 and 12, and
    // the rest of the flare plays there.
    std::swap(mNumFlareCycles[side][0], mNumFlareCycles[side][1]);
    for (int slot = 0; slot < 2; ++slot) {
        const bool flaring = mNumFlareCycles[side][slot] != -1;
        for (int slide = 0; slide < 2; ++slide) {
            SetShown(m_pImageFlares[slide][side][slot], flaring);
            // An empty slot may get its icon shown here; DisplayPowerUps hides it again on its
            // next pass.
            SetShown(m_pImagePowerUps[slide][side][slot], !flaring);
        }
    }
}

void HUDOverlay::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    for (AsyncImage* loader : mAsyncImage)
        if (loader != nullptr)
            loader->Update(true);
    UpdateScoreCount(dt);
    if (!InLessonMode())
        UpdateClock();
    DisplayPowerUps();
}

// Raises the shown score one at a time. From 1 to 3: the pop restarts, 0.5 s later the score
// becomes 2, a new step is set up, the pop has to finish before it restarts, and 0.5 s later the
// score becomes 3 and the delay stays at zero.
void HUDOverlay::UpdateScoreCount(f32 dt)
{
    const TLSlide* active = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    for (int side = 0; side < 2; ++side) {
        // Nothing counts until the active slide's time has reached 1, so a change is held back
        // while "IN" has only just begun to play.
        if (!mIsHUDSlideIn || mScoreUpdateDelay[side] <= 0.0f || active == nullptr || active->m_fCurrentTime < 1.0f)
            continue;
        // Only the first side with a step pending is served this frame.
        if (mStartScoreAnimation) {
            TLComponentInstance* pop = m_pScoreComponents[side];
            // A pop still playing is left to finish, and the step waits for it. At rest it already
            // stands at its end, so the first step starts at once. A missing pop does not block
            // the count.
            if (pop == nullptr || ComponentAtEnd(pop)) {
                if (pop != nullptr) {
                    pop->SetActiveSlide("Slide1");
                    pop->Update(0.0f);
                }
                mStartScoreAnimation = false;
            }
            return;
        }
        mScoreUpdateDelay[side] -= dt;
        if (mScoreUpdateDelay[side] <= 0.0f) {
            mScoreUpdateDelay[side] = 0.0f;
            ++mScore[side];
            if (mScore[side] < mNewScore[side]) {
                mScoreUpdateDelay[side] = kScoreStepSeconds;
                mStartScoreAnimation = true;
            }
            ShowScore(side);
        }
        // Ends the pass after one side, so when both sides have steps pending the second waits for
        // the first.
        return;
    }
}

void HUDOverlay::UpdateClock()
{
    const bool overtime = StatsTracker::Exists() && StatsTracker::Instance()->mIsOvertime;
    const f32 elapsed = g_pGame != nullptr && g_pGame->m_pGameClock != nullptr ? g_pGame->GetGameTime() : 0.0f;
    const f32 duration = g_pGame != nullptr && g_pGame->m_pGameTweaks != nullptr ? g_pGame->m_pGameTweaks->fGameDuration
                                                                                  : 0.0f;
    // Falls below zero once the match runs past its length, so it is clamped before the unsigned
    // conversion below.
    const f32 remaining = duration - elapsed;
    const u32 wholeRemaining = remaining > 0.0f ? zkFloatToInt<u32>(remaining) : 0;
    // The clock counts down in normal time and up in overtime: with a duration of 300, an elapsed
    // time of 375 in overtime gives 75, shown as minute 1 and second 15.
    const u32 total = overtime ? std::min(zkFloatToInt<u32>(std::max(elapsed - duration, 0.0f)), kMaxOvertimeSeconds)
                               : wholeRemaining;
    const u32 minutes = total / 60;
    const u32 seconds = total % 60;

    // The flag limits the recolouring to one pass until a new match restores the original colour.
    if ((remaining <= kWarningSeconds || overtime) && !mClockColourChanged) {
        for (TLTextInstance* clock : m_pTextInstanceClock)
            if (clock != nullptr)
                clock->SetAssetColour(kWarningColour);
        mClockColourChanged = true;
    }
    const bool showTenths = minutes == 0 && remaining < kWarningSeconds && !overtime;
    u32 tenths = 0;
    // With 12.42 s left, seconds is 12 and the rest gives 4 tenths. The limits keep the result a
    // single digit from 0 to 9, also when the remaining time is negative.
    if (showTenths)
        tenths = std::min(zkFloatToInt<u32>(std::max(10.0f * (remaining - static_cast<f32>(seconds)), 0.0f)), 9u);
    // A clock back at the full length is a new match.
    if (!overtime && static_cast<f32>(total) == duration && mClockColourChanged) {
        for (TLTextInstance* clock : m_pTextInstanceClock)
            if (clock != nullptr)
                clock->SetAssetColour(mOriginalClockColour);
        mClockColourChanged = false;
    }
    // Done before the early return below, so the banners follow overtime even in a frame where the
    // digits do not change.
    for (TLComponentInstance* banner : mSuddenDeath)
        SetShown(banner, overtime);

    // Everything below runs only when a shown digit has changed, so a sound is not repeated while
    // the clock reads the same.
    if (seconds == mSeconds && minutes == mMinutes && tenths == mTenths)
        return;
    // Compares with the previous reading, so it must run before the members are overwritten. It
    // sounds when the clock leaves a whole second, as from 4.0 to 3.9; the last time is on leaving
    // 1.0, as a previous reading of zero seconds is excluded.
    if (wholeRemaining < 5 && !overtime && seconds != mSeconds && mTenths == 0 && mSeconds != 0)
        PlayHudSound(WORLDSFX_HUD_CLOCK_COUNT, -1.0f);
    mSeconds = seconds;
    mMinutes = minutes;
    // The end of normal time is the step from 0.1 to 0.0. mTenths still holds the old digit here,
    // which is why it is stored after this test. With level scores there is no whistle.
    if (wholeRemaining == 0 && mTenths == 1 && tenths == 0 && !overtime && g_pTeams[0] != nullptr &&
        g_pTeams[0]->GetOtherTeam() != nullptr && g_pTeams[0]->m_nScore != g_pTeams[0]->GetOtherTeam()->m_nScore) {
        PlayHudSound(WORLDSFX_HUD_WHISTLE_PLAY_START, -1.0f);
        PlayHudSound(WORLDSFX_HUD_WHISTLE_PLAY_START, 0.5f);
        PlayHudSound(WORLDSFX_HUD_WHISTLE_PLAY_STOP, 1.0f);
    }
    mTenths = tenths;

    // Under 30 s the clock switches to a format of seconds and tenths; otherwise, and throughout
    // overtime, it shows minutes and seconds.
    if (mMinutes == 0 && remaining < kWarningSeconds && !overtime)
        LocFormat(mClockBuffer, 32, kClock2Key, {NumberText(static_cast<int>(mSeconds)), NumberText(static_cast<int>(mTenths))});
    else
        LocFormat(mClockBuffer, 32, kClockKey,
                  {NumberText(static_cast<int>(mMinutes)), NumberText(static_cast<int>(mSeconds), true)});
    for (TLTextInstance* clock : m_pTextInstanceClock)
        SetText(clock, mClockBuffer);
}

// A null result covers both an unlisted kind and a template that was not found; DisplayPowerUps
// takes it as nothing to show.
FETextureResource* HUDOverlay::TextureOf(int kind) const
{
    switch (kind) {
    case POWERUP_GREEN_PUCK: return m_pPuckGreen;
    case POWERUP_RED_PUCK: return m_pPuckRed;
    case POWERUP_BARBO_PUCK: return m_pPuckSpike;
    case POWERUP_FREEZE_PUCK: return m_pPuckBlue;
    case POWERUP_SLICK: return m_pSlick;
    case POWERUP_FUSEBUG: return m_pFusebug;
    case POWERUP_SNAPJAW: return m_pSnapjaw;
    case POWERUP_TONIC: return m_pTonic;
    case POWERUP_AEGIS: return m_pAegis;
    default: return nullptr;
    }
}

// Reads both slots of both teams afresh each frame and runs the flare of a new arrival. In slot 0
// the first frame sets the count to 20, the next 20 frames bring it to 0, and the one after ends
// the flare and shows the icon. The length is therefore in frames, not seconds.
void HUDOverlay::DisplayPowerUps()
{
    for (int side = 0; side < 2; ++side) {
        cTeam* team = g_pTeams[side];
        if (team == nullptr)
            continue;
        for (int slot = 0; slot < 2; ++slot) {
            const PowerUpTeamType record = team->GetPowerUpByIndex(slot);
            FETextureResource* texture = TextureOf(record.eType);
            // A reference, so the changes below go straight into the stored count.
            int& flare = mNumFlareCycles[side][slot];
            auto both = [&](TLImageInstance* const (&images)[2][2][2], bool shown) {
                for (int slide = 0; slide < 2; ++slide)
                    SetShown(images[slide][side][slot], shown);
            };
            if (texture == nullptr) {
                both(m_pImagePowerUps, false);
                // A power-up that is gone before its flare ends takes the flare with it; otherwise
                // the old count would run on for the next one in this slot.
                if (flare >= 0) {
                    flare = -1;
                    both(m_pImageFlares, false);
                }
                SetBadge(side, slot, "1");
            } else if (record.bIsNew && flare == -1) {
                both(m_pImageFlares, true);
                flare = kFlareFrames[slot];
            } else if (flare == 0) {
                both(m_pImagePowerUps, true);
                both(m_pImageFlares, false);
                // Must be cleared along with the count: a record still marked new with a count of
                // -1 would start the flare again in the next frame.
                team->SetIsPowerUpNew(slot, false);
                flare = -1;
                if (mIsHUDSlideIn)
                    PostGameEvent(GE_POWERUP_DISPLAY_SHOWN);
            } else if (flare > 0) {
                --flare;
            }
            for (int slide = 0; slide < 2; ++slide)
                SetLibraryTexture(m_pImagePowerUps[slide][side][slot], texture);
            // Not reached while a flare runs, so the icon of a newly filled slot stays hidden
            // until its flare has ended.
            if (flare == -1 && texture != nullptr)
                both(m_pImagePowerUps, true);
            if (texture == nullptr)
                continue;
            // Stays null for a count such as 2 or 4 with no flare running, and the badge then
            // keeps the slide it has. During a flare the badge is "1" whatever the count.
            const char* badge = nullptr;
            if (flare != -1 || record.nnumOfPowerups <= 1)
                badge = "1";
            else if (record.nnumOfPowerups == 3)
                badge = "X3";
            else if (record.nnumOfPowerups == 5)
                badge = "X5";
            if (badge != nullptr)
                SetBadge(side, slot, badge);
        }
    }
}

void HUDOverlay::SetBadge(int side, int slot, const char* badge)
{
    // Only a change of badge slide restarts the badge's clock.
    const u32 hash = zkStringLowerHash(badge);
    for (int slide = 0; slide < 2; ++slide) {
        TLComponentInstance* c = m_pPowerupTextComponents[slide][side][slot];
        // DisplayPowerUps asks for a badge frame after frame, mostly the one already showing;
        // without this comparison its slide would be set anew each time. A component with no
        // active slide gets one in any case.
        const TLSlide* now = c != nullptr ? c->GetActiveSlide() : nullptr;
        if (c != nullptr && (now == nullptr || now->m_hashID != hash))
            c->SetActiveSlide(hash);
    }
}
