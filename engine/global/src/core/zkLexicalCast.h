// LexicalCast<To>(from): conversion through a value's text meaning. Only the pairs specialised below exist; any
// other pair does not compile. Integer results saturate at the 32-bit limits; a NaN converts to the int 0.
// Texts to numbers never fail: text holding no number gives 0; only the exact text "true" is the bool true.
#pragma once

#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/core/zkTypes.h"

#include <type_traits>

namespace Detail {

using LexicalString = BasicString<char, TempStringAllocator>;
using LexicalWideString = BasicString<u16, TempStringAllocator>;

// One specialisation per (target, source) pair, each with `static To Do(const From&)`.
template <typename To, typename From>
struct LexicalCastImpl;

// Arrays and non-const character pointers are passed on as terminated texts.
template <typename From>
using LexicalSource = std::conditional_t<
    std::is_pointer_v<std::decay_t<From>>,
    std::add_pointer_t<std::add_const_t<std::remove_pointer_t<std::decay_t<From>>>>,
    std::decay_t<From>>;

// The text read as a real number with the C library's text-to-double grammar (longest leading number; 0 when none).
f64 LexicalReadNumber(const char* text);
// Truncates toward zero; beyond the 32-bit range gives the nearest limit; NaN gives 0.
int LexicalSaturateToInt(f64 value);
// The nearest float (beyond the float range: infinity of the same sign).
float LexicalToFloat(f64 value);

template <> struct LexicalCastImpl<bool, bool> { static bool Do(bool v) { return v; } };
template <> struct LexicalCastImpl<bool, int> { static bool Do(int v) { return v != 0; } };
template <> struct LexicalCastImpl<bool, float> { static bool Do(float v) { return v != 0.0f; } };  // NaN: true
template <> struct LexicalCastImpl<bool, const char*> { static bool Do(const char* v); };

template <> struct LexicalCastImpl<int, bool> { static int Do(bool v) { return v ? 1 : 0; } };
template <> struct LexicalCastImpl<int, int> { static int Do(int v) { return v; } };
template <> struct LexicalCastImpl<int, float> { static int Do(float v) { return LexicalSaturateToInt(v); } };
template <> struct LexicalCastImpl<int, const char*> {
    static int Do(const char* v) { return LexicalSaturateToInt(LexicalReadNumber(v)); }
};

template <> struct LexicalCastImpl<float, bool> { static float Do(bool v) { return v ? 1.0f : 0.0f; } };
template <> struct LexicalCastImpl<float, int> { static float Do(int v) { return static_cast<float>(v); } };
template <> struct LexicalCastImpl<float, float> { static float Do(float v) { return v; } };
template <> struct LexicalCastImpl<float, const char*> {
    static float Do(const char* v) { return LexicalToFloat(LexicalReadNumber(v)); }
};

// "true" / "false": the same constant text on every call.
template <> struct LexicalCastImpl<const char*, bool> { static const char* Do(bool v); };
template <> struct LexicalCastImpl<const char*, const char*> { static const char* Do(const char* v) { return v; } };
// Numbers have no bare text to point at: a caller bug that raises the debug break (and would yield null).
template <> struct LexicalCastImpl<const char*, int> { static const char* Do(int v); };
template <> struct LexicalCastImpl<const char*, float> { static const char* Do(float v); };

// New strings, reference count 1.
template <> struct LexicalCastImpl<LexicalString, const char*> { static LexicalString Do(const char* v); };
template <> struct LexicalCastImpl<LexicalString, bool> { static LexicalString Do(bool v); };
template <> struct LexicalCastImpl<LexicalString, int> { static LexicalString Do(int v); };                // "%i"
template <> struct LexicalCastImpl<LexicalString, float> { static LexicalString Do(float v); };            // "%f"
template <> struct LexicalCastImpl<LexicalString, char> { static LexicalString Do(char v); };              // "%c"
template <> struct LexicalCastImpl<LexicalString, u32> { static LexicalString Do(u32 v); };                // "%u"
template <> struct LexicalCastImpl<LexicalWideString, const u16*> {
    static LexicalWideString Do(const u16* v) { return LexicalWideString(v); }
};
// The same block, shared (reference count plus one).
template <> struct LexicalCastImpl<LexicalWideString, LexicalWideString> {
    static LexicalWideString Do(const LexicalWideString& v) { return v; }
};

}  // namespace Detail

template <typename To, typename From>
To LexicalCast(const From& from)
{
    return Detail::LexicalCastImpl<To, Detail::LexicalSource<From>>::Do(from);
}
