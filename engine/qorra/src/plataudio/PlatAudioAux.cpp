// Platform audio: the auxiliary effect behind send A (or B) with its four slots, the matrix-surround flag that
// picks the slot set, and the output mode.
#include "engine/qorra/src/plataudio/PlatAudio_local.h"

#include "engine/global/src/core/zkDebug.h"

namespace PlatAudio {
namespace {

// Installs, updates and shuts down the auxiliary effect behind a send. Adding runs the kit's
// prepare step on the caller's settings record; only when that succeeds are the type and the
// record's address kept in a slot and the matching processing routine handed to the kit. Shutting
// down reads the slot back to learn which kit routine to call and on which record, so the record
// has to stay alive until then. The surround flag picks the slot at the moment of each call, so an
// effect has to be added and shut down under the same flag.
struct AuxSlot {
    KitEffectType type = KIT_EFFECT_NONE;
    void* settings = nullptr;
};

// Normal output's A and B, and matrix surround's.
AuxSlot gAuxAEffect, gAuxBEffect, gDPL2AuxAEffect, gDPL2AuxBEffect;
bool gUsingDolbyProLogic2 = false;

// Returns a reference so that AddAuxEffect can write the slot in place. The flag is read on every
// call: an effect added with it off sits in gAuxAEffect and is not seen here once the flag is on.
AuxSlot& Slot(bool effectB)
{
    if (gUsingDolbyProLogic2)
        return effectB ? gDPL2AuxBEffect : gDPL2AuxAEffect;
    return effectB ? gAuxBEffect : gAuxAEffect;
}

// For the debug text only; an unknown value reads the same as no effect.
const char* TypeName(KitEffectType type)
{
    switch (type) {
    case KIT_EFFECT_REVERB: return "KIT_EFFECT_REVERB";
    case KIT_EFFECT_REVERB_HI: return "KIT_EFFECT_REVERB_HI";
    case KIT_EFFECT_CHORUS: return "KIT_EFFECT_CHORUS";
    case KIT_EFFECT_DELAY: return "KIT_EFFECT_DELAY";
    default: return "KIT_EFFECT_NONE";
    }
}

// The kit's prepare step for the type; the processing routine, or null when it refuses or the type is none or
// unknown.
SND_AUX_CALLBACK Prepare(KitEffectType type, void* settings)
{
    bool ok = false;
    SND_AUX_CALLBACK callback = nullptr;
    switch (type) {
    case KIT_EFFECT_REVERB:
        // The null test comes first, so a missing record counts as a refusal and never reaches the
        // kit. The other types follow the same pattern.
        ok = settings != nullptr && sndAuxCallbackPrepareReverbSTD(static_cast<SND_AUX_REVERBSTD*>(settings));
        callback = sndAuxCallbackReverbSTD;
        break;
    case KIT_EFFECT_REVERB_HI:
        ok = settings != nullptr && sndAuxCallbackPrepareReverbHI(static_cast<SND_AUX_REVERBHI*>(settings));
        callback = sndAuxCallbackReverbHI;
        break;
    case KIT_EFFECT_CHORUS:
        ok = settings != nullptr && sndAuxCallbackPrepareChorus(static_cast<SND_AUX_CHORUS*>(settings));
        callback = sndAuxCallbackChorus;
        break;
    case KIT_EFFECT_DELAY:
        ok = settings != nullptr && sndAuxCallbackPrepareDelay(static_cast<SND_AUX_DELAY*>(settings));
        callback = sndAuxCallbackDelay;
        break;
    case KIT_EFFECT_NONE:
        tDebugPrintManager::Print(DC_SOUND, "InitAuxEffect: KIT_EFFECT_NONE passed in, callback return is NULL.\n");
        return nullptr;
    default:
        tDebugPrintManager::Print(DC_SOUND, "InitAuxEffect: Unaccounted-for case.\n");
        return nullptr;
    }
    // The callback was set whether or not the kit agreed, so this test is what keeps a routine
    // from being installed over a record that was not prepared.
    if (!ok) {
        tDebugPrintManager::Print(DC_SOUND, "InitAuxEffect: %s passed in, callback return is NULL.\n", TypeName(type));
        return nullptr;
    }
    return callback;
}

} // namespace

bool AddAuxEffect(KitEffectType type, void* settings, bool effectB, SND_STUDIO studio)
{
    // Tested before Prepare, so a refused B effect leaves the caller's record, the slots and the
    // kit's callbacks as they were.
    if (gUsingDolbyProLogic2 && effectB && type != KIT_EFFECT_NONE)
        return false;
    const SND_AUX_CALLBACK callback = Prepare(type, settings);
    // KIT_EFFECT_NONE ends here too, since Prepare gives null for it. Neither the slot nor the kit
    // has been touched at this point.
    if (callback == nullptr) {
        tDebugPrintManager::Print(DC_SOUND, "Error: PlatAudio::SetAuxEffects(), callback is NULL. Should not happen "
                                            "unless values are invalid.\n");
        return false;
    }
    AuxSlot& slot = Slot(effectB);
    // Keeps the address, not a copy: the kit gets the same pointer below, and ShutdownAuxEffectA
    // uses it again.
    slot = {type, settings};
    if (effectB)
        sndSetAuxProcessingCallbacks(studio, nullptr, nullptr, 0xFF, 0, callback, settings, 0xFF, 0);
    else
        sndSetAuxProcessingCallbacks(studio, callback, settings, 0xFF, 0, nullptr, nullptr, 0xFF, 0);
    return true;
}

bool AddAuxEffectA(KitEffectType type, void* settings, SND_STUDIO studio)
{
    return AddAuxEffect(type, settings, false, studio);
}

// Works on the record passed in and does not consult the slot, so the caller must name the type
// the record was prepared as. The callbacks stay installed; only the kit's update step for that
// type runs.
bool UpdateAuxEffectA(KitEffectType type, void* settings)
{
    bool ok = false;
    const char* pFailure = nullptr;
    switch (type) {
    case KIT_EFFECT_NONE:
        // Nothing to update counts as success, and leaving here also avoids the print below, for
        // which no message has been set.
        return true;
    case KIT_EFFECT_REVERB:
        ok = settings != nullptr && sndAuxCallbackUpdateSettingsReverbSTD(static_cast<SND_AUX_REVERBSTD*>(settings));
        pFailure = "UpdateAuxEffect: KIT_EFFECT_REVERB passed in, sndAuxCallbackUpdateSettingsReverbSTD() return is "
                   "FALSE.\n";
        break;
    case KIT_EFFECT_REVERB_HI:
        ok = settings != nullptr && sndAuxCallbackUpdateSettingsReverbHI(static_cast<SND_AUX_REVERBHI*>(settings));
        pFailure = "UpdateAuxEffect: KIT_EFFECT_REVERB_HI passed in, sndAuxCallbackUpdateSettingsReverbHI() return is "
                   "NULL.\n";
        break;
    case KIT_EFFECT_CHORUS:
        ok = settings != nullptr && sndAuxCallbackUpdateSettingsChorus(static_cast<SND_AUX_CHORUS*>(settings));
        pFailure = "UpdateAuxEffect: KIT_EFFECT_CHORUS passed in, sndAuxCallbackUpdateSettingsChorus() return is "
                   "NULL.\n";
        break;
    case KIT_EFFECT_DELAY:
        ok = settings != nullptr && sndAuxCallbackUpdateSettingsDelay(static_cast<SND_AUX_DELAY*>(settings));
        pFailure = "UpdateAuxEffect: KIT_EFFECT_DELAY passed in, sndAuxCallbackUpdateSettingsDelay() return is NULL.\n";
        break;
    default:
        pFailure = "UpdateAuxEffect: Unaccounted-for case.\n";
        break;
    }
    // Each case that gets this far has set pFailure, the unknown type included, so the text is not
    // null when ok is false.
    if (!ok)
        tDebugPrintManager::Print(DC_SOUND, "Error: %s", pFailure);
    return ok;
}

bool ShutdownAuxEffectA()
{
    AuxSlot& slot = Slot(false);
    // No effect recorded in the current slot set is a success, and the kit is not called.
    if (slot.type == KIT_EFFECT_NONE) {
        tDebugPrintManager::Print(DC_SOUND, "PlatAudio::ShutdownAuxEffect() trying to shutdown with KIT_EFFECT_NONE.\n");
        return true;
    }
    // Detached before the effect itself is shut down, so that the kit is no longer set to run the
    // routine on a record whose effect is being taken down.
    sndSetAuxProcessingCallbacks(0, nullptr, nullptr, 0xFF, 0, nullptr, nullptr, 0xFF, 0);
    bool ok = false;
    switch (slot.type) {
    case KIT_EFFECT_REVERB:
        // The slot holds the record as void*, so its type decides the cast; AddAuxEffect writes
        // the two together to keep them matching.
        ok = sndAuxCallbackShutdownReverbSTD(static_cast<SND_AUX_REVERBSTD*>(slot.settings));
        break;
    case KIT_EFFECT_REVERB_HI:
        ok = sndAuxCallbackShutdownReverbHI(static_cast<SND_AUX_REVERBHI*>(slot.settings));
        if (!ok)
            tDebugPrintManager::Print(DC_SOUND, "sndAuxCallbackShutdownReverbHI() returned false.\n");
        break;
    case KIT_EFFECT_CHORUS: ok = sndAuxCallbackShutdownChorus(static_cast<SND_AUX_CHORUS*>(slot.settings)); break;
    case KIT_EFFECT_DELAY: ok = sndAuxCallbackShutdownDelay(static_cast<SND_AUX_DELAY*>(slot.settings)); break;
    default: break;
    }
    return ok;
}

// Changes only which slots later calls look at. Effects already installed are neither moved nor
// shut down, and the result is always true.
bool ActivateDPL2()
{
    gUsingDolbyProLogic2 = true;
    return true;
}

bool DeactivateDPL2()
{
    gUsingDolbyProLogic2 = false;
    return true;
}

bool IsDPL2Active()
{
    return gUsingDolbyProLogic2;
}

// A value outside the enum leaves the kit's mode unchanged.
void SetOutputMode(KitOutputType mode)
{
    switch (mode) {
    case KIT_OUTPUT_MONO: sndOutputMode(SND_OUTPUTMODE_MONO); break;
    case KIT_OUTPUT_STEREO: sndOutputMode(SND_OUTPUTMODE_STEREO); break;
    case KIT_OUTPUT_SURROUND: sndOutputMode(SND_OUTPUTMODE_SURROUND); break;
    default: break;
    }
}

} // namespace PlatAudio
