// The audio core's plays by type name, for scripts, animation tags and cut-scenes.
#include "global/src/audio/Audio.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cCharacter.h"
#include "global/src/ai/cPlayer.h"
#include "global/src/audio/AudioLoader.h"

#include <cstring>

namespace Audio {
namespace {

// A 3D request that follows the caller's vectors, or a 2D one.
void Place(SoundAttributes& a, bool is3D, const zkVector3* pPos, const zkVector3* pDir)
{
    // Both pointers are needed: with either one null the request is left as it was, which for a
    // world request means 2D. The vectors are followed while the sound plays, so they must outlive
    // it.
    if (is3D && pPos != nullptr && pDir != nullptr) {
        a.mb_Is3D = true;
        a.UseVectorPtrs(pPos, pDir);
    }
}

// A 2D request of the world type a name gives, at a volume after a delay; false for a name of no world type.
bool WorldRequest(const char* name, f32 volume, f32 delay, SoundAttributes* pOut)
{
    // A negative type means the name is unknown; pOut is then left untouched and the callers
    // return the error id.
    const s32 type = AudioLoader::GetWorldSFXTypeFromStr(name);
    if (type < 0)
        return false;
    pOut->SetSoundType(static_cast<u32>(type), false);
    pOut->mf_Volume = volume;
    pOut->mf_DelayTime = delay;
    return true;
}

} // namespace

// The name is used twice: the lookup turns it into the type to play, and a search for a marker
// inside it picks the player. The request stays 2D, since no position is taken.
u32 PlaySFXEventFromScript(const SoundEventData& event, const char* name, f32 volume, f32 delay)
{
    SoundAttributes a;
    if (!IsInited() || !IsWorldSFXLoaded() || !WorldRequest(name, volume, delay, &a))
        return GetSndIDError();
    a.ms_EventName = event.eventName;
    a.mi_GroupPriority = event.eventPriority;
    // The first marker the name holds, in this order, picks the player.
    static const struct {
        const char* marker;
        cWorldSFX* player;
    } kRoutes[] = {{"CROWDSFX", &gCrowdSFX},    {"NISSFX", &gWorldSFX},   {"BALLSFX", &gStadGenSFX},
                   {"STADSFX", &gStadGenSFX},   {"WORLDSFX", &gWorldSFX}, {"PWRUPSFX", &gPowerupSFX}};
    // A name with no marker goes to gWorldSFX. The search is case-sensitive and stops at the first
    // match, so a name holding both BALLSFX and WORLDSFX goes to gStadGenSFX.
    cWorldSFX* player = &gWorldSFX;
    for (const auto& route : kRoutes)
        if (std::strstr(name, route.marker) != nullptr) {
            player = route.player;
            break;
        }
    return player->Play(a);
}

u32 PlayWorldSFXbyStr(const char* name, f32 volume, f32 delay, bool is3D, bool keepTrack, const zkVector3* pPos,
                      const zkVector3* pDir, bool returnEmitter)
{
    zkCallTrace::Record("Audio::PlayWorldSFXbyStr", volume);
    SoundAttributes a;
    if (!IsInited() || !WorldRequest(name, volume, delay, &a))
        return GetSndIDError();
    a.mb_KeepTrack = keepTrack;
    Place(a, is3D, pPos, pDir);
    // Place decides whether the request is really 3D, so this must follow it. With is3D set but
    // pDir null, mb_Is3D stays false and the caller gets a voice, not an emitter handle.
    a.mf_ReturnEmitterOnPlay = returnEmitter && a.mb_Is3D;
    return GetWorldPlayerForType(a.mu_Type)->Play(a);
}

void StopWorldSFXbyStr(const char* name)
{
    zkCallTrace::Record("Audio::StopWorldSFXbyStr");
    if (name == nullptr)
        return;
    const s32 type = AudioLoader::GetWorldSFXTypeFromStr(name);
    // The player is found from the type just as in PlayWorldSFXbyStr, so the stop reaches the
    // player that was given the sound there.
    if (type >= 0)
        GetWorldPlayerForType(static_cast<u32>(type))->Stop(static_cast<u32>(type), SFX_STOP_FIRST);
}

u32 PlayCharSFXbyStr(const char* name, s32 charClass, f32 volume, f32 delay, bool is3D, const zkVector3* pPos,
                     const zkVector3* pDir)
{
    zkCallTrace::Record("Audio::PlayCharSFXbyStr", volume);
    if (!IsInited() || !IsMatchRunning() || name == nullptr)
        return GetSndIDError();
    const s32 type = AudioLoader::GetCharSFXTypeFromStr(name);
    if (type < 0)
        return GetSndIDError();
    // The sound is played by the character's own effect player, so a class with no cPlayer, or one
    // without an m_pCharacterSFX, gives the error id.
    cPlayer* character = cCharacterSFX::GetCharacterFromNisCharClass(charClass);
    if (character == nullptr || character->m_pCharacterSFX == nullptr)
        return GetSndIDError();
    SoundAttributes a;
    a.SetSoundType(static_cast<u32>(type), is3D);
    a.mf_Volume = volume;
    a.mf_DelayTime = delay;
    a.mb_KeepTrack = false;
    if (is3D && pPos != nullptr && pDir != nullptr) {
        a.UseVectorPtrs(pPos, pDir);
        a.mf_ReturnEmitterOnPlay = true;
    }
    return character->m_pCharacterSFX->Play(a);
}

void StopCharSFXbyStr(const char* name, s32 charClass)
{
    zkCallTrace::Record("Audio::StopCharSFXbyStr", static_cast<f32>(charClass));
    if (!IsMatchRunning() || name == nullptr)
        return;
    const s32 type = AudioLoader::GetCharSFXTypeFromStr(name);
    cPlayer* character = cCharacterSFX::GetCharacterFromNisCharClass(charClass);
    // An unknown name or a class that no character fills ends here without effect.
    if (type >= 0 && character != nullptr)
        character->StopSFX(static_cast<eCharSFX>(type));
}

} // namespace Audio
