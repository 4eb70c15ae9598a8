// The PC entry: soccer [--disc DIR] [--card DIR] [KEY=VALUE ...]. Reads the command line, starts the game and
// runs the main loop until the window closes, a quit signal arrives or the "frames" count runs out.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMain.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "global/src/audio/CrowdMood.h"
#include "global/src/ai/Fielder.h"
#include "global/src/audio/TrackManager.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/main/FixedUpdateTask.h"
#include "global/src/main/PadScriptPlayer.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/os/OS.h"
#include "platform/snd/sndHost.h"
#include "platform/vi/VI.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The keys of the PC build itself; every other key is the game's.
const char* const kPcKeys[] = {"headless", "frames", "shots", "devkit", "draw", "window/width", "window/height",
                               "fullscreen", "pad_script"};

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
        "  frames=N          stop after N frames (a positive whole number) and exit 0, printing the digests\n"
        "                    of the match's state and of the sound kit's calls over the run, the ground each\n"
        "                    character covered, the passes, shots and attacks made, the villain's attacks and\n"
        "                    the chained biter's runs begun and ended, and the most play trees run in one step\n"
        "  shots=F1,F2,...   write frames F1, F2, ... (counting from 1) as pictures frameNNNNN.png (five digits)\n"
        "                    in the working directory\n"
        "  pad_script=FILE   play the controllers from the script FILE (a command a line: press, hold, idle,\n"
        "                    plug, unplug, wait scene|popup|state, shot, end) and exit at its end, 0, or at a\n"
        "                    wait that gives up, 1\n"
        "  seed=N            seed every random generator with N instead of the clock (same seed, same match)\n"
        "  devkit=true       behave as a development console: host files, and the debug link on\n"
        "                    127.0.0.1:5656 (unless DisableComListener=true); without it no port is opened\n"
        "  window/width=N    window/height=N    fullscreen=true\n"
        "\n"
        "Every KEY=VALUE overrides the disc's configuration files common.ini, platform.ini, locale.ini and\n"
        "user.ini (read in that order); PrintCfg.txt on the disc names the debug print channels to enable.\n"
        "ZK_DEBUG_PRINT=1 in the environment echoes the debug prints to stderr.\n");
}

bool IsTrue(const std::string& value)
{
    bool b = false;
    return Config::IsBool(value.c_str(), b) && b;
}

bool SameNoCase(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// Game keys first read only when a later state begins (a match, a menu), after the check for unread keys.
const char* const kKeysReadLater[] = {"notimeout", "domemsnapshot", "no_pad_rumble", "nocameratweakcrash",
    "shadow_volumes/colour_r", "shadow_volumes/colour_g", "shadow_volumes/colour_b", "shadow_volumes/colour_a",
    "vorgath_repeat", "test_snapjaw_time", "showlegal", "DisableMemCard", "fe_demo_mode_time_out", "Game Duration"};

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
// the chained biter's runs begun and ended (46, 47, 44, 45), counted as they are delivered. Then what the
// characters' clips time: goals, keepers' saves, balls received, one-timer shots and shoot-to-score kicks
// (events 4, 13, 11, 17 from a fielder in a one-timer, 52).
u32 g_uPlayCounts[3] = {};
u32 g_uHazardCounts[4] = {};
u32 g_uTimedCounts[5] = {};

void CountPlay(Event* event, void*)
{
    switch (event->m_uEventID) {
    case GE_PASS: ++g_uPlayCounts[0]; break;
    case GE_SHOT: {
        ++g_uPlayCounts[1];
        const auto* shot = GetGameEventData<ShotAtGoalData>(event);
        if (shot != nullptr && shot->pShooter != nullptr && shot->pShooter->m_eClassType == FIELDER &&
            static_cast<const cFielder*>(shot->pShooter)->m_eActionState == ACTION_ONETIMER)
            ++g_uTimedCounts[3];
        break;
    }
    case GE_GOAL_SCORED: ++g_uTimedCounts[0]; break;
    case GE_GOALIE_SAVE: ++g_uTimedCounts[1]; break;
    case GE_BALL_RECEIVED: ++g_uTimedCounts[2]; break;
    case GE_SHOOT_TO_SCORE_KICK: ++g_uTimedCounts[4]; break;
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

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Reports what is wrong on the command line and gives the exit code for it.
int Fail(const char* fmt, const char* what)
{
    std::fprintf(stderr, "Error: ");
    std::fprintf(stderr, fmt, what);
    std::fprintf(stderr, "\n");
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
            std::fprintf(stderr, "Warning: unknown key \"%s\" (nothing reads it; is it misspelt?)\n", key.c_str());
}

// The player of the script in `path`; null (reported) when the file cannot be read or a line is bad.
std::unique_ptr<PadScriptPlayer> LoadPadScript(const std::string& path, bool drawing)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (IsRegularFile(path) && in)
        text << in.rdbuf();
    if (!IsRegularFile(path) || !in || in.bad()) {
        std::fprintf(stderr, "Error: pad_script=%s: the file cannot be read\n", path.c_str());
        return nullptr;
    }
    const std::string script = text.str();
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
        if (SameNoCase(key, "draw")) {
            bool b = true;
            drawOff = Config::IsBool(value.c_str(), b) && !b;
        } else if (SameNoCase(key, "headless")) {
            VISetHeadless(IsTrue(value));
        } else if (SameNoCase(key, "devkit")) {
            OSSetDevKit(IsTrue(value));
        } else if (SameNoCase(key, "frames")) {
            frames = ParseFrames(value);
            if (frames <= 0)
                return Fail("frames=%s: the frame count must be a positive whole number", value.c_str());
        } else if (SameNoCase(key, "shots")) {
            shots.clear();
            if (!ParseShots(value, &shots))
                return Fail("shots=%s: the frames must be positive whole numbers separated by commas", value.c_str());
        } else if (SameNoCase(key, "pad_script")) {
            padScript = value;
        }
    }
    for (u32 shot : shots)
        if (frames > 0 && shot > frames)
            std::fprintf(stderr, "Warning: shots: frame %u comes after the last frame (frames=%ld)\n", shot, frames);

    if (drawOff && !VIIsHeadless())
        std::fprintf(stderr, "Warning: draw=false needs headless=true; the window is drawn\n");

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
        if (pass == 0)
            WarnUnreadKeys(overrides);
        if (gxHostPollQuit())
            OSRequestQuit();
    }
    const int status = OSQuitStatus();
    if (status == 0 && frames > 0 && pass == frames) {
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
        std::printf("Goals, saves, balls received, one-timers and shoot-to-score kicks (events 4, 13, 11, 17, 52): "
                    "%u %u %u %u %u\n",
                    g_uTimedCounts[0], g_uTimedCounts[1], g_uTimedCounts[2], g_uTimedCounts[3], g_uTimedCounts[4]);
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
