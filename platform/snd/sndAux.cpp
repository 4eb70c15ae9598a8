// The auxiliary effects behind sends A and B: the routines that check, update and release their settings.
#include "platform/snd/snd_local.h"

#include "platform/ar/AR.h"

namespace {

bool InRange(f32 v, f32 lo, f32 hi)
{
    return v >= lo && v <= hi;  // false for NaN
}

// The null test comes first, so the fields are read only when there is a record. Bounds are
// inclusive: a mTime of 0.01f passes and 0 fails, and a NaN in a checked field refuses the whole
// record.
bool ReverbOk(const SND_AUX_REVERBSTD* p)
{
    return p != nullptr && InRange(p->mColoration, 0, 1) && InRange(p->mMix, 0, 1) && InRange(p->mTime, 0.01f, 10) &&
           InRange(p->mDamping, 0, 1) && InRange(p->mPreDelay, 0, 0.1f);
}

// ReverbOk covers null and the fields shared with the standard reverb. It has to run first,
// because mCrosstalk is then read straight through p.
bool ReverbHiOk(const SND_AUX_REVERBHI* p)
{
    return ReverbOk(p) && InRange(p->mCrosstalk, 0, 1);
}

bool ChorusOk(const SND_AUX_CHORUS* p)
{
    return p != nullptr && p->mBaseDelay >= 5 && p->mBaseDelay <= 15 && p->mVariation <= 5 && p->mPeriod >= 500 &&
           p->mPeriod <= 10000;
}

bool DelayOk(const SND_AUX_DELAY* p)
{
    if (p == nullptr)
        return false;
    // One bad entry refuses the whole record. The limits themselves pass: a delay of 10 or 200 is
    // accepted, while a feedback of 100 is not.
    for (u32 i = 0; i < 3; ++i)
        if (p->mDelay[i] < 10 || p->mDelay[i] > 200 || p->mFeedback[i] > 99 || p->mOutput[i] > 100)
            return false;
    return true;
}

// A changed record is picked up by the output at its next block.
bool Updated(const void* p, bool ok, const char* pName)
{
    // sndSetAuxProcessingCallbacks takes the same lock, so a slot cannot be given another record
    // between the match and the increment.
    const AIInterruptLock lock;
    // Slots are matched by the record's address: a record set on both sends bumps both versions,
    // and one that no slot holds bumps none yet still returns true. Null cannot match an empty
    // slot, because the callers pass ok as false for it.
    if (ok)
        for (sndAuxSlot& slot : sndCore().mAux)
            if (slot.mpSettings == p)
                ++slot.mVersion;
    sndLog("%s() = %d", pName, ok);
    return ok;
}

} // namespace

void sndAuxCallbackReverbSTD(u8, void*, void*) {}
void sndAuxCallbackReverbHI(u8, void*, void*) {}
void sndAuxCallbackChorus(u8, void*, void*) {}
void sndAuxCallbackDelay(u8, void*, void*) {}

bool sndAuxCallbackPrepareReverbSTD(SND_AUX_REVERBSTD* p) { return Updated(p, ReverbOk(p), "PrepareReverbSTD"); }
bool sndAuxCallbackPrepareReverbHI(SND_AUX_REVERBHI* p) { return Updated(p, ReverbHiOk(p), "PrepareReverbHI"); }
bool sndAuxCallbackPrepareChorus(SND_AUX_CHORUS* p) { return Updated(p, ChorusOk(p), "PrepareChorus"); }
bool sndAuxCallbackPrepareDelay(SND_AUX_DELAY* p) { return Updated(p, DelayOk(p), "PrepareDelay"); }

bool sndAuxCallbackUpdateSettingsReverbSTD(SND_AUX_REVERBSTD* p)
{
    return Updated(p, ReverbOk(p), "UpdateSettingsReverbSTD");
}
bool sndAuxCallbackUpdateSettingsReverbHI(SND_AUX_REVERBHI* p)
{
    return Updated(p, ReverbHiOk(p), "UpdateSettingsReverbHI");
}
bool sndAuxCallbackUpdateSettingsChorus(SND_AUX_CHORUS* p) { return Updated(p, ChorusOk(p), "UpdateSettingsChorus"); }
bool sndAuxCallbackUpdateSettingsDelay(SND_AUX_DELAY* p) { return Updated(p, DelayOk(p), "UpdateSettingsDelay"); }

// Shutdown refuses only null, so a record whose fields have since gone out of range can still be
// shut down.
bool sndAuxCallbackShutdownReverbSTD(SND_AUX_REVERBSTD* p) { return Updated(p, p != nullptr, "ShutdownReverbSTD"); }
bool sndAuxCallbackShutdownReverbHI(SND_AUX_REVERBHI* p) { return Updated(p, p != nullptr, "ShutdownReverbHI"); }
bool sndAuxCallbackShutdownChorus(SND_AUX_CHORUS* p) { return Updated(p, p != nullptr, "ShutdownChorus"); }
bool sndAuxCallbackShutdownDelay(SND_AUX_DELAY* p) { return Updated(p, p != nullptr, "ShutdownDelay"); }

void sndSetAuxProcessingCallbacks(SND_STUDIO studio, SND_AUX_CALLBACK auxA, void* pUserA, u8 midiA, u32 /*unusedA*/,
                                  SND_AUX_CALLBACK auxB, void* pUserB, u8 midiB, u32 /*unusedB*/)
{
    const AIInterruptLock lock;
    sndAuxSlot* slots = sndCore().mAux;
    slots[0].mCallback = auxA;
    // A send without a callback drops its user pointer, so a later update of that record no longer
    // matches this slot.
    slots[0].mpSettings = auxA != nullptr ? pUserA : nullptr;
    ++slots[0].mVersion;
    slots[1].mCallback = auxB;
    slots[1].mpSettings = auxB != nullptr ? pUserB : nullptr;
    ++slots[1].mVersion;
    sndLog("sndSetAuxProcessingCallbacks(%u, %s, %u, %s, %u)", studio, auxA != nullptr ? "A" : "none", midiA,
           auxB != nullptr ? "B" : "none", midiB);
}
