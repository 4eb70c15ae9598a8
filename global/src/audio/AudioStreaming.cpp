// The audio layer's streaming calls: the platform streaming, the ring count, the priority stream, stopping every
// track and the expansion of a stream file name's parameter.
#include "global/src/audio/Audio.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/ai/cGame.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/PriorityStream.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Audio {
namespace {

// Owned here: CreatePriorityStreams makes it and DestroyPriorityStreams deletes it; null in
// between.
PriorityStream* g_pPriorityStream = nullptr;

// Scorer names by character class 0-12.
constexpr const char* kScorerNames[] = {"Fessel", "Vessa",  "Brumm",   "Bolter", "Hobble", "Tandro", "Zibbo",
                                        "Quella", "Puffet", "Skelvin", "Gorrik", "Jorvel", "Mystery"};

// Null while there is no game info manager; the name helpers below treat that as "no expansion".
const BasicGameInfo* CurrentGame()
{
    return GameInfoManager::Exists() ? GameInfoManager::Instance()->GetCurrentGameInfo() : nullptr;
}

// The short stream name of the current stadium: its level name in lower case.
bool StadiumName(char* pOut, u32 size)
{
    const BasicGameInfo* game = CurrentGame();
    const char* level = game != nullptr && g_dbServices.GetStadiumFilename != nullptr
                            ? g_dbServices.GetStadiumFilename(game->mStadiumIndex)
                            : nullptr;
    if (level == nullptr)
        return false;
    std::snprintf(pOut, size, "%s", level);
    // The cast to unsigned char matters: tolower is undefined for a negative char.
    for (char* p = pOut; *p != '\0'; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return true;
}

// `side` indexes the game's two teams, 0 for home and 1 for away. Unlike the stadium name, the
// text keeps its case.
bool TeamName(int side, char* pOut, u32 size)
{
    const BasicGameInfo* game = CurrentGame();
    const char* name = game != nullptr && g_dbServices.GetTeamName != nullptr
                           ? g_dbServices.GetTeamName(game->mTeamIndex[side])
                           : nullptr;
    if (name == nullptr)
        return false;
    std::snprintf(pOut, size, "%s", name);
    return true;
}

bool ScorerName(char* pOut, u32 size)
{
    const cPlayer* scorer = g_pGame != nullptr ? g_pGame->m_pScorer : nullptr;
    if (scorer == nullptr)
        return false;
    // The class is used as an index, so one outside the table gives no name instead of reading
    // past it.
    const s32 cls = scorer->m_eCharacterClass;
    if (cls < 0 || cls >= static_cast<s32>(std::size(kScorerNames)))
        return false;
    std::snprintf(pOut, size, "%s", kScorerNames[cls]);
    return true;
}

// "RAND<n>", n 1-99: a number from 1 to n, two digits when n has two.
bool RandomNumber(const char* param, char* pOut, u32 size)
{
    // Five or six characters means one or two digits after the prefix: "RAND" alone and "RAND100"
    // both fail here.
    if (std::strlen(param) < 5 || std::strlen(param) > 6 || strncasecmp(param, "RAND", 4) != 0)
        return false;
    const char* digits = param + 4;
    // atoi would stop quietly at a stray character and take "RAND5x" as 5, so anything but digits
    // is refused first.
    if (std::strspn(digits, "0123456789") != std::strlen(digits))
        return false;
    const int n = std::atoi(digits);
    if (n < 1 || n > 99)
        return false;
    // The draw runs from 0 to n-1, hence the + 1. With "RAND12" a draw of 4 becomes 5 and is
    // written "05"; with "RAND8" it is written "5". The padding follows the value of n, so
    // "RAND09" counts as 9 and is not padded.
    const u32 value = zkRandom(static_cast<u32>(n), &zkDefaultSeed) + 1;
    std::snprintf(pOut, size, n >= 10 ? "%02u" : "%u", value);
    return true;
}

} // namespace

void InitStreaming()
{
    PlatAudio::InitStreaming();
    // Set before the list is loaded, so an expansion asked for during Load already finds the
    // callback.
    g_pTrackManager->m_FileLookup.SetParamCB(&TrackMgrFileNameParamLookup);
    g_pTrackManager->m_FileLookup.Load("audio/data/streams/StreamNames.txt");
}

// Without streaming the count is dropped, not kept for later.
void ConfigureStreamBuffers(u32 count)
{
    if (AudioLoader::gbStream)
        PlatAudio::ConfigureStreamBuffers(count);
}

PriorityStream* GetPriorityStream()
{
    return g_pPriorityStream;
}

void CreatePriorityStreams()
{
    zkCallTrace::Record("Audio::CreatePriorityStreams");
    delete g_pPriorityStream;  // its track went with the tracks destroyed before
    // Cleared before the track is created: the early return below would otherwise leave a pointer
    // to the deleted object.
    g_pPriorityStream = nullptr;
    AudioStreamTrack::StreamTrack* track = g_pTrackManager->CreateTrack("Priority", VG_Special);
    if (track == nullptr)
        return;
    PriorityStream* priority = new PriorityStream(track);
    g_pPriorityStream = priority;
    // The callback holds a raw pointer to the priority stream, so it must be taken off the track
    // before that object is deleted while the track lives on.
    track->SetIdleCallback([priority] { priority->TrackIdleCB(); });
}

void DestroyPriorityStreams()
{
    zkCallTrace::Record("Audio::DestroyPriorityStreams");
    if (g_pPriorityStream == nullptr)
        return;
    // The track may already be gone, hence the test. Where it still exists, its callback is
    // emptied before the delete below, or its next idle call would reach a deleted object.
    if (AudioStreamTrack::StreamTrack* track = g_pTrackManager->GetTrack("Priority"))
        track->SetIdleCallback(AudioStreamTrack::Callback());
    delete g_pPriorityStream;
    g_pPriorityStream = nullptr;
}

void StopStreaming()
{
    if (!AudioLoader::gbDisableAudio)
        g_pTrackManager->StopAllTracks(0);
}

// Expands one parameter of a stream file name. The keywords are compared as hashes, and what
// matches none of them is tried as a random number. The text is built in a local buffer and copied
// only on success, so pOut is untouched when the result is false; a text longer than 63 characters
// is cut.
bool TrackMgrFileNameParamLookup(const char* param, char* pOut, u32 size)
{
    if (param == nullptr || pOut == nullptr || size == 0)
        return false;
    char text[64];
    bool ok = false;
    const u32 hash = zkStringLowerHash(param);
    if (hash == zkStringLowerHash("stadium"))
        ok = StadiumName(text, sizeof(text));
    else if (hash == zkStringLowerHash("homecaptain"))
        ok = TeamName(0, text, sizeof(text));
    else if (hash == zkStringLowerHash("awaycaptain"))
        ok = TeamName(1, text, sizeof(text));
    else if (hash == zkStringLowerHash("goalscorer"))
        ok = ScorerName(text, sizeof(text));
    else
        ok = RandomNumber(param, text, sizeof(text));
    if (!ok) {
        zkPrintf("Stream file name parameter \"%.32s\" has no expansion\n", param);
        return false;
    }
    std::snprintf(pOut, size, "%s", text);
    return true;
}

} // namespace Audio
