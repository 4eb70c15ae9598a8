// Float-to-integer conversion that is defined for every input, and the 16-bit angle conversions built on it.
// A plain cast of an out-of-range or NaN float is undefined behaviour in C++: every such conversion goes here.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <limits>
#include <type_traits>

// Radians to 16-bit angle units (65536 / 2pi) and back (2pi / 65536), as single-precision constants.
inline constexpr f32 ZK_RADIANS_TO_ANGLE = 10430.378f;
inline constexpr f32 ZK_ANGLE_TO_RADIANS = 9.58738e-05f;

// `value` truncated toward zero into the integer type Int; values beyond Int's range give its nearest limit
// and NaN gives 0. Floats widen to double exactly, so one overload serves both.
template <typename Int = s32>
constexpr Int zkFloatToInt(f64 value) {
    static_assert(std::is_integral_v<Int> && sizeof(Int) <= 4, "32-bit or narrower integers only");
    using Limits = std::numeric_limits<Int>;
    if (value != value)
        return 0;
    // Both limits are exact in double for every integer of 32 bits or fewer.
    if (value <= static_cast<f64>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<f64>(Limits::max()))
        return Limits::max();
    return static_cast<Int>(value);
}

// Radians to a 16-bit angle: times 10430.378 in single precision, truncated toward zero, low 16 bits kept, so
// negative angles wrap to the top of the range.
constexpr u16 zkRadiansToAngle(f32 radians) {
    return static_cast<u16>(zkFloatToInt<s32>(radians * ZK_RADIANS_TO_ANGLE));
}

// A 16-bit angle to radians, 0 to 2pi.
constexpr f32 zkAngleToRadians(u16 angle) {
    return static_cast<f32>(angle) * ZK_ANGLE_TO_RADIANS;
}
