// The trigger script's natives: each adds one timed trigger to the scene whose triggers are being loaded.
#include "global/src/render/Nis.h"

void NisPlayer::DoFunctionCall(u32 func)
{
    if (func >= kNumNatives) {
        UnknownNative(func);
        return;
    }
    // Arguments come off last first; the first of every native is the frame of the trigger.
    NisTriggerType type = NIS_TRIGGER_TYPE_EFFECT;
    const char* name = "";
    const char* target = "";
    TriggerParams p;
    switch (func) {
    case 0: // AddEffectTrigger: time, effect group, target, lifetime
        p.param1 = static_cast<s32>(PopWord());
        target = PopString();
        name = PopString();
        type = NIS_TRIGGER_TYPE_EFFECT;
        break;
    case 1: // AddCharacterSoundTrigger: time, sound, class, target
    case 11: // AddStopCharacterSoundTrigger: the same
        target = PopString();
        p.param1 = static_cast<s32>(PopWord());
        name = PopString();
        type = func == 1 ? NIS_TRIGGER_TYPE_PLAY_SOUND : NIS_TRIGGER_TYPE_STOP_SOUND;
        break;
    case 2: // AddCharacterSoundAtVolumeTrigger: time, sound, class, volume, target
        target = PopString();
        p.float1 = PopFloat();
        p.param1 = static_cast<s32>(PopWord());
        name = PopString();
        type = NIS_TRIGGER_TYPE_PLAY_SOUND;
        break;
    case 3: // AddRandomDialogueTrigger: time, dialogue type, class, target
        target = PopString();
        p.param1 = static_cast<s32>(PopWord());
        p.param2 = static_cast<s32>(PopWord());
        type = NIS_TRIGGER_TYPE_PLAY_RANDOM_DIALOGUE;
        break;
    case 4: // AddPlayStreamTrigger: time, p1, p2, p3, p4
        p.param4 = static_cast<s32>(PopWord());
        p.param3 = static_cast<s32>(PopWord());
        p.param2 = static_cast<s32>(PopWord());
        p.param1 = static_cast<s32>(PopWord());
        type = NIS_TRIGGER_TYPE_PLAY_STREAM;
        break;
    case 5: // AddSoundTrigger: time, sound, target
    case 13: // AddStopSoundTrigger: the same
        target = PopString();
        name = PopString();
        type = func == 5 ? NIS_TRIGGER_TYPE_PLAY_SOUND : NIS_TRIGGER_TYPE_STOP_SOUND;
        break;
    case 6: // AddSoundAtVolumeTrigger: time, sound, volume, target
        target = PopString();
        p.float1 = PopFloat();
        name = PopString();
        type = NIS_TRIGGER_TYPE_PLAY_SOUND;
        break;
    case 7: // AddEventTrigger: time, type text, param text
        target = PopString();
        name = PopString();
        type = NIS_TRIGGER_TYPE_RAISE_EVENT;
        break;
    case 8: // AddRegisterGoalAudioTrigger: time
        type = NIS_TRIGGER_TYPE_REGISTER_GOAL_AUDIO;
        break;
    case 9: // AddStreamLoopingTrigger: time, p2, loop flag
        p.param1 = PopWord() != 0 ? 1 : 0;
        p.param2 = static_cast<s32>(PopWord());
        type = NIS_TRIGGER_TYPE_SET_ACTIVE_STREAM_LOOPING;
        break;
    case 10: // AddStopAllStreamsTrigger: time
        type = NIS_TRIGGER_TYPE_STOP_ALL_STREAMS;
        break;
    case 12: // AddStopStreamTrigger: time, p1
        p.param1 = static_cast<s32>(PopWord());
        type = NIS_TRIGGER_TYPE_STOP_STREAM;
        break;
    case 14: // AddTimeDilationTrigger: time, factor
        p.float1 = PopFloat();
        type = NIS_TRIGGER_TYPE_TIME_DILATION;
        break;
    default:
        break;
    }
    const float time = PopFloat();
    if (IsFinished() || mNisForTriggerLoading == nullptr)
        return; // a fault while popping has ended the script; or no scene is loading
    mNisForTriggerLoading->AddTrigger(type, time, name, target, p);
}
