// The mixer output: OpenAL Soft in loopback mode renders each block (float, 32 kHz, 160 frames) with EFX for the
// auxiliary effects and the low-pass; with a device open, a mixer thread of its own runs the blocks and keeps an
// SDL2 audio queue topped up, so a slow game frame never leaves the device without sound.
#include "platform/snd/snd_local.h"

#include "platform/ar/AR.h"
#include "platform/os/OS.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// What the mixer thread keeps queued on the device. It wakes every millisecond, so the queue only has to cover
// the thread being held off the processor: 60 ms, grown to 1.5 times the longest such wait it has seen (a
// loaded machine), up to 400 ms. It never shrinks back: sound that drops out is worse than sound a little late.
constexpr u32 kQueueMs = 60;
constexpr u32 kMaxQueueMs = 400;
constexpr auto kMixerNap = std::chrono::milliseconds(1);

ALCenum ChannelLayout(u32 channels)
{
    return channels == 1 ? ALC_MONO_SOFT : channels == 6 ? ALC_5POINT1_SOFT : ALC_STEREO_SOFT;
}

// Low-pass strength 0 (open) to 0x3FFF (strongest) as EFX's high-frequency gain.
f32 LowPassGainHF(u16 strength)
{
    return std::pow(0.01f, std::min<u16>(strength, 0x3FFF) / f32(0x3FFF));
}

class sndMixerAL : public sndOutput {
public:
    ~sndMixerAL() override;
    bool Start(bool openDevice);

    u32 Channels() const override { return mChannels; }
    void SetChannels(u32 channels) override;
    void SampleGone(const sndSampleData* pSample) override;
    void Render(f32* pOut) override;
    void StreamSamples(u32 index, const s16* pPcm, u32 count) override;
    void Pump() override;
    u32 DeviceStalls() const override { return mStalls.load(); }

private:
    std::vector<ALCint> Attributes(u32 channels) const;
    ALuint BufferFor(const sndSampleData* pSample);
    void SyncAux();
    void SyncVoices();
    void SyncStreams();
    void DropQueue(u32 index);
    void SetSends(ALuint source, u8 sendA, u8 sendB);
    void SetDirect(ALuint source, bool lowPass, u16 strength);
    void OpenDevice();
    void CloseDevice();
    void MixerThread();
    bool MixOneBlock(u32 queueMs);

    ALCdevice* mpDevice = nullptr;
    ALCcontext* mpContext = nullptr;
    u32 mChannels = 2;
    ALuint mSources[SND_MAX_VOICES] = {};
    u32 mSourceSerial[SND_MAX_VOICES] = {};
    const sndSampleData* mSourceSample[SND_MAX_VOICES] = {};
    std::unordered_map<const sndSampleData*, ALuint> mBuffers;
    ALuint mFilter = 0;
    ALuint mSlots[2] = {};
    ALuint mEffects[2] = {};
    u32 mAuxVersion[2] = {~0u, ~0u};
    ALuint mStreamSources[SND_MAX_STREAMS] = {};
    u32 mStreamSerial[SND_MAX_STREAMS] = {};
    std::deque<ALuint> mQueued[SND_MAX_STREAMS];  // oldest first
    std::vector<ALuint> mFreeStreamBuffers;
    std::vector<f32> mScratch;
    bool mWantDevice = false;
    SDL_AudioDeviceID mAudioDevice = 0;  // changed under the interrupt lock
    std::vector<f32> mDeviceBlock;       // the mixer thread's block
    std::thread mMixer;
    std::atomic<bool> mMixerRun{false};
    std::atomic<u32> mStalls{0};
};

std::vector<ALCint> sndMixerAL::Attributes(u32 channels) const
{
    return {ALC_FORMAT_CHANNELS_SOFT, ChannelLayout(channels), ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY,
            static_cast<ALCint>(SND_MIX_RATE), ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
            ALC_MAX_AUXILIARY_SENDS, 2, 0};
}

bool sndMixerAL::Start(bool openDevice)
{
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE)
        return false;
    mpDevice = alcLoopbackOpenDeviceSOFT(nullptr);
    if (mpDevice == nullptr)
        return false;
    const std::vector<ALCint> attrs = Attributes(mChannels);
    mpContext = alcCreateContext(mpDevice, attrs.data());
    if (mpContext == nullptr || alcMakeContextCurrent(mpContext) == ALC_FALSE)
        return false;
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);  // the kit works Doppler out itself
    alGenSources(SND_MAX_VOICES, mSources);
    alGenSources(SND_MAX_STREAMS, mStreamSources);
    for (ALuint s : mSources)
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    for (ALuint s : mStreamSources)
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alGenFilters(1, &mFilter);
    alFilteri(mFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    alGenAuxiliaryEffectSlots(2, mSlots);
    alGenEffects(2, mEffects);
    if (alGetError() != AL_NO_ERROR)
        return false;
    mScratch.resize(size_t(SND_BLOCK_FRAMES) * 6);
    mDeviceBlock.resize(size_t(SND_BLOCK_FRAMES) * 6);
    mWantDevice = openDevice;
    if (openDevice) {
        const AIInterruptLock lock;
        OpenDevice();
        if (mAudioDevice != 0) {
            mMixerRun = true;
            mMixer = std::thread(&sndMixerAL::MixerThread, this);
        }
    }
    return true;
}

sndMixerAL::~sndMixerAL()
{
    // Not under the interrupt lock: the thread may be waiting for it.
    mMixerRun = false;
    if (mMixer.joinable())
        mMixer.join();
    const AIInterruptLock lock;
    CloseDevice();
    if (mpContext != nullptr) {
        alDeleteSources(SND_MAX_VOICES, mSources);
        for (u32 i = 0; i < SND_MAX_STREAMS; ++i)
            DropQueue(i);
        alDeleteSources(SND_MAX_STREAMS, mStreamSources);
        for (auto& [sample, buffer] : mBuffers)
            alDeleteBuffers(1, &buffer);
        if (!mFreeStreamBuffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(mFreeStreamBuffers.size()), mFreeStreamBuffers.data());
        alDeleteAuxiliaryEffectSlots(2, mSlots);
        alDeleteEffects(2, mEffects);
        alDeleteFilters(1, &mFilter);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(mpContext);
    }
    if (mpDevice != nullptr)
        alcCloseDevice(mpDevice);
}

void sndMixerAL::OpenDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        OSReport("Warning: no audio output (%s); the game runs silent\n", SDL_GetError());
        mWantDevice = false;
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = static_cast<int>(SND_MIX_RATE);
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mChannels);
    want.samples = 512;
    mAudioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mAudioDevice == 0) {
        OSReport("Warning: no audio output (%s); the game runs silent\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mWantDevice = false;
        return;
    }
    SDL_PauseAudioDevice(mAudioDevice, 0);
    sndCore().mDeferHandlers = true;
}

void sndMixerAL::CloseDevice()
{
    if (mAudioDevice != 0) {
        SDL_CloseAudioDevice(mAudioDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mAudioDevice = 0;
    }
    sndCore().mDeferHandlers = false;
}

// One block onto the device's queue when it runs short; false when it is full (or there is no device). The block
// is queued under the lock, so a device closed and reopened for another channel count never gets a stale one.
bool sndMixerAL::MixOneBlock(u32 queueMs)
{
    const AIInterruptLock lock;
    if (mAudioDevice == 0)
        return false;
    const u32 target = SND_MIX_RATE * queueMs / 1000 * mChannels * sizeof(f32);
    if (SDL_GetQueuedAudioSize(mAudioDevice) >= target)
        return false;
    sndHostRunBlock(mDeviceBlock.data());
    SDL_QueueAudio(mAudioDevice, mDeviceBlock.data(), SND_BLOCK_FRAMES * mChannels * sizeof(f32));
    return true;
}

void sndMixerAL::MixerThread()
{
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);  // where the system allows it; the queue copes otherwise
    u32 queueMs = kQueueMs;
    auto last = std::chrono::steady_clock::now();
    while (mMixerRun.load()) {
        const auto now = std::chrono::steady_clock::now();
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        last = now;
        if (waited > queueMs)
            ++mStalls;
        queueMs = std::clamp(static_cast<u32>(waited * 3 / 2), queueMs, kMaxQueueMs);
        if (!MixOneBlock(queueMs))
            std::this_thread::sleep_for(kMixerNap);
    }
}

void sndMixerAL::SetChannels(u32 channels)
{
    if (channels == mChannels)
        return;
    mChannels = channels;
    const std::vector<ALCint> attrs = Attributes(channels);
    // The device is reset in place: sources, buffers and effects live on, so voices keep playing.
    if (alcResetDeviceSOFT(mpDevice, attrs.data()) == ALC_FALSE)
        OSReport("Error: sound output cannot switch to %u channels\n", channels);
    if (mAudioDevice != 0) {
        CloseDevice();
        OpenDevice();
    }
}

ALuint sndMixerAL::BufferFor(const sndSampleData* pSample)
{
    auto it = mBuffers.find(pSample);
    if (it != mBuffers.end())
        return it->second;
    const sndBankSample& info = pSample->mInfo;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, sndSamplePcm(*pSample), static_cast<ALsizei>(info.mCount * sizeof(s16)),
                 static_cast<ALsizei>(info.mRate));
    if (info.mLoopLength > 0) {
        const ALint points[2] = {static_cast<ALint>(info.mLoopStart),
                                 static_cast<ALint>(info.mLoopStart + info.mLoopLength)};
        alBufferiv(buffer, AL_LOOP_POINTS_SOFT, points);
    }
    mBuffers[pSample] = buffer;
    return buffer;
}

void sndMixerAL::SampleGone(const sndSampleData* pSample)
{
    for (u32 i = 0; i < SND_MAX_VOICES; ++i) {
        if (mSourceSample[i] == pSample) {
            alSourceStop(mSources[i]);
            alSourcei(mSources[i], AL_BUFFER, 0);
            mSourceSample[i] = nullptr;
            mSourceSerial[i] = 0;
        }
    }
    auto it = mBuffers.find(pSample);
    if (it != mBuffers.end()) {
        alDeleteBuffers(1, &it->second);
        mBuffers.erase(it);
    }
}

void sndMixerAL::SetDirect(ALuint source, bool lowPass, u16 strength)
{
    if (!lowPass) {
        alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
        return;
    }
    alFilterf(mFilter, AL_LOWPASS_GAIN, 1.0f);
    alFilterf(mFilter, AL_LOWPASS_GAINHF, LowPassGainHF(strength));
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(mFilter));  // the source copies the filter's values
}

void sndMixerAL::SetSends(ALuint source, u8 sendA, u8 sendB)
{
    const u8 sends[2] = {sendA, sendB};
    for (ALint k = 0; k < 2; ++k) {
        const bool on = sends[k] > 0 && sndCore().mAux[k].mCallback != nullptr;
        alFilterf(mFilter, AL_LOWPASS_GAIN, sends[k] / 127.0f);
        alFilterf(mFilter, AL_LOWPASS_GAINHF, 1.0f);
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, on ? static_cast<ALint>(mSlots[k]) : AL_EFFECTSLOT_NULL, k,
                   static_cast<ALint>(mFilter));
    }
}

void sndMixerAL::SyncAux()
{
    for (u32 k = 0; k < 2; ++k) {
        const sndAuxSlot& aux = sndCore().mAux[k];
        if (aux.mVersion == mAuxVersion[k])
            continue;
        mAuxVersion[k] = aux.mVersion;
        ALuint effect = mEffects[k];
        f32 gain = 1.0f;
        if (aux.mCallback == sndAuxCallbackReverbSTD || aux.mCallback == sndAuxCallbackReverbHI) {
            const auto* r = static_cast<const SND_AUX_REVERBSTD*>(aux.mpSettings);
            const bool hi = aux.mCallback == sndAuxCallbackReverbHI;
            alEffecti(effect, AL_EFFECT_TYPE, hi ? AL_EFFECT_EAXREVERB : AL_EFFECT_REVERB);
            const f32 decay = std::clamp(r->mTime, 0.1f, 20.0f);
            const f32 delay = std::clamp(r->mPreDelay, 0.0f, 0.3f);
            const f32 hf = std::clamp(1.0f - 0.9f * r->mDamping, 0.1f, 2.0f);
            const f32 diffusion = std::clamp(r->mColoration, 0.0f, 1.0f);
            alEffectf(effect, hi ? AL_EAXREVERB_DECAY_TIME : AL_REVERB_DECAY_TIME, decay);
            alEffectf(effect, hi ? AL_EAXREVERB_REFLECTIONS_DELAY : AL_REVERB_REFLECTIONS_DELAY, delay);
            alEffectf(effect, hi ? AL_EAXREVERB_DECAY_HFRATIO : AL_REVERB_DECAY_HFRATIO, hf);
            alEffectf(effect, hi ? AL_EAXREVERB_DIFFUSION : AL_REVERB_DIFFUSION, diffusion);
            gain = r->mTempDisableFX ? 0.0f : std::clamp(r->mMix, 0.0f, 1.0f);
        } else if (aux.mCallback == sndAuxCallbackChorus) {
            const auto* c = static_cast<const SND_AUX_CHORUS*>(aux.mpSettings);
            alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_CHORUS);
            alEffectf(effect, AL_CHORUS_DELAY, std::clamp(c->mBaseDelay / 1000.0f, 0.0f, 0.016f));
            alEffectf(effect, AL_CHORUS_DEPTH, std::clamp(f32(c->mVariation) / f32(c->mBaseDelay), 0.0f, 1.0f));
            alEffectf(effect, AL_CHORUS_RATE, std::clamp(1000.0f / f32(c->mPeriod), 0.0f, 10.0f));
        } else if (aux.mCallback == sndAuxCallbackDelay) {
            const auto* d = static_cast<const SND_AUX_DELAY*>(aux.mpSettings);
            alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_ECHO);
            alEffectf(effect, AL_ECHO_DELAY, std::clamp(d->mDelay[0] / 1000.0f, 0.0f, 0.207f));
            alEffectf(effect, AL_ECHO_LRDELAY, std::clamp(d->mDelay[1] / 1000.0f, 0.0f, 0.404f));
            alEffectf(effect, AL_ECHO_FEEDBACK, std::clamp(d->mFeedback[0] / 100.0f, 0.0f, 0.99f));
            gain = std::clamp(d->mOutput[0] / 100.0f, 0.0f, 1.0f);
        } else {
            alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_NULL);
        }
        alAuxiliaryEffectSlotf(mSlots[k], AL_EFFECTSLOT_GAIN, gain);
        alAuxiliaryEffectSloti(mSlots[k], AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect));
    }
}

void sndMixerAL::SyncVoices()
{
    for (u32 i = 0; i < SND_MAX_VOICES; ++i) {
        const sndVoice& v = sndCore().mVoices[i];
        const ALuint src = mSources[i];
        if (!v.mActive) {
            if (mSourceSerial[i] != 0) {
                alSourceStop(src);
                alSourcei(src, AL_BUFFER, 0);
                mSourceSerial[i] = 0;
                mSourceSample[i] = nullptr;
            }
            continue;
        }
        const bool start = mSourceSerial[i] != v.mSerial;
        if (start) {
            alSourceStop(src);
            alSourcei(src, AL_BUFFER, static_cast<ALint>(BufferFor(v.mpSample)));
            alSourcei(src, AL_LOOPING, v.mpSample->mInfo.mLoopLength > 0 ? AL_TRUE : AL_FALSE);
            mSourceSerial[i] = v.mSerial;
            mSourceSample[i] = v.mpSample;
        }
        alSourcef(src, AL_GAIN, v.mGain);
        alSourcef(src, AL_PITCH, v.mPitch);
        alSource3f(src, AL_POSITION, v.mDir[0], v.mDir[1], v.mDir[2]);
        SetDirect(src, v.mFilterOn, v.mFilter);
        SetSends(src, v.mSendA, v.mSendB);
        if (start)
            alSourcePlay(src);
    }
}

void sndMixerAL::StreamSamples(u32 index, const s16* pPcm, u32 count)
{
    const sndStreamState& s = sndCore().mStreams[index];
    const ALuint src = mStreamSources[index];
    ALint processed = 0, state = 0;
    alGetSourcei(src, AL_BUFFERS_PROCESSED, &processed);
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    for (; processed > 0 && !mQueued[index].empty(); --processed) {
        ALuint done = 0;
        alSourceUnqueueBuffers(src, 1, &done);
        mQueued[index].pop_front();
        mFreeStreamBuffers.push_back(done);
    }
    // A stopped source counts every buffer queued on it as played: back to the initial state, so what is queued
    // from here waits for the next start.
    if (state == AL_STOPPED)
        alSourceRewind(src);
    if (count == 0)
        return;
    ALuint buffer = 0;
    if (mFreeStreamBuffers.empty()) {
        alGenBuffers(1, &buffer);
    } else {
        buffer = mFreeStreamBuffers.back();
        mFreeStreamBuffers.pop_back();
    }
    alBufferData(buffer, AL_FORMAT_MONO16, pPcm, static_cast<ALsizei>(count * sizeof(s16)),
                 static_cast<ALsizei>(s.mFrq));
    alSourceQueueBuffers(src, 1, &buffer);
    mQueued[index].push_back(buffer);
}

void sndMixerAL::DropQueue(u32 index)
{
    // Detaching drops every queued buffer, played or not; a rewound source is stopped in its initial state.
    alSourceRewind(mStreamSources[index]);
    alSourcei(mStreamSources[index], AL_BUFFER, 0);
    mFreeStreamBuffers.insert(mFreeStreamBuffers.end(), mQueued[index].begin(), mQueued[index].end());
    mQueued[index].clear();
}

void sndMixerAL::SyncStreams()
{
    for (u32 i = 0; i < SND_MAX_STREAMS; ++i) {
        const sndStreamState& s = sndCore().mStreams[i];
        const ALuint src = mStreamSources[i];
        const bool live = s.mUsed && s.mActive;
        if (!live || mStreamSerial[i] != s.mSerial) {
            // Stopped, freed or replaced: drop what is queued, unless this block's samples are the first of a
            // newly started stream.
            const bool fresh = live && mStreamSerial[i] == 0 && mQueued[i].size() <= 1;
            if (!fresh)
                DropQueue(i);
            mStreamSerial[i] = live ? s.mSerial : 0;
            if (!live)
                continue;
        }
        const f32 az = std::clamp((s.mPan - 64.0f) / 63.0f * 90.0f, -90.0f, 90.0f) * 3.14159265f / 180.0f;
        alSource3f(src, AL_POSITION, std::sin(az), 0, -std::cos(az));
        alSourcef(src, AL_GAIN, s.mVol / 127.0f);
        SetDirect(src, s.mLpfOn, s.mLpf);
        SetSends(src, s.mAuxA, s.mAuxB);
        // Playback starts (or resumes after running dry) one block behind, so the resampler never starves.
        ALint state = 0, queued = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        alGetSourcei(src, AL_BUFFERS_QUEUED, &queued);
        if (state != AL_PLAYING && queued >= 2)
            alSourcePlay(src);
    }
}

void sndMixerAL::Render(f32* pOut)
{
    SyncAux();
    SyncVoices();
    SyncStreams();
    f32* out = pOut != nullptr ? pOut : mScratch.data();
    alcRenderSamplesSOFT(mpDevice, out, static_cast<ALCsizei>(SND_BLOCK_FRAMES));
}

void sndMixerAL::Pump()
{
    const AIInterruptLock lock;
    if (mAudioDevice != 0) {
        // The mixer thread runs the blocks; the handlers queue their disc reads from this thread.
        sndStreamsOfferPlayed();
        return;
    }
    // No device: blocks follow the OS clock and are dropped.
    const u32 due = sndHostDueBlocks();
    for (u32 i = 0; i < due; ++i)
        sndHostRunBlock(nullptr);
}

} // namespace

std::unique_ptr<sndOutput> sndCreateMixer(bool openDevice)
{
    auto mixer = std::make_unique<sndMixerAL>();
    if (!mixer->Start(openDevice))
        return nullptr;
    return mixer;
}
