// SDL's disk audio driver as the sound device of a test: the mixer's output lands in a file that the test reads
// back and measures in 5 ms blocks.
#pragma once

#include "platform/snd/snd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

class sndDiskDevice {
public:
    // Points SDL's audio at a file of this process's own; the next device opened writes into it.
    sndDiskDevice()
        : mPath(std::filesystem::temp_directory_path() / ("snddevice_" + std::to_string(::getpid()) + ".raw"))
    {
        std::filesystem::remove(mPath);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", mPath.c_str(), 1);
    }
    ~sndDiskDevice()
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(mPath);
    }
    sndDiskDevice(const sndDiskDevice&) = delete;
    sndDiskDevice& operator=(const sndDiskDevice&) = delete;

    // False when SDL has no disk driver here (the device did not open).
    bool Opened() const { return std::filesystem::exists(mPath); }

    // What reached the device: interleaved float stereo at the mix rate.
    std::vector<f32> Read() const
    {
        std::ifstream in(mPath, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<f32> out(bytes.size() / sizeof(f32));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(f32));
        return out;
    }

    // Blocks of 160 stereo frames between the first and the last frame where `channel` sounds, and how many of
    // them stay below `floor` throughout.
    struct Silence {
        u32 mBlocks = 0;
        u32 mSilent = 0;
    };
    static Silence SilentBlocks(const std::vector<f32>& out, u32 channel, f32 floor = 0.01f)
    {
        size_t first = out.size(), last = 0;
        for (size_t i = channel; i < out.size(); i += 2)
            if (std::abs(out[i]) > floor) {
                first = std::min(first, i - channel);
                last = i - channel;
            }
        Silence s;
        const size_t blockValues = size_t(SND_BLOCK_FRAMES) * 2;
        for (size_t b = first; b + blockValues <= last; b += blockValues, ++s.mBlocks) {
            f32 peak = 0;
            for (size_t i = b + channel; i < b + blockValues; i += 2)
                peak = std::max(peak, std::abs(out[i]));
            s.mSilent += peak < floor;
        }
        return s;
    }

private:
    std::filesystem::path mPath;
};
