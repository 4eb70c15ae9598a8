// Default upward services of the audio layer.
#include "global/src/audio/AudioServices.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {

// Shared by the four camera defaults: it records the call and returns false without touching the
// out vector, so a caller has to test the result before reading it.
bool NoCamera(const char* call)
{
    zkCallTrace::Record(call);
    return false;
}

bool GetTopCameraPosition(zkVector3*)
{
    return NoCamera("AudioServices::GetTopCameraPosition");
}

bool GetTopCameraTarget(zkVector3*)
{
    return NoCamera("AudioServices::GetTopCameraTarget");
}

bool GetTopCameraViewVector(zkVector3*)
{
    return NoCamera("AudioServices::GetTopCameraViewVector");
}

bool GetTopCameraUpVector(zkVector3*)
{
    return NoCamera("AudioServices::GetTopCameraUpVector");
}

Audio::cCharacterSFX* GetVillainSFX()
{
    zkCallTrace::Record("AudioServices::GetVillainSFX");
    return nullptr;
}

u32 PlayVillainSFX(u32 sound, PosUpdateMethod, f32)
{
    zkCallTrace::Record("AudioServices::PlayVillainSFX", static_cast<f32>(sound));
    return PlatAudio::GetSndIDError();
}

void BuildFEAnimAudioEventLookup()
{
    zkCallTrace::Record("FEAudio::BuildAnimAudioEventLookup");
}

const char* NisTriggerText(u32 offset)
{
    zkCallTrace::Record("AudioServices::NisTriggerText", static_cast<f32>(offset));
    return "";
}

// The entries are matched to the members by position, and the four camera ones share a signature,
// so swapping two would still compile. Being constexpr, the table lets g_audioServices be
// initialised before any dynamic initialiser runs.
constexpr AudioServices kDefaults{GetTopCameraPosition, GetTopCameraTarget,   GetTopCameraViewVector,
                                  GetTopCameraUpVector, GetVillainSFX,        PlayVillainSFX,
                                  BuildFEAnimAudioEventLookup, NisTriggerText};

} // namespace

AudioServices g_audioServices = kDefaults;

// Overwrites installed entries too, so an owner has to install its own again afterwards.
void ResetAudioServices()
{
    g_audioServices = kDefaults;
}
