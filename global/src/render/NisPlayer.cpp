// The cut-scene player. (Stand-in bodies until the scenes land: Update and Reset record their calls.)
#include "global/src/render/NisPlayer.h"

#include "engine/global/src/core/zkCallTrace.h"

NisPlayer* NisPlayer::Instance()
{
    static NisPlayer instance;
    return &instance;
}

NisPlayer::NisPlayer(const char*, const char*) : InterpreterCore(10) {}

NisPlayer::~NisPlayer() = default;

void NisPlayer::EventHandler(Event*, void*) {}

void NisPlayer::Load(const char*, NisTarget, NisUseStadiumOffset) {}

bool NisPlayer::Play()
{
    return true;
}

void NisPlayer::Update(float dt)
{
    zkCallTrace::Record("NisPlayer::Update", dt);
}

void NisPlayer::Render() const {}

float NisPlayer::TimeLeft() const
{
    return 0.0f;
}

void NisPlayer::Reset()
{
    zkCallTrace::Record("NisPlayer::Reset");
}

void NisPlayer::PlayCharacterDirection() {}

void NisPlayer::SetExtraNameFilter(const char*) {}

void NisPlayer::ResetEffects() {}

const char* NisPlayer::TriggerText(u32) const
{
    return "";
}

s32 NisPlayer::TargetToIndex(NisTarget, int) const
{
    return 0;
}

bool NisPlayer::IsMirrored(NisTarget, const char*) const
{
    return false;
}

const char* NisPlayer::GetTargetFilter(NisTarget) const
{
    return "";
}

s32 NisPlayer::ParseDictionary(const char*, u32, NisHeader*, s32)
{
    return 0;
}

const char* NisPlayer::StadiumWorldName(s32)
{
    return "";
}

void NisPlayer::DoFunctionCall(u32 func)
{
    UnknownNative(func);
}
