// Lexical casts that read numbers from text or print them.
#include "engine/global/src/core/zkLexicalCast.h"

#include "engine/global/src/core/zkDebug.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Detail {

namespace {
const char kTrueText[] = "true";
const char kFalseText[] = "false";

// Numbers print into a 64-character buffer: no int, unsigned or float needs more ("%f" of FLT_MAX is 46).
template <typename V>
LexicalString Print(const char* format, V value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), format, value);
    buffer[sizeof(buffer) - 1] = 0;
    return LexicalString(buffer);
}
}  // namespace

f64 LexicalReadNumber(const char* text)
{
    return std::strtod(text, nullptr);
}

int LexicalSaturateToInt(f64 value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);  // in range: truncates toward zero
}

float LexicalToFloat(f64 value)
{
    // Doubles from FLT_MAX + half a unit on round to infinity; converting them directly is undefined.
    constexpr f64 kRoundsToInfinity = 0x1.ffffffp127;
    if (value >= kRoundsToInfinity)
        return HUGE_VALF;
    if (value <= -kRoundsToInfinity)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

bool LexicalCastImpl<bool, const char*>::Do(const char* v)
{
    return zkStrCmp(v, kTrueText) == 0;
}

const char* LexicalCastImpl<const char*, bool>::Do(bool v)
{
    return v ? kTrueText : kFalseText;
}

const char* LexicalCastImpl<const char*, int>::Do(int)
{
    zkBreak();
}

const char* LexicalCastImpl<const char*, float>::Do(float)
{
    zkBreak();
}

LexicalString LexicalCastImpl<LexicalString, const char*>::Do(const char* v)
{
    return LexicalString(v);
}

LexicalString LexicalCastImpl<LexicalString, bool>::Do(bool v)
{
    return LexicalString(v ? kTrueText : kFalseText);
}

LexicalString LexicalCastImpl<LexicalString, int>::Do(int v)
{
    return Print("%i", v);
}

LexicalString LexicalCastImpl<LexicalString, float>::Do(float v)
{
    return Print("%f", static_cast<f64>(v));
}

LexicalString LexicalCastImpl<LexicalString, char>::Do(char v)
{
    const char text[2] = {v, 0};
    return LexicalString(text);
}

LexicalString LexicalCastImpl<LexicalString, u32>::Do(u32 v)
{
    return Print("%u", v);
}

}  // namespace Detail
