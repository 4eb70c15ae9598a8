// Front-end sounds.
#include "global/src/fe/FEAudio.h"

#include "engine/global/src/core/zkAlgorithm.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEAnimation.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/audio/AudioServices.h"
#include "global/src/gevent/GameEventData.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Turns marker names into world sound effects through a table sorted by name hash.
// BuildAnimAudioEventLookup parses a text file into the table and installs the marker hook;
// PlayAnimAudioEvent finds a hash by binary search and plays the sound type stored with it.
// FEAudioEventHandler serves game events, mapping most ids straight to a fixed sound and passing
// animation events to the same lookup. While there is no table, lookups find nothing and markers
// stay silent.
const AnimAudioEventLookup* FEAudio::gp_AnimAudioEventTable = nullptr;
u32 FEAudio::gNumAnimAudioEvents = 0;

namespace {

constexpr const char* kTablePath = "audio/FEAnimAudio.txt";

// The audio loader's "initialised" state.
bool AudioIsOn()
{
    return AudioLoader::s_bStarted && !AudioLoader::gbDisableAudio;
}

void MarkerSound(u32 hash, bool flag)
{
    FEAudio::PlayAnimAudioEvent(hash, flag);
}

const AnimAudioEventLookup* Find(u32 hash)
{
    const AnimAudioEventLookup* begin = FEAudio::gp_AnimAudioEventTable;
    if (begin == nullptr)
        return nullptr;
    const AnimAudioEventLookup* end = begin + FEAudio::gNumAnimAudioEvents;
    // The search gives the first entry not below the hash, so equality must still be checked:
    // among 10, 20 and 30, looking for 15 lands on 20, which is no match.
    const AnimAudioEventLookup* at = std::lower_bound(
        begin, end, hash, [](const AnimAudioEventLookup& e, u32 h) { return e.eventNameHash < h; });
    return at != end && at->eventNameHash == hash ? at : nullptr;
}

void PlayWorld(eWorldSFX sound)
{
    Audio::gWorldSFX.Play(sound, 100.0f, -1.0f, false, 100.0f);
}

} // namespace

void FEAudio::InstallAudioServices()
{
    g_audioServices.BuildFEAnimAudioEventLookup = [] { BuildAnimAudioEventLookup(); };
}

void FEAudio::BuildAnimAudioEventLookup()
{
    // An existing table is kept, so repeated calls do not load the file again.
    if (!AudioIsOn() || gp_AnimAudioEventTable != nullptr)
        return;
    u32 size = 0;
    void* text = zkLoadEntireFile(kTablePath, &size, 32, AllocateEnd);
    if (text == nullptr) {
        zkPrintf("Warning: %s not found: front-end markers are silent\n", kTablePath);
        return;
    }
    BuildAnimAudioEventLookup(static_cast<const char*>(text), size, kTablePath);
    // The text can go now because the parser copied the sound types and kept only hashes of the
    // markers.
    zkFree(text);
}

void FEAudio::BuildAnimAudioEventLookup(const char* text, u32 size, const char* path)
{
    // Installed before the early return, so the hook is set even when a table already exists.
    FESetMarkerSoundHook(MarkerSound);
    if (gp_AnimAudioEventTable != nullptr)
        return;
    std::vector<AnimAudioEventLookup> entries;
    u32 lineNumber = 0;
    // Splits the text at line feeds and drops a carriage return before one. The last line needs no
    // line feed, since the scan also stops at size.
    for (u32 at = 0; at < size;) {
        u32 end = at;
        while (end < size && text[end] != '\n')
            ++end;
        u32 length = end - at;
        if (length > 0 && text[at + length - 1] == '\r')
            --length;
        const char* line = text + at;
        at = end + 1;
        ++lineNumber;
        const char* eq = static_cast<const char*>(std::memchr(line, '=', length));
        if (eq == nullptr)
            continue;
        // For "ab = XY" p is 3 and the length 7: the marker takes p - 1 = 2 characters and the
        // type 7 - (3 + 2) = 2.
        const u32 p = static_cast<u32>(eq - line);
        // "marker = TYPE": the character before "=" and the one after it are the separating spaces.
        if (p < 2 || p + 2 >= length) {
            zkPrintf("Error: %s line %u: not \"marker = SOUND_TYPE\"; skipped\n", path, lineNumber);
            continue;
        }
        const u32 typeLength = length - (p + 2);
        // The limit keeps one byte of szSFXType for the terminator.
        if (typeLength > sizeof(AnimAudioEventLookup::szSFXType) - 1) {
            zkPrintf("Error: %s line %u: the sound type is longer than %zu characters; skipped\n", path, lineNumber,
                     sizeof(AnimAudioEventLookup::szSFXType) - 1);
            continue;
        }
        char marker[256] = {};
        // Longer markers are cut to 255 characters, so only those count for the hash; the zeroed
        // array supplies the terminator.
        const u32 markerLength = std::min<u32>(p - 1, sizeof(marker) - 1);
        std::memcpy(marker, line, markerLength);
        AnimAudioEventLookup entry;
        // Hashed as written, whereas playing by name uses zkStringLowerHash, hence the report on
        // capitals below. A reported entry still goes into the table.
        entry.eventNameHash = zkStringHash(marker);
        std::memcpy(entry.szSFXType, eq + 2, typeLength);
        for (u32 i = 0; i < markerLength; ++i) {
            if (marker[i] >= 'A' && marker[i] <= 'Z') {
                zkPrintf("Error: %s line %u: marker \"%s\" has upper-case letters and can never play\n", path,
                         lineNumber, marker);
                break;
            }
        }
        // Repeats are judged by hash, so two different markers with an equal hash count as one.
        // The table thus holds each hash once.
        bool repeated = false;
        for (const AnimAudioEventLookup& e : entries)
            repeated = repeated || e.eventNameHash == entry.eventNameHash;
        if (repeated) {
            zkPrintf("Error: %s line %u: marker \"%s\" is given twice; the first is kept\n", path, lineNumber, marker);
            continue;
        }
        entries.push_back(entry);
    }
    // Find's binary search depends on this ascending order.
    std::stable_sort(entries.begin(), entries.end(), [](const AnimAudioEventLookup& a, const AnimAudioEventLookup& b) {
        return a.eventNameHash < b.eventNameHash;
    });
    // Room for at least one entry keeps the pointer non-null after a text without usable lines, so
    // the table counts as built and later calls do not parse again.
    auto* table = static_cast<AnimAudioEventLookup*>(
        zkMalloc(std::max<size_t>(1, entries.size()) * sizeof(AnimAudioEventLookup), 8));
    std::copy(entries.begin(), entries.end(), table);
    gp_AnimAudioEventTable = table;
    gNumAnimAudioEvents = static_cast<u32>(entries.size());
}

// Clearing pointer and count together lets a later build run again. The marker hook stays
// installed, but its lookups then find nothing.
void FEAudio::FreeAnimAudioEventLookup()
{
    zkFree(const_cast<AnimAudioEventLookup*>(gp_AnimAudioEventTable));
    gp_AnimAudioEventTable = nullptr;
    gNumAnimAudioEvents = 0;
}

void FEAudio::PlayAnimAudioEvent(u32 hash, bool flag)
{
    if (!AudioIsOn())
        return;
    if (const AnimAudioEventLookup* entry = Find(hash))
        Audio::PlayWorldSFXbyStr(entry->szSFXType, 100.0f, -1.0f, false, flag, nullptr, nullptr);
}

// Lower-cases the name for hashing, so callers may write it in any case.
void FEAudio::PlayAnimAudioEvent(const char* name, bool flag)
{
    PlayAnimAudioEvent(zkStringLowerHash(name), flag);
}

void FEAudio::PlayRandomVoiceToggleSFX()
{
    if (!AudioIsOn())
        return;
    const u32 pick = zkRandom(12, &zkDefaultSeed);
    // The pick is added to the first voice's id, so the accept voices must stay consecutive in the
    // enum, starting with this one.
    Audio::gWorldSFX.Play(static_cast<eWorldSFX>(WORLDSFX_FE_ACCEPT_ZIBBO + pick), 100.0f, -1.0f, true, 100.0f);
}

void FEAudioEventHandler(Event* event, void*)
{
    if (!AudioIsOn() || event == nullptr)
        return;
    switch (event->m_uEventID) {
    case GE_FE_TOGGLE_UP: PlayWorld(WORLDSFX_FE_BUTTON_GEN_TOGGLE_UP); break;
    case GE_FE_TOGGLE_DOWN: PlayWorld(WORLDSFX_FE_BUTTON_GEN_TOGGLE_DOWN); break;
    case GE_FE_TOGGLE_LEFT: PlayWorld(WORLDSFX_FE_BUTTON_GEN_TOGGLE_LEFT); break;
    case GE_FE_TOGGLE_RIGHT: PlayWorld(WORLDSFX_FE_BUTTON_GEN_TOGGLE_RIGHT); break;
    case GE_FE_SELECT_ACCEPT: PlayWorld(WORLDSFX_FE_BUTTON_GEN_SELECT_ACCEPT); break;
    case GE_FE_SELECT_BACK: PlayWorld(WORLDSFX_FE_BUTTON_GEN_SELECT_BACK); break;
    case GE_FE_PAUSE_MENU_MUSIC:
        // The pause menu's music belongs to the audio loader, which has no such service yet.
        break;
    case GE_FE_SCREEN_BEGIN: PlayWorld(WORLDSFX_FE_SCREEN_GEN_BEGIN); break;
    case GE_FE_SCREEN_END: PlayWorld(WORLDSFX_FE_SCREEN_GEN_END); break;
    case GE_FE_DENY: PlayWorld(WORLDSFX_FE_DENY); break;
    // Both ids are expected to carry FrontEndAnimAudioData; when the event yields none, nothing
    // plays.
    case GE_FE_ANIM_AUDIO:
    case GE_FE_ANIM_AUDIO_2:
        if (const FrontEndAnimAudioData* data = GetGameEventData<FrontEndAnimAudioData>(event))
            FEAudio::PlayAnimAudioEvent(data->audioIdentifier, true);
        break;
    default: break;
    }
}
