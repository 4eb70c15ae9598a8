// Front-end helpers.
#include "global/src/fe/FENameHelpers.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFormat.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FEAudio.h"
#include "platform/os/OSDebugFile.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>
#include <iterator>

namespace {

// Turns ids and menu events into marker sounds, texture names and slide changes, and logs one line
// of memory figures per match. The highlight helpers share a pattern: switch the item's slide,
// look up the highlight child in the slide now active, switch that child to the same slide and
// tint it. One-shot flags let the next open of either highlight kind stay silent. The snapshot
// runs on a timer that ResetTimers must rearm before another line can be written by Update.
const char* const kCaptainSounds[] = {"sfx_accept_vessa",  "sfx_accept_brumm",   "sfx_accept_tandro",
                                      "sfx_accept_zibbo",  "sfx_accept_quella",  "sfx_accept_skelvin",
                                      "sfx_accept_gorrik", "sfx_accept_jorvel",  "sfx_accept_mystery"};
// Catches a missing or extra entry but not a wrong order: the team id is used directly as the
// index.
static_assert(std::size(kCaptainSounds) == NUM_TEAMS);
const char* const kSidekickSounds[] = {"sfx_accept_puffet", "sfx_accept_hobble", "sfx_accept_bolter",
                                       "sfx_accept_fessel"};
static_assert(std::size(kSidekickSounds) == NUM_SIDEKICKS);

bool s_singleNoSound = false;
bool s_doubleNoSound = false;

bool gTakenSnapshot = false;
float gTimeElapsed = 0.0f;

constexpr float kSnapshotAfter = 5.0f; // seconds
constexpr const char* kSnapshotFile = "gamesnapshot.txt";

// The short debug names of the stadiums.
const char* const kStadiumDebugNames[] = {"zibbo", "quella", "brumm", "gorrik", "jorvel", "super", "skarnhold"};
static_assert(std::size(kStadiumDebugNames) == MAX_STADIUMS);

zkColour HighliteColour()
{
    return zkColour{{MenuHighliteColour[0], MenuHighliteColour[1], MenuHighliteColour[2], MenuHighliteColour[3]}};
}

// Searches the slide it is given, so the component's slide must be switched before its active
// slide is passed in. A slide without that image is left as it is.
void ColourImage(TLSlide* slide, const char* name)
{
    if (TLInstance* image = FindComponent(slide, name))
        image->SetAssetColour(HighliteColour());
}

// Reports once per helper that an item lacks the child it highlights; the rest of the highlight is done.
void ReportMissingChild(bool& reported, const char* helper, const char* child)
{
    if (reported)
        return;
    reported = true;
    zkPrintf("Error: %s: a menu item has no \"%s\"\n", helper, child);
}

} // namespace

void FECharacterSound::PlayCaptainName(eTeamID team)
{
    if (team >= 0 && team < NUM_TEAMS)
        FEAudio::PlayAnimAudioEvent(kCaptainSounds[team], false);
}

void FECharacterSound::PlaySidekickName(eSidekickID sidekick)
{
    if (sidekick >= 0 && sidekick < NUM_SIDEKICKS)
        FEAudio::PlayAnimAudioEvent(kSidekickSounds[sidekick], false);
}

// For example, TYPE_CAPTAIN_OUTLINE with team 3 and side 1 gives "fe/loadingscreens/zibbo_r_bg".
// An id outside its table gives an empty word, so the name becomes "fe/loadingscreens/_l" for a
// plain left portrait.
void CaptainSidekickFilename::Build(Type type, char* buffer, u32 size, s32 id, int side)
{
    if (buffer == nullptr || size == 0)
        return;
    const char letter = side != 0 ? 'r' : 'l';
    const bool sidekick = type == TYPE_SIDEKICK || type == TYPE_SIDEKICK_OUTLINE;
    // The type decides which enum the id is read as; the same number 0 means "vessa" for a captain
    // and "puffet" for a sidekick.
    const char* word = sidekick ? GetSidekickName(static_cast<eSidekickID>(id)) : GetTeamName(static_cast<eTeamID>(id));
    const char* suffix = type == TYPE_CAPTAIN_OUTLINE || type == TYPE_SIDEKICK_OUTLINE ? "_bg"
                         : type == TYPE_CAPTAIN_FLASH                                   ? "_white"
                                                                                         : "";
    std::snprintf(buffer, size, "fe/loadingscreens/%s_%c%s", word, letter, suffix);
}

void ButtonComponent::SetState(TLComponentInstance* buttons, ButtonState state)
{
    // Indexed by ButtonState, so BS_B_ONLY, 2, shows "b". BS_INVALID is -1 and is turned away by
    // the range test below.
    static const char* const slides[] = {"a and b", "a", "b", "a b y"};
    if (buttons == nullptr || state < 0 || state >= static_cast<s32>(std::size(slides)))
        return;
    buttons->SetActiveSlide(slides[state]);
}

// The name is hashed in lower case, so its case does not matter. A null slide gives null, which
// lets callers pass GetActiveSlide() straight in. The result may be an instance of another type,
// so callers check GetType before casting it to a component.
TLInstance* FindComponent(TLSlide* slide, const char* name)
{
    return slide != nullptr && name != nullptr ? FindItemByHashID<TLInstance>(slide->pChildren, zkStringLowerHash(name))
                                               : nullptr;
}

namespace {

void SingleHighlight(TLComponentInstance* item, const char* slide)
{
    static bool reported = false;
    if (item == nullptr)
        return;
    item->SetActiveSlide(slide);
    // Applies the new slide with a zero time step before the child is looked up in it.
    item->Update(0.0f);
    TLInstance* high = FindComponent(item->GetActiveSlide(), "high");
    if (high == nullptr || high->GetType() != TLAT_COMPONENT) {
        ReportMissingChild(reported, "SingleHighlite", "high");
        return;
    }
    auto* component = static_cast<TLComponentInstance*>(high);
    component->SetActiveSlide(slide);
    component->Update(0.0f);
    ColourImage(component->GetActiveSlide(), "may_highlite");
}

// Returns the highlight child switched to `slide` but not yet updated, so that the caller can
// colour it first and then update child and item. When the child is missing the item is updated
// here instead, because the callers skip their own updates on null.
TLComponentInstance* DoubleHighlight(TLComponentInstance* item, const char* slide)
{
    static bool reported = false;
    if (item == nullptr)
        return nullptr;
    item->SetActiveSlide(slide);
    TLInstance* child = FindComponent(item->GetActiveSlide(), "highlite");
    if (child == nullptr || child->GetType() != TLAT_COMPONENT) {
        ReportMissingChild(reported, "DoubleHighlite", "highlite");
        item->Update(0.0f);
        return nullptr;
    }
    auto* highlite = static_cast<TLComponentInstance*>(child);
    highlite->m_bVisible = true;
    highlite->SetActiveSlide(slide);
    return highlite;
}

} // namespace

void SingleHighlite::OpenItem(TLComponentInstance* item)
{
    SingleHighlight(item, "in");
    // The sound does not depend on the item: it plays even when the item is null or lacks its
    // highlight child. The flag is cleared afterwards, so one TempDisableSound silences one open.
    if (!s_singleNoSound)
        FEAudio::PlayAnimAudioEvent("sfx_menu_highlight_open", false);
    s_singleNoSound = false;
}

void SingleHighlite::CloseItem(TLComponentInstance* item)
{
    SingleHighlight(item, "out");
}

void SingleHighlite::TempDisableSound()
{
    s_singleNoSound = true;
}

void DoubleHighlite::OpenItem(TLComponentInstance* item)
{
    if (TLComponentInstance* highlite = DoubleHighlight(item, "in")) {
        ColourImage(highlite->GetActiveSlide(), "may_highlite");
        ColourImage(highlite->GetActiveSlide(), "may_highlite2");
        // The child is updated before the item that contains it, after both tints are set. A
        // non-null result also means that the item is not null.
        highlite->Update(0.0f);
        item->Update(0.0f);
    }
    if (!s_doubleNoSound)
        FEAudio::PlayAnimAudioEvent("sfx_menu_highlight_open", false);
    s_doubleNoSound = false;
}

void DoubleHighlite::CloseItem(TLComponentInstance* item)
{
    if (TLComponentInstance* highlite = DoubleHighlight(item, "out")) {
        // Closing tints the component as a whole, where opening tints its two images. It neither
        // plays a sound nor uses up the silence flag.
        highlite->SetAssetColour(HighliteColour());
        highlite->Update(0.0f);
        item->Update(0.0f);
    }
}

void DoubleHighlite::TempDisableSound()
{
    s_doubleNoSound = true;
}

void EnableAutoPressed()
{
    if (g_pFEInput == nullptr)
        return;
    g_pFEInput->Reset();
    g_pFEInput->EnableAnalogToDPadMapping(FE_ALL_PADS, true);
    for (s32 action : {PAD_DPAD_DOWN, PAD_DPAD_UP, PAD_DPAD_LEFT, PAD_DPAD_RIGHT})
        g_pFEInput->SetAutoRepeatParams(FE_ALL_PADS, action, 0.5f, 0.1f);
}

void TakeGameMemSnapshot::ResetTimers()
{
    gTakenSnapshot = false;
    gTimeElapsed = 0.0f;
}

// Adds up frame times until 5 s have passed; at a steady 0.02 s a frame that takes about 250
// calls.
void TakeGameMemSnapshot::Update(float dt)
{
    zkCallTrace::Record("TakeGameMemSnapshot::Update", dt);
    gTimeElapsed += dt;
    if (gTakenSnapshot || gTimeElapsed < kSnapshotAfter)
        return;
    // Set before the write, so a write that gives up early is not tried again on the next frame;
    // ResetTimers rearms it.
    gTakenSnapshot = true;
    WriteToDisk();
}

void TakeGameMemSnapshot::WriteToDisk()
{
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr || info->GetCurrentGameInfo() == nullptr)
        return;
    // Opening for reading tests whether the file exists. The column names are written when it does
    // not, so later matches add their rows under a single heading.
    if (std::FILE* existing = std::fopen(kSnapshotFile, "r"))
        std::fclose(existing);
    else if (void* created = OSDebugFileOpen(kSnapshotFile, false, false)) {
        OSDebugFileWrite(created, "hcaptain,hsidekick,acaptain,asidekick,stadium,largestfree,freevm,largestfreevm\n");
        OSDebugFileClose(created);
    }
    void* file = OSDebugFileOpen(kSnapshotFile, false, true);
    if (file == nullptr)
        return;
    const BasicGameInfo* current = info->GetCurrentGameInfo();
    if (current == nullptr)
        return;
    const BasicGameInfo& game = *current;
    // Side 0 fills the two "h" columns and side 1 the two "a" columns, in the heading's order. An
    // unknown id writes an empty word but still its comma, which keeps the later columns in place.
    for (s32 side = 0; side < 2; ++side) {
        OSDebugFileWrite(file, GetTeamName(game.mTeamIndex[side]));
        OSDebugFileWrite(file, ",");
        OSDebugFileWrite(file, GetSidekickName(game.mSidekickIndex[side]));
        OSDebugFileWrite(file, ",");
    }
    const s32 stadium = game.mStadiumIndex;
    // A stadium outside the table leaves its column empty for the same reason.
    OSDebugFileWrite(file, stadium >= 0 && stadium < MAX_STADIUMS ? kStadiumDebugNames[stadium] : "");
    OSDebugFileWrite(file, ",");
    const Config::String pattern("{0},{1},{2}\n");
    OSDebugFileWrite(file, Format(pattern, zkLargestFreeBlock(), VirtualAllocator.TotalFreeMemory(),
                                  VirtualAllocator.LargestFreeBlock())
                               .c_str());
    OSDebugFileClose(file);
}
