// Disc streams on the kit's recorder: a temporary disc of stream files, the file system over it, the kit with its
// seven stream rings, a tap that keeps what each kit stream played, and frames that step the kit and the disc.
#pragma once

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "engine/qorra/src/plataudio/QxStream.h"
#include "platform/dvd/DVD.h"
#include "platform/snd/sndADPCM.h"
#include "platform/snd/sndHost.h"
#include "tools/snd/ADPCMEncoder.h"
#include "tools/snd/StreamWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Samples of a sine tone (rate 32 kHz).
inline std::vector<s16> StreamTone(u32 count, f64 hz, f64 amplitude = 12000)
{
    std::vector<s16> out(count);
    for (u32 i = 0; i < count; ++i)
        out[i] = static_cast<s16>(amplitude * std::sin(6.283185307179586 * hz * i / 32000.0));
    return out;
}

// What the kit plays of a channel: its samples encoded and decoded again, `times` times over, the decoder's
// history running on from one pass into the next.
inline std::vector<s16> DecodedPcm(const std::vector<s16>& pcm, u32 times = 1)
{
    const std::vector<u8> data = ADPCMEncode(pcm);
    const u32 samples = static_cast<u32>(data.size() / SND_ADPCM_FRAME_BYTES * SND_ADPCM_FRAME_SAMPLES);
    std::vector<s16> out(size_t(samples) * times);
    sndADPCMHistory hist;
    for (u32 t = 0; t < times; ++t)
        sndADPCMDecode(data.data(), data.size(), kADPCMDefaultCoefs, hist, 0, samples, out.data() + size_t(t) * samples);
    return out;
}

class StreamDisc {
public:
    // The disc and the file system only.
    void StartDisc()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "streamdiscXXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        mDisc = pattern;
        std::filesystem::create_directories(mDisc / "audio/data/streams");
        DVDSetRoot(mDisc.c_str());
        zkInitMemory();
        zkInitFileSystem();
        mDiscStarted = true;
    }
    // The seven rings and the tap, over a kit already running.
    void StartRings()
    {
        PlatAudio::InitStreaming();
        PlatAudio::ConfigureStreamBuffers(7);
        s_played.clear();
        sndHostSetStreamTap(&Tap);
    }
    // Disc, kit on the recorder, rings.
    void Start()
    {
        StartDisc();
        sndHostDesc desc;
        ASSERT_TRUE(sndHostStartup(desc));
        ASSERT_TRUE(PlatAudio::Initialize(false));
        mKitStarted = true;
        StartRings();
    }
    void Stop()
    {
        sndHostSetStreamTap(nullptr);
        if (mKitStarted) {
            mKitStarted = false;
            Drain();
            PlatAudio::Shutdown();
            sndHostShutdown();
        }
        StopDisc();
    }
    void StopDisc()
    {
        if (!mDiscStarted)
            return;
        mDiscStarted = false;
        Drain();
        DVDSetRoot("data");
        std::filesystem::remove_all(mDisc);
    }

    // A stream file on the disc at "audio/data/streams/<name>"; its path for zkOpen.
    std::string Write(const std::string& name, const std::vector<u8>& bytes)
    {
        std::ofstream out(mDisc / "audio/data/streams" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return "audio/data/streams/" + name;
    }
    void WriteText(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories((mDisc / path).parent_path());
        std::ofstream(mDisc / path) << text;
    }

    // One frame: the kit moves `blocks` 5 ms blocks on, the disc serves a few requests.
    static void Frame(u32 blocks = 3, u32 services = 6)
    {
        sndHostAdvance(blocks);
        for (u32 i = 0; i < services; ++i)
            zkServiceFileSystem();
    }
    // Frames until `done` holds (at most `limit`); whether it did.
    template <typename F>
    static bool FramesUntil(F done, u32 limit = 2000)
    {
        for (u32 i = 0; i < limit; ++i) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    static void Drain()
    {
        for (int i = 0; i < 2000; ++i)
            zkServiceFileSystem();
    }

    static QxAudioStreaming::AudioBufferMgr& Rings() { return *PlatAudio::GetStreamBufferMgr(); }
    // What a ring's kit stream has played.
    static const std::vector<s16>& Played(const QxAudioStreaming::AudioStreamBuffer* pRing)
    {
        return s_played[pRing->m_StreamId];
    }
    static std::vector<s16>& PlayedById(SND_STREAMID id) { return s_played[id]; }

protected:
    static void Tap(SND_STREAMID id, const s16* pPcm, u32 count)
    {
        std::vector<s16>& v = s_played[id];
        v.insert(v.end(), pPcm, pPcm + count);
    }
    static inline std::map<SND_STREAMID, std::vector<s16>> s_played;
    std::filesystem::path mDisc;
    bool mDiscStarted = false;
    bool mKitStarted = false;
};
