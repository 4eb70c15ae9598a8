// A lesson's situation played by the game (see LessonPlay.h).
#include "tools/stadiumview/LessonPlay.h"

#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/gx/gxHost.h"
#include "platform/snd/sndHost.h"
#include "platform/vi/VI.h"
#include "tools/files/RunApart.h"

#include <algorithm>
#include <cmath>

namespace {

// A moment seen in a game event, or in a fielder's action.
struct Moment {
    const char* mpName;
    u32 mEvent;  // kNumGameEvents: none
    s32 mAction; // NUM_FIELDER_ACTIONS: none
};

// Each row sets either an event or an action and leaves the other at its "none" value, which tells
// FindInChild whether to listen or to poll. "shot" and "captain_shot" share GE_SHOT;
// Watch::mbCaptain tells them apart.
constexpr Moment kMoments[] = {
    {"turbo", kNumGameEvents, ACTION_RUNNING_WB_TURBO},
    {"pass", GE_PASS, NUM_FIELDER_ACTIONS},
    {"received", GE_BALL_RECEIVED, NUM_FIELDER_ACTIONS},
    {"shot", GE_SHOT, NUM_FIELDER_ACTIONS},
    {"hit", GE_ATTACK_STARTED, NUM_FIELDER_ACTIONS},
    {"slide", kNumGameEvents, ACTION_SLIDE_ATTACK},
    {"deke", kNumGameEvents, ACTION_DEKE},
    {"steal", GE_BALL_STOLEN, NUM_FIELDER_ACTIONS},
    {"award", GE_POWERUP_AWARD, NUM_FIELDER_ACTIONS},
    {"powerup", GE_POWERUP_USED, NUM_FIELDER_ACTIONS},
    {"captain_shot", GE_SHOT, NUM_FIELDER_ACTIONS},
};

// The result points into the constant table and is null for an unknown name. FindInChild uses it
// unchecked, so FindLessonMoment tests the name first.
const Moment* MomentNamed(const std::string& name)
{
    for (const Moment& m : kMoments)
        if (name == m.mpName)
            return &m;
    return nullptr;
}

bool InPlay()
{
    return g_pGame != nullptr && g_pGame->m_eGameState == cGame::GS_GAMEPLAY;
}

// What the event handler looks for, and whether it has been seen in the frame being played.
struct Watch {
    // Must be set before WatchEvent is registered, since the handler reads through it at once.
    const Moment* mpMoment = nullptr;
    bool mbCaptain = false;
    bool mbSeen = false;
} s_watch;

// Runs during MainPass. Events with another id, or outside gameplay, are passed over; a match only
// sets mbSeen, which FindInChild reads once the pass is over.
void WatchEvent(Event* event, void*)
{
    if (event->m_uEventID != s_watch.mpMoment->mEvent || !InPlay())
        return;
    // A captain's shot counts only when the shooter is the captain of his own team; missing data
    // or a missing shooter or team is taken as no match.
    if (s_watch.mbCaptain) {
        const ShotAtGoalData* d = GetGameEventData<ShotAtGoalData>(event);
        if (d == nullptr || d->pShooter == nullptr || d->pShooter->m_pTeam == nullptr ||
            d->pShooter->m_pTeam->GetCaptain() != d->pShooter)
            return;
    }
    s_watch.mbSeen = true;
}

// Looks at the fielders' present state, for moments that have no event in the table. Slots 0 to 3
// of each team are searched, and absent teams and fielders are skipped.
bool FielderActing(s32 action)
{
    for (cTeam* team : g_pTeams)
        for (int i = 0; team != nullptr && i < 4; ++i)
            if (const cFielder* f = team->GetFielder(i); f != nullptr && f->m_eActionState == action)
                return true;
    return false;
}

// The sound being taken, and how many pairs it still wants.
LessonSound* s_pSound = nullptr;

void TakeMix(const f32* pFrames, u32 frames, u32 channels)
{
    if (s_pSound == nullptr || channels == 0)
        return;
    // Clamping comes before scaling, so a loud peak of 1.5 becomes 32767 instead of overflowing 16
    // bits; 0.5 becomes 16384.
    const auto pcm = [](f32 v) { return static_cast<s16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
    // mPcm counts single values, two to a pair: 32000 pairs, one second, are full at 64000 values.
    // What is left of the mixer's block is then dropped.
    for (u32 i = 0; i < frames && s_pSound->mPcm.size() < size_t(s_pSound->mPairs) * 2; ++i) {
        // Mono is heard on both sides; of more channels, the front left and right.
        const f32* pFrame = pFrames + size_t(i) * channels;
        s_pSound->mPcm.push_back(pcm(pFrame[0]));
        s_pSound->mPcm.push_back(pcm(pFrame[channels > 1 ? 1 : 0]));
    }
}

// No sound wanted counts as whole, so PlayLessonFrames can then stop at its last picture.
bool SoundWhole(const LessonSound* pSound)
{
    return pSound == nullptr || pSound->mPcm.size() >= size_t(pSound->mPairs) * 2;
}

// The game started on the match of `play` (its memory card in `cardDir`), drawn or not, its sound on the mixer.
void StartMatch(const LessonPlay& play, bool draw, const char* cardDir)
{
    static_assert(SND_MIX_RATE == 32000, "a movie's sound is 32 kHz");
    sndHostDesc mixer;
    mixer.mOutput = sndHostOutput::Mixer;
    sndHostStartup(mixer); // a "Warning: " line and the recorder where OpenAL Soft cannot start
    VISetHeadless(true);
    CARDSetSlotDir(0, cardDir);
    SetStartupOverrides({{"seed", std::to_string(play.mSeed)},
                         {"skipfe", "true"},
                         {"stadium", play.mStadium},
                         {"no_presentation", "true"},
                         {"DisableComListener", "true"},
                         {"swapmode", "simple"}, // the frame's picture is in the shown buffer after its pass
                         {"draw", draw ? "true" : "false"}});
    // Starts the game only after the mixer, card folder and overrides are in place. The search and
    // the drawn play both come through here and differ only in "draw" and the card folder passed,
    // so a frame number found by one can be used in the other.
    MainStart();
}

struct Found {
    // 0 means that the moment was not reached, as frames count from 1.
    u32 mFrame = 0;
    // Tells a game that failed to start from a search that ran out of frames.
    bool mbStarted = false;
};

// Runs in a child process, so the started game and the changes to s_watch never reach the caller's
// process.
Found FindInChild(const LessonPlay& play, u32 limit, const char* cardDir)
{
    Found found;
    StartMatch(play, false, cardDir);
    if (g_pEventManager == nullptr)
        return found;
    found.mbStarted = true;
    s_watch.mpMoment = MomentNamed(play.mMoment);
    s_watch.mbCaptain = play.mMoment == "captain_shot";
    if (s_watch.mpMoment->mEvent != kNumGameEvents)
        g_pEventManager->AddEventHandler(WatchEvent, nullptr, 0xFFFFFFFFu);
    // One MainPass is one frame, and the check follows it: a moment seen during the first pass
    // gives 1.
    for (u32 frame = 1; frame <= limit; ++frame) {
        MainPass();
        if (s_watch.mbSeen || (s_watch.mpMoment->mAction != NUM_FIELDER_ACTIONS && InPlay() &&
                               FielderActing(s_watch.mpMoment->mAction))) {
            found.mFrame = frame;
            break;
        }
    }
    return found;
}

} // namespace

bool IsLessonMoment(const std::string& name)
{
    return MomentNamed(name) != nullptr;
}

u32 FindLessonMoment(const LessonPlay& play, u32 limit, std::string* pError)
{
    if (!IsLessonMoment(play.mMoment)) {
        *pError = "\"" + play.mMoment + "\" is not a moment of play";
        return 0;
    }
    Found found;
    if (!RunApart([&] { return FindInChild(play, limit, play.mCardDir.c_str()); }, &found) || !found.mbStarted) {
        *pError = "the game did not start";
        return 0;
    }
    if (found.mFrame == 0)
        *pError = "no " + play.mMoment + " in the first " + std::to_string(limit) + " frames of seed " +
                  std::to_string(play.mSeed) + " at " + play.mStadium;
    // This is the moment's own frame; mFramesBefore is not taken off here.
    return found.mFrame;
}

bool PlayLessonFrames(const LessonPlay& play, const std::vector<u32>& drawn,
                      const std::function<void(u32 frame, const std::vector<u32>& picture)>& picture,
                      LessonSound* pSound, std::string* pError)
{
    StartMatch(play, true, play.mCardDir.c_str());
    if (gxHostGetBackend() != gxBackendKind::Executor) {
        *pError = "no headless OpenGL 3.3 context to draw the match with";
        return false;
    }
    if (pSound != nullptr && sndHostCurrentOutput() != sndHostOutput::Mixer) {
        *pError = "no sound mixer to take the match's sound from";
        return false;
    }
    // Old samples would count towards mPairs and end the recording early.
    if (pSound != nullptr)
        pSound->mPcm.clear();
    // Its destructor runs on every return below, failures included, so the mixer cannot go on
    // writing into the caller's LessonSound.
    struct TapOff {
        ~TapOff()
        {
            sndHostSetMixTap(nullptr);
            s_pSound = nullptr;
        }
    } tapOff;
    // Two minutes of frames past the pictures is more than any sound can want: the loop always ends.
    const u32 last = drawn.empty() ? 0 : drawn.back();
    // With the last picture at 300 and the sound from 250, the limit is 7500.
    const u32 limit = std::max(last, pSound != nullptr ? pSound->mFromFrame : 0) + 7200;
    auto next = drawn.begin();
    for (u32 frame = 1; frame <= limit && (frame <= last || !SoundWhole(pSound)); ++frame) {
        // The tap goes in before this frame's MainPass, so the frame's own sound is the first
        // taken.
        if (pSound != nullptr && frame == pSound->mFromFrame) {
            s_pSound = pSound;
            sndHostSetMixTap(TakeMix);
        }
        // The numbers must rise strictly, because next moves on only at a match: with {5, 5, 9}
        // the second 5 never matches and 9 goes undrawn.
        const bool draw = next != drawn.end() && *next == frame;
        gxHostSetDrawing(draw);
        MainPass();
        if (!draw)
            continue;
        ++next;
        u32 w = 0, h = 0;
        const std::vector<u32> pixels = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
        if (w != 640 || h != 448) {
            *pError = "frame " + std::to_string(frame) + " could not be read";
            return false;
        }
        picture(frame, pixels);
    }
    gxHostSetDrawing(true);
    // Reached with sound still missing only when the loop ran to its limit.
    if (!SoundWhole(pSound)) {
        *pError = "the match's sound stopped short";
        return false;
    }
    return true;
}
