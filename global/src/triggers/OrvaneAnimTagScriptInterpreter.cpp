// The match's animation-tag script machine.
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"

#include "global/src/ai/MatchSounds.h"
#include "global/src/triggers/CharacterTriggerHandler.h"

OrvaneAnimTagScriptInterpreter* g_pAnimScriptInterp = nullptr;

OrvaneAnimTagScriptInterpreter::OrvaneAnimTagScriptInterpreter(bool fireTriggers)
    : AnimTagScriptInterpreter(10), m_FireTriggers(fireTriggers)
{
}

void OrvaneAnimTagScriptInterpreter::DoFunctionCall(u32 func)
{
    if (func > 5) {
        UnknownNative(func);
        return;
    }
    PopWord();
    const f32 volume = func == 1 || func == 3 ? PopFloat() : 100.0f;
    const bool character = func == 0 || func == 1 || func == 4;
    const s32 charClass = character ? static_cast<s32>(PopWord()) : 0;
    const char* name = PopString();
    // A pop past the stack base finished the script: nothing is played.
    if (IsFinished())
        return;
    switch (func) {
    case 0:
    case 1:
        g_matchSounds.PlayCharSFXbyStr(name, charClass, volume, -1.0f, false, nullptr, nullptr);
        break;
    case 2:
    case 3:
        g_matchSounds.PlayWorldSFXbyStr(name, volume, -1.0f, false, true, nullptr, nullptr);
        break;
    case 4:
        g_matchSounds.StopCharSFXbyStr(name, charClass);
        break;
    default:
        g_matchSounds.StopWorldSFXbyStr(name);
        break;
    }
}

void OrvaneAnimTagScriptInterpreter::TriggerFired(u32 trigger)
{
    if (!m_FireTriggers)
        return;
    AnimTriggerCallbackInfo* info = new AnimTriggerCallbackInfo{trigger, 100.0f};
    CharacterTriggerHandler(info);
    delete info;
}

void CreateAnimScriptInterp(bool fireTriggers)
{
    DestroyAnimScriptInterp();
    g_pAnimScriptInterp = new OrvaneAnimTagScriptInterpreter(fireTriggers);
}

void DestroyAnimScriptInterp()
{
    delete g_pAnimScriptInterp;
    g_pAnimScriptInterp = nullptr;
    // The characters go with the interpreter: no trigger record is in use any more.
    FreeAnimTriggerCallbackInfoPool();
}
