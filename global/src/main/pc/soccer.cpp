// The PC entry: soccer [--disc DIR] [--card DIR] [KEY=VALUE ...]. Reads the command line, starts the game and
// runs the main loop until the window closes, a quit signal arrives or the "frames" count runs out.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cTeam.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/audio/TrackManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/MatchSummary.h"
#include "global/src/main/PadScriptPlayer.h"
#include "global/src/main/main.h"
#include "global/src/render/ReplayManager.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/os/OS.h"
#include "platform/os/OSHostFile.h"
#include "platform/snd/sndHost.h"
#include "platform/vi/VI.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The keys of the PC build itself; every other key is the game's.
const char* const kPcKeys[] = {"headless", "frames", "shots", "devkit", "draw", "window/width", "window/height",
                               "fullscreen", "pad_script"};
// Those of them that are booleans.
const char* const kPcBoolKeys[] = {"headless", "devkit", "draw", "fullscreen"};

// The largest pad script read: a walk through the whole game is a few kilobytes.
constexpr size_t kMaxPadScriptSize = 4u << 20;

void Usage(FILE* out)
{
    std::fprintf(out,
        "usage: soccer [--disc DIR] [--card DIR] [KEY=VALUE ...]\n"
        "\n"
        "  --disc DIR        the disc folder (default: data)\n"
        "  --card DIR        the memory card folder (must be a writable directory)\n"
        "  -h, --help        this text\n"
        "\n"
        "PC keys:\n"
        "  headless=true     no window; a virtual video retrace paces the frames\n"
        "  draw=false        with headless=true: run every task but draw nothing\n"
        "  frames=N          stop after N frames (a positive whole number) and exit 0, printing a summary of the\n"
        "                    match (score, goals and their times, shots, saves, passes received, power-ups used,\n"
        "                    overtime, winner), then the digests of the match's state and of the sound kit's\n"
        "                    calls over the run, the ground each character covered, the passes, shots and\n"
        "                    attacks made, the villain's attacks and the chained biter's runs begun and ended,\n"
        "                    and the most play trees run in one step\n"
        "  shots=F1,F2,...   write frames F1, F2, ... (counting from 1) as pictures frameNNNNN.png (five digits)\n"
        "                    in the working directory\n"
        "  pad_script=FILE   play the controllers from the script FILE (a regular file of at most 4 MiB; a command\n"
        "                    a line: press, hold, idle, plug, unplug, wait scene|popup|state, shot, end) and exit\n"
        "                    at its end, 0 (a shot just before the end is taken first), at a wait that gives\n"
        "                    up, 1, or before the first frame at a bad line or a file that cannot be read, 2\n"
        "  devkit=true       behave as a development console: host files, and the debug link on\n"
        "                    127.0.0.1:5656 (unless DisableComListener=true); without it no port is opened\n"
        "  window/width=N    window/height=N    fullscreen=true\n"
        "\n"
        "Match keys (the game's own, also read from the configuration files):\n"
        "  seed=N                  seed every random generator with N instead of the clock (same seed, same match)\n"
        "  \"Game Duration=S\"       a match's regulation time in seconds (quote the key: it has a space)\n"
        "  skipfe=true             skip the front end: straight into a friendly match\n"
        "  no_presentation=true    no cut-scenes, replays or presentation around the match\n"
        "  team1=NAME team2=NAME   the home and away teams of every match (zibbo, brumm, tandro, vessa, ...)\n"
        "  sidekick1=NAME sidekick2=NAME\n"
        "                          the home and away sidekicks of every match (puffet, hobble, bolter, fessel)\n"
        "  stadium=NAME            the stadium of every match (Zibbo_Stadium, The_Palace, Skarnhold, ...)\n"
        "  enable_pad_monkey=true  random presses on the controllers (N_pad_monkey_P/... keys shape them)\n"
        "  save_stats=true         write the line-up to currently_playing.txt and add each match's statistics\n"
        "                          to statsfile.csv, in the working directory\n"
        "  DisableComListener=true no debug link even with devkit=true\n"
        "  DisableMemCard=true     run without the memory card\n"
        "\n"
        "A boolean key takes true/false, yes/no, on/off, enable/disable or 1/0; anything else is refused (exit 2).\n"
        "Every KEY=VALUE overrides the disc's configuration files common.ini, platform.ini, locale.ini and\n"
        "user.ini (read in that order); PrintCfg.txt on the disc names the debug print channels to enable.\n"
        "ZK_DEBUG_PRINT=1 in the environment echoes the debug prints to stderr.\n");
}

// A boolean value as the configuration store reads one: a bool word, or a whole number (0 false).
bool ParseBool(const std::string& value, bool& b)
{
    if (Config::IsBool(value.c_str(), b))
        return true;
    if (value == "0" || value == "1") {
        b = value == "1";
        return true;
    }
    return false;
}

bool SameNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// Game keys first read only when a later state begins (a match, a menu), after the check for unread keys.
const char* const kKeysReadLater[] = {"notimeout", "domemsnapshot", "no_pad_rumble", "nocameratweakcrash",
    "shadow_volumes/colour_r", "shadow_volumes/colour_g", "shadow_volumes/colour_b", "shadow_volumes/colour_a",
    "vorgath_repeat", "test_snapjaw_time", "showlegal", "DisableMemCard", "fe_demo_mode_time_out", "Game Duration",
    "pose_workers"};

bool IsListed(const std::string& key, const char* const* list, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (SameNoCase(key, list[i]))
            return true;
    return false;
}

bool IsPcKey(const std::string& key)
{
    return IsListed(key, kPcKeys, std::size(kPcKeys));
}

// A positive whole number of decimal digits that fits a long; 0 otherwise.
long ParseFrames(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    errno = 0;
    const long n = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 ? n : 0;
}

// A seed: a whole decimal number from 0 to 2^32 - 1, nothing else.
bool IsSeed(const std::string& text)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::strtoull(text.c_str(), nullptr, 10) <= 0xFFFFFFFFull;
}

// Frame numbers separated by commas, each as ParseFrames takes it and at most 2^32 - 1; false for anything else.
bool ParseShots(const std::string& text, std::vector<u32>* pFrames)
{
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const long frame = ParseFrames(text.substr(start, comma - start)); // the last: the rest of the text
        if (frame <= 0 || frame > 0xFFFFFFFFL)
            return false;
        pFrames->push_back(static_cast<u32>(frame));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// The passes, shots and attacks started over the run (game events 12, 17 and 19), and the villain's attacks and
// the chained biter's runs begun and ended (46, 47, 44, 45), and the shoot-to-score kicks (52), counted as they
// are delivered.
u32 g_uPlayCounts[3] = {};
u32 g_uHazardCounts[4] = {};
u32 g_uShootToScoreKicks = 0;

// What became of each pass with a target: its target took it while the ball still flew to it as a pass (or played
// it on at once, a one-touch pass or a one-timer), its target took it after it had become a loose ball, an opponent
// took it, or anybody else did; and the one-timers kicked (shots whose ball counts as a one-timer goal). Followed
// once a frame, from the pass event to the next owner.
struct PassOutcomes {
    u32 made = 0, received = 0, receivedLoose = 0, intercepted = 0, lost = 0, oneTimers = 0;
    const cPlayer* mpTarget = nullptr; // the pass in flight
    const cTeam* mpTeam = nullptr;     // its passer's team
    bool mbStillAPass = false;         // the ball still named the target when last seen loose

    void Resolve(const cPlayer* taker)
    {
        if (taker == mpTarget)
            ++(mbStillAPass ? received : receivedLoose);
        else if (taker != nullptr && taker->m_pTeam != mpTeam)
            ++intercepted;
        else
            ++lost;
        mpTarget = nullptr;
    }
    void Follow()
    {
        if (mpTarget == nullptr || g_pBall == nullptr)
            return;
        if (g_pBall->m_pOwner == nullptr)
            mbStillAPass = g_pBall->m_pPassTarget == mpTarget;
        else
            Resolve(g_pBall->m_pOwner);
    }
};
PassOutcomes g_passes;

void CountPass(Event* event)
{
    const PassBallData* d = GetGameEventData<PassBallData>(event);
    if (d == nullptr || d->pTarget == nullptr)
        return;
    if (g_passes.mpTarget != nullptr) // played on before anybody held it
        g_passes.Resolve(d->pPasser == g_passes.mpTarget ? d->pPasser : nullptr);
    ++g_passes.made;
    g_passes.mpTarget = d->pTarget;
    g_passes.mpTeam = d->pPasser != nullptr ? d->pPasser->m_pTeam : nullptr;
    g_passes.mbStillAPass = true;
}

void CountShot(Event* event)
{
    const ShotAtGoalData* d = GetGameEventData<ShotAtGoalData>(event);
    if (g_pBall != nullptr && g_pBall->m_uGoalType == ONE_TIMER)
        ++g_passes.oneTimers;
    if (d != nullptr && g_passes.mpTarget != nullptr && d->pShooter == g_passes.mpTarget)
        g_passes.Resolve(d->pShooter);
}

MatchSummary g_summary;

void CountPlay(Event* event, void*)
{
    g_summary.Count(event);
    switch (event->m_uEventID) {
    case GE_PASS:
        ++g_uPlayCounts[0];
        CountPass(event);
        break;
    case GE_SHOT:
        ++g_uPlayCounts[1];
        CountShot(event);
        break;
    case GE_SHOOT_TO_SCORE_KICK: ++g_uShootToScoreKicks; break;
    case GE_ATTACK_STARTED: ++g_uPlayCounts[2]; break;
    case GE_VORGATH_ATTACK_BEGINS: ++g_uHazardCounts[0]; break;
    case GE_VORGATH_OFF_FIELD: ++g_uHazardCounts[1]; break;
    case GE_CHAIN_RUN_STARTS: ++g_uHazardCounts[2]; break;
    case GE_CHAIN_RUN_ENDS: ++g_uHazardCounts[3]; break;
    default: break;
    }
}

// Frames in which the crowd's bed, the music track and the front end's music track were heard.
u32 g_uCrowdFrames = 0, g_uMusicFrames = 0, g_uFEMusicFrames = 0;

void CountHeard()
{
    if (CrowdMood::GetCrowdVolume() > 0.0f && CrowdMood::GetLoopVoice(0) != 0xFFFFFFFFu)
        ++g_uCrowdFrames;
    const AudioStreamTrack::StreamTrack* music = g_pTrackManager != nullptr ? g_pTrackManager->GetTrack("Music") : nullptr;
    if (music != nullptr && music->IsActive())
        ++g_uMusicFrames;
    const AudioStreamTrack::StreamTrack* fe = g_pTrackManager != nullptr ? g_pTrackManager->GetTrack("FE") : nullptr;
    if (fe != nullptr && fe->IsActive())
        ++g_uFEMusicFrames;
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reports what is wrong on the command line and gives the exit code for it.
int Fail(const char* fmt, const char* what)
{
    char line[1024];
    std::snprintf(line, sizeof line, fmt, what);
    OSReport("Error: %s\n", line);
    Usage(stderr);
    return 2;
}

// Keys that nothing in the PC build or the game has asked for by the end of the first frame are most likely
// misspelt ("frame=600").
void WarnUnreadKeys(const StartupOverrides& overrides)
{
    const Config& config = Config::Global();
    for (const auto& [key, value] : overrides)
        if (!IsPcKey(key) && !IsListed(key, kKeysReadLater, std::size(kKeysReadLater)) &&
            !config.WasRead(key.c_str()))
            OSReport("Warning: unknown key \"%s\" (nothing reads it; is it misspelt?)\n", key.c_str());
}

int FailNotABool(const std::string& key, const std::string& value)
{
    const std::string arg = key + "=" + value;
    return Fail("%s: the value must be true or false (yes/no, on/off, enable/disable, 1/0)", arg.c_str());
}

// A key of the command line that the game read as a boolean although its value is none; null when there is none.
const std::pair<std::string, std::string>* MisreadBool(const StartupOverrides& overrides)
{
    for (const auto& override : overrides)
        if (Config::Global().WasMisreadAsBool(override.first.c_str()))
            return &override;
    return nullptr;
}

// The player of the script in `path`; null (reported) when the file cannot be read, is not a regular file (a FIFO
// is never waited on), is larger than kMaxPadScriptSize or has a bad line.
std::unique_ptr<PadScriptPlayer> LoadPadScript(const std::string& path, bool drawing)
{
    std::string script, why;
    if (!OSReadHostFile(path.c_str(), kMaxPadScriptSize, script, why)) {
        OSReport("Error: pad_script=%s: the file cannot be read (%s)\n", path.c_str(), why.c_str());
        return nullptr;
    }
    std::vector<PadScriptCommand> commands;
    if (!ReadPadScript(script.data(), script.size(), &commands))
        return nullptr;
    return std::make_unique<PadScriptPlayer>(std::move(commands), drawing);
}

} // namespace

int main(int argc, char** argv)
{
    StartupOverrides overrides;
    std::string discRoot = "data";
    std::string cardRoot;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            Usage(stdout);
            return 0;
        }
        if (std::strcmp(arg, "--disc") == 0 || std::strcmp(arg, "--card") == 0) {
            if (i + 1 >= argc)
                return Fail("%s needs a folder", arg);
            (arg[2] == 'd' ? discRoot : cardRoot) = argv[++i];
            continue;
        }
        const char* eq = std::strchr(arg, '=');
        if (eq == nullptr || eq == arg)
            return Fail("unrecognised argument \"%s\"", arg);
        overrides.emplace_back(std::string(arg, eq), std::string(eq + 1));
    }
    if (!IsDirectory(discRoot))
        return Fail("the disc folder \"%s\" does not exist or is not a directory", discRoot.c_str());
    if (!cardRoot.empty() && (!IsDirectory(cardRoot) || access(cardRoot.c_str(), W_OK | X_OK) != 0))
        return Fail("the memory card folder \"%s\" is not a writable directory", cardRoot.c_str());

    // The keys that shape the platform itself take effect before start-up.
    long frames = 0;
    bool drawOff = false;
    std::vector<u32> shots;
    std::string padScript;
    for (const auto& [key, value] : overrides) {
        bool b = false;
        if (IsListed(key, kPcBoolKeys, std::size(kPcBoolKeys)) && !ParseBool(value, b))
            return FailNotABool(key, value);
        if (SameNoCase(key, "draw")) {
            drawOff = !b;
        } else if (SameNoCase(key, "headless")) {
            VISetHeadless(b);
        } else if (SameNoCase(key, "devkit")) {
            OSSetDevKit(b);
        } else if (SameNoCase(key, "frames")) {
            frames = ParseFrames(value);
            if (frames <= 0)
                return Fail("frames=%s: the frame count must be a positive whole number", value.c_str());
        } else if (SameNoCase(key, "shots")) {
            shots.clear();
            if (!ParseShots(value, &shots))
                return Fail("shots=%s: the frames must be positive whole numbers separated by commas", value.c_str());
        } else if (SameNoCase(key, "seed")) {
            if (!IsSeed(value))
                return Fail("seed=%s: the seed must be a whole number from 0 to 4294967295", value.c_str());
        } else if (SameNoCase(key, "pad_script")) {
            padScript = value;
        }
    }
    for (u32 shot : shots)
        if (frames > 0 && shot > frames)
            OSReport("Warning: shots: frame %u comes after the last frame (frames=%ld)\n", shot, frames);

    if (drawOff && !VIIsHeadless())
        OSReport("Warning: draw=false needs headless=true; the window is drawn\n");

    // The script's ports are set before start-up, which sees the controllers plugged in.
    std::unique_ptr<PadScriptPlayer> player;
    PadScriptPlayer::Status walk = PadScriptPlayer::RUNNING;
    if (!padScript.empty()) {
        player = LoadPadScript(padScript, !drawOff);
        if (player == nullptr)
            return 2;
        walk = player->Step();
    }

    DVDSetRoot(discRoot.c_str());
    if (!cardRoot.empty())
        CARDSetSlotDir(0, cardRoot.c_str());
    OSInstallQuitSignals();
    SetStartupOverrides(overrides);
    glx_SetShotFrames(shots);
    MainStart();
    if (player != nullptr)
        player->ApplyModes();
    if (g_pEventManager != nullptr)
        g_pEventManager->AddEventHandler(CountPlay, nullptr, 0xFFFFFFFFu);
    long pass = 0;
    for (; !OSQuitRequested() && (frames <= 0 || pass < frames); ++pass) {
        if (player != nullptr && pass > 0)
            walk = player->Step();
        if (walk == PadScriptPlayer::FAILED)
            OSRequestQuitWithStatus(1);
        if (walk != PadScriptPlayer::RUNNING)
            break;
        MainPass();
        CountHeard();
        g_passes.Follow();
        g_summary.NoteMatch();
        if (pass == 0) {
            WarnUnreadKeys(overrides);
            if (const auto* bad = MisreadBool(overrides))
                OSRequestQuitWithStatus(FailNotABool(bad->first, bad->second));
        }
        if (gxHostPollQuit())
            OSRequestQuit();
    }
    const int status = OSQuitStatus();
    if (status == 0 && frames > 0 && pass == frames) {
        std::fputs(g_summary.Text().c_str(), stdout);
        std::printf("Match digest: %08x over %u steps\n", FixedUpdateTask::sMatchDigest.GetChecksum(),
                    FixedUpdateTask::suDigestSteps);
        // The ground each character covered: the home fielders, the away fielders, then the two keepers.
        std::printf("Distance run (m):");
        for (float metres : FixedUpdateTask::sfDistanceRun)
            std::printf(" %.2f", static_cast<double>(metres));
        std::printf("\n");
        // What the sound kit was asked to do (a headless run records it): the same run hears the same.
        RunningChecksum sound;
        for (const std::string& line : sndHostLog())
            sound.ChecksumData(line.c_str(), static_cast<u32>(line.size() + 1));
        std::printf("Sound digest: %08x over %zu kit calls\n", sound.GetChecksum(), sndHostLog().size());
        std::printf("Frames with the crowd and the music heard: %u %u\n", g_uCrowdFrames, g_uMusicFrames);
        std::printf("Frames with the front-end music heard: %u\n", g_uFEMusicFrames);
        std::printf("Passes, shots and attacks (events 12, 17, 19): %u %u %u\n", g_uPlayCounts[0], g_uPlayCounts[1],
                    g_uPlayCounts[2]);
        std::printf("Passes made, received by their target as passes and as loose balls, intercepted, lost: %u %u %u "
                    "%u %u\n",
                    g_passes.made, g_passes.received, g_passes.receivedLoose, g_passes.intercepted, g_passes.lost);
        std::printf("One-timers and shoot-to-score kicks: %u %u\n", g_passes.oneTimers, g_uShootToScoreKicks);
        std::printf("Replay frames played: %u\n", ReplayManager::suReplayFramesPlayed);
        std::printf("Villain attacks and biter runs begun and ended (events 46, 47, 44, 45): %u %u %u %u\n",
                    g_uHazardCounts[0], g_uHazardCounts[1], g_uHazardCounts[2], g_uHazardCounts[3]);
        std::printf("Most play trees in one step: %u\n", FixedUpdateTask::suMostPlayTreesInAStep);
    }
    // The match and the shell are torn down before the host goes.
    ShutdownForTests();
    gxHostShutdown();
    player.reset();
    return status;
}
