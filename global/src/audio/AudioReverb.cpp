// The stadium reverb presets of DefaultAudioOptions.ini.
#include "global/src/audio/Audio.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "global/src/audio/AudioLoader.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Audio {
namespace {

// Keeps one auxiliary reverb effect in step with the stadium. InitializeReverb reads the stadium's
// preset, copies it into one of these four records and adds the effect, or updates it when
// AudioLoader::gReverbOn says it is already there. UpdateReverbSettingsToOff and ShutdownReverb
// only act while that flag is set. The records are static because their addresses are handed to
// PlatAudio.
SND_AUX_REVERBSTD gReverbStdSettings, gDPL2ReverbStdSettings;
SND_AUX_REVERBHI gReverbHiSettings, gDPL2ReverbHiSettings;
// Set from the preset by InitializeReverb and read by both CurrentRecord and CurrentType, so the
// record and the effect type passed together agree.
bool gbUseHiQualityReverb = false;

// The record the current output and quality use.
SND_AUX_REVERBSTD* CurrentRecord()
{
    const bool dpl2 = PlatAudio::IsDPL2Active();
    if (gbUseHiQualityReverb)
        return dpl2 ? &gDPL2ReverbHiSettings : &gReverbHiSettings;
    return dpl2 ? &gDPL2ReverbStdSettings : &gReverbStdSettings;
}

PlatAudio::KitEffectType CurrentType()
{
    return gbUseHiQualityReverb ? PlatAudio::KIT_EFFECT_REVERB_HI : PlatAudio::KIT_EFFECT_REVERB;
}

} // namespace

// Stadium 2 gives "STAD_BRUMM" and -1 gives "DEFAULT"; any other number outside 0 to 6 gives
// "NOT_YET_DEFINED". The result is a string literal, so it is never null and needs no release.
const char* GetReverbPrefix(s32 stadium)
{
    static const char* const kPrefixes[] = {"STAD_ZIBBO", "STAD_QUELLA", "STAD_BRUMM", "STAD_GORRIK",
                                            "STAD_JORVEL", "STAD_SUPER",  "STAD_DOME"};
    if (stadium == -1)
        return "DEFAULT";
    return stadium >= 0 && stadium < 7 ? kPrefixes[stadium] : "NOT_YET_DEFINED";
}

// Keys are the prefix plus a suffix, such as "STAD_BRUMM Reverb Mix" for stadium 2. The file is
// loaded anew on each call, and a missing key takes the default given beside it.
ReverbPreset ReadReverbPreset(s32 stadium)
{
    Config options;
    options.LoadFromFile("DefaultAudioOptions.ini");
    const std::string prefix = GetReverbPrefix(stadium);
    const auto number = [&](const char* suffix, f32 def) {
        const std::string key = prefix + suffix;
        const f32 value = options.Get<float>(key.c_str(), def);
        // A NaN would pass through std::clamp unchanged, since its comparisons are all false, so
        // it is replaced here before the clamps below.
        if (std::isfinite(value))
            return value;
        zkPrintf("Error: DefaultAudioOptions.ini: \"%s\" is not a number; %g is used\n", key.c_str(),
                 static_cast<double>(def));
        return def;
    };
    ReverbPreset p;
    p.bHighQuality = options.Get<bool>((prefix + " Use High Quality Reverb").c_str(), true);
    // The clamps keep values just inside their limits: a coloration of 1.0 becomes 0.9999, and the
    // crosstalk default of 0.0 comes out as 0.0001.
    p.coloration = std::clamp(number(" Reverb Coloration", 0.9f), 0.0001f, 0.9999f);
    p.mix = std::clamp(number(" Reverb Mix", 0.3f), 0.0001f, 0.9999f);
    p.time = std::clamp(number(" Reverb Time", 3.5f), 0.0101f, 9.9999f);
    p.damping = std::clamp(number(" Reverb Damping", 0.5f), 0.0001f, 0.9999f);
    p.preDelay = std::clamp(number(" Reverb Pre Delay", 0.1f), 0.0001f, 0.0999f);
    p.crosstalk = std::clamp(number(" Reverb Crosstalk", 0.0f), 0.0001f, 0.9999f);
    return p;
}

bool InitializeReverb(s32 stadium, SND_STUDIO studio)
{
    // Counts as success although nothing is read or added; gReverbOn keeps its value.
    if (AudioLoader::gbDisableReverb)
        return true;
    const ReverbPreset p = ReadReverbPreset(stadium);
    // Must come before CurrentRecord, which chooses the record by this flag.
    gbUseHiQualityReverb = p.bHighQuality;
    SND_AUX_REVERBSTD* record = CurrentRecord();
    record->mTempDisableFX = false;
    record->mColoration = p.coloration;
    record->mMix = p.mix;
    record->mTime = p.time;
    record->mDamping = p.damping;
    record->mPreDelay = p.preDelay;
    // The cast is valid only under this flag, because only then did CurrentRecord return one of
    // the high-quality records.
    if (gbUseHiQualityReverb)
        static_cast<SND_AUX_REVERBHI*>(record)->mCrosstalk = p.crosstalk;
    bool ok;
    // The effect is added once and from then on changed in place; the studio matters only when it
    // is added.
    if (AudioLoader::gReverbOn) {
        tDebugPrintManager::Print(DC_SOUND, "Reverb already on, calling UpdateAuxEffectA().\n");
        ok = PlatAudio::UpdateAuxEffectA(CurrentType(), record);
    } else {
        tDebugPrintManager::Print(DC_SOUND,
            "Reverb hasn't been turned on yet, this must be the very 1st time from Audio::Initialize().\n");
        tDebugPrintManager::Print(DC_SOUND, "Calling AddAuxEffectA().\n");
        ok = PlatAudio::AddAuxEffectA(CurrentType(), record, studio);
        // A failed add leaves the flag false, so the next call tries to add again instead of
        // updating.
        AudioLoader::gReverbOn = ok;
    }
    tDebugPrintManager::Print(DC_SOUND, ok ? "Audio::InitializeReverb() successful...\n"
                                           : "Audio::InitializeReverb() unsuccessful.\n");
    return ok;
}

// The effect stays added and gReverbOn stays true; only its values drop, so a later
// InitializeReverb can bring it back with an update.
bool UpdateReverbSettingsToOff()
{
    if (!AudioLoader::gReverbOn) {
        tDebugPrintManager::Print(DC_SOUND, "Audio::UpdateReverbSettingsToOff(), gReverbOn should never be off.\n");
        return false;
    }
    tDebugPrintManager::Print(DC_SOUND, "Audio::UpdateReverbSettingsToOff(), now updating reverb to off...\n");
    SND_AUX_REVERBSTD* record = CurrentRecord();
    record->mTime = 0.0101f;
    record->mPreDelay = 0.0001f;
    record->mColoration = 0.0001f;
    record->mMix = 0.0001f;
    // Damping goes to its upper limit, while the other values go to the lower limits
    // ReadReverbPreset clamps to.
    record->mDamping = 0.9999f;
    if (gbUseHiQualityReverb)
        static_cast<SND_AUX_REVERBHI*>(record)->mCrosstalk = 0.0001f;
    if (!PlatAudio::UpdateAuxEffectA(CurrentType(), record)) {
        tDebugPrintManager::Print(DC_SOUND,
            "Audio::UpdateReverbSettingsToOff(), PlatAudio::UpdateAuxEffectA() returned false.\n");
        return false;
    }
    return true;
}

bool ShutdownReverb()
{
    if (!AudioLoader::gReverbOn) {
        tDebugPrintManager::Print(DC_SOUND, "Audio::ShutdownReverb(), gReverbOn should never be off.\n");
        return false;
    }
    tDebugPrintManager::Print(DC_SOUND, "Audio::ShutdownReverb(), turning reverb off at %d\n",
                              static_cast<int>(GetAudioTimer()));
    tDebugPrintManager::Print(DC_SOUND, "Audio::ShutdownReverb(), now shutting reverb down...\n");
    const bool ok = PlatAudio::ShutdownAuxEffectA();
    if (!ok)
        tDebugPrintManager::Print(DC_SOUND,
            "Audio::ShutdownReverb(), PlatAudio::ShutdownAuxEffectA() returned false.\n");
    // Cleared even when the shutdown failed, so the next InitializeReverb adds the effect afresh.
    AudioLoader::gReverbOn = false;
    return ok;
}

} // namespace Audio
