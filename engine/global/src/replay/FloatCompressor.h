// A float quantised for replay frames: limited to Min..Max and kept in Bits bits of fraction, u = (value - Min)
// x 2^Bits truncated, in two bytes low byte first; the 0..1 range with 7 bits fits one byte.
#pragma once

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkTypes.h"

template <int Min, int Max, int Bits>
struct FloatCompressor {
    static_assert(Min < Max && Bits >= 0 && ((Max - Min) << Bits) <= 0xFFFF, "the code must fit two bytes");
    static constexpr u32 kBytes = ((Max - Min) << Bits) <= 0xFF ? 1 : 2;
    static constexpr f64 kScale = static_cast<f64>(1 << Bits);

    // Infinities are limited like any large value; NaN is stored as Min.
    static u32 Encode(f32 value)
    {
        if (value != value)
            return 0;
        f64 v = value;
        if (v > Max)
            v = Max;
        if (v < Min)
            v = Min;
        return static_cast<u32>(zkFloatToInt<s32>((v - Min) * kScale));
    }
    static f32 Decode(u32 code) { return static_cast<f32>(code) / static_cast<f32>(1 << Bits) + static_cast<f32>(Min); }
};
