// The members of replayed objects, written into and read from a replay frame. One template body per object
// visits its members in order for both directions: Replayable<N>(frame, member) with the member's interval
// tag N (0: every frame; 1 or 3: only frames of that interval, the cursor does not move otherwise), and
// Replayable<N, FloatCompressor<...>>(frame, f) for a quantised float. Raw values are big-endian; a value that
// cannot be read keeps what it held.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"
#include "engine/global/src/replay/FloatCompressor.h"
#include "engine/global/src/sanim/ReplayFrame.h"

#include <cstring>
#include <type_traits>

// How one kind of value is stored. The primary form stores a composite by calling its own Replay.
template <typename T>
struct ReplayCodec {
    static void Save(SaveFrame& f, T& v) { v.Replay(f); }
    static void Load(LoadFrame& f, T& v) { v.Replay(f); }
};

// Integers, enums and bools of 1, 2 or 4 bytes; a bool reads any non-zero byte as true.
template <typename T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
struct ReplayCodec<T> {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4, "1, 2 or 4 bytes");
    static void Save(SaveFrame& f, const T& v)
    {
        const u32 raw = static_cast<u32>(v);
        if constexpr (sizeof(T) == 1) {
            f.mFrame.WriteU8(static_cast<u8>(raw));
        } else if constexpr (sizeof(T) == 2) {
            const u8 b[2] = {static_cast<u8>(raw >> 8), static_cast<u8>(raw)};
            f.mFrame.Write(b, 2);
        } else {
            f.mFrame.WriteU32(raw);
        }
    }
    static void Load(LoadFrame& f, T& v)
    {
        if constexpr (sizeof(T) == 1) {
            u8 b;
            if (f.mFrame.ReadU8(&b)) {
                if constexpr (std::is_same_v<T, bool>)
                    v = b != 0;
                else
                    v = static_cast<T>(b);
            }
        } else if constexpr (sizeof(T) == 2) {
            u8 b[2];
            if (f.mFrame.Read(b, 2))
                v = static_cast<T>((b[0] << 8) | b[1]);
        } else {
            u32 raw;
            if (f.mFrame.ReadU32(&raw))
                v = static_cast<T>(raw);
        }
    }
};

template <>
struct ReplayCodec<f32> {
    static void Save(SaveFrame& f, const f32& v)
    {
        u32 bits;
        std::memcpy(&bits, &v, 4);
        f.mFrame.WriteU32(bits);
    }
    static void Load(LoadFrame& f, f32& v)
    {
        u32 bits;
        if (f.mFrame.ReadU32(&bits))
            std::memcpy(&v, &bits, 4);
    }
};

// Vectors and quaternions: their components as floats, x first.
template <typename T>
    requires(std::is_same_v<T, zkVector3> || std::is_same_v<T, zkQuaternion>)
struct ReplayCodec<T> {
    template <typename Frame>
    static void Each(Frame& f, std::conditional_t<std::is_same_v<Frame, SaveFrame>, const T&, T&> v)
    {
        for (auto& e : v.e) {
            if constexpr (std::is_same_v<Frame, SaveFrame>)
                ReplayCodec<f32>::Save(f, e);
            else
                ReplayCodec<f32>::Load(f, e);
        }
    }
    static void Save(SaveFrame& f, const T& v) { Each<SaveFrame>(f, v); }
    static void Load(LoadFrame& f, T& v) { Each<LoadFrame>(f, v); }
};

template <int Min, int Max, int Bits>
struct ReplayCodec<FloatCompressor<Min, Max, Bits>> {
    using C = FloatCompressor<Min, Max, Bits>;
    static void Save(SaveFrame& f, const f32& v)
    {
        const u32 code = C::Encode(v);
        if constexpr (C::kBytes == 1)
            f.mFrame.WriteU8(static_cast<u8>(code));
        else
            f.mFrame.WriteU16LowFirst(static_cast<u16>(code));
    }
    static void Load(LoadFrame& f, f32& v)
    {
        if constexpr (C::kBytes == 1) {
            u8 code;
            if (f.mFrame.ReadU8(&code))
                v = C::Decode(code);
        } else {
            u16 code;
            if (f.mFrame.ReadU16LowFirst(&code))
                v = C::Decode(code);
        }
    }
};

// Whether a member of tag N is in a frame of `interval`.
inline bool ReplayTagIn(int tag, s32 interval)
{
    return tag == 0 || tag == interval;
}

// Member `v` with tag N, stored as `As` (its own type by default).
template <int N, typename As = void, typename T>
void Replayable(SaveFrame& f, T& v)
{
    if (ReplayTagIn(N, f.mInterval))
        ReplayCodec<std::conditional_t<std::is_void_v<As>, std::remove_const_t<T>, As>>::Save(f, v);
}
template <int N, typename As = void, typename T>
void Replayable(LoadFrame& f, T& v)
{
    if (ReplayTagIn(N, f.mInterval))
        ReplayCodec<std::conditional_t<std::is_void_v<As>, T, As>>::Load(f, v);
}
