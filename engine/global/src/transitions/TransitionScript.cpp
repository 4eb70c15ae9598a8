// The transitions script's token and value reading.
#include "engine/global/src/transitions/TransitionScript.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/transitions/ColourBlendScreenTransition.h"
#include "engine/global/src/transitions/ModeledScreenTransition.h"
#include "engine/global/src/transitions/ScriptedScreenTransition.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Turns the text of a transitions script into keywords, strings and numbers for the transition
// classes, and picks the class that reads a block. Callers take a keyword from any line with
// NextKeyword, then draw its values with NextValue, Float or Int, which stop at the line's end, so
// an absent value is not mistaken for the next keyword. Tokens handed out by either route pass
// through Checked, which reports those that fill the parser's buffer.
const char* TransitionScript::Checked(const char* token)
{
    if (token != nullptr && std::strlen(token) >= SimpleParser::kTokenSize - 1)
        Report(token, "token of 255 characters or more, cut to 255");
    return token;
}

const char* TransitionScript::NextKeyword()
{
    for (;;) {
        const char* token = m_Parser.NextToken(true);
        if (token == nullptr || token[0] != '#')
            return Checked(token);
        SkipLine();
    }
}

const char* TransitionScript::NextValue()
{
    return Checked(m_Parser.NextTokenOnLine(true));
}

bool TransitionScript::Float(f32& out)
{
    const char* token = NextValue();
    if (token == nullptr)
        return false;
    // A number beyond a float's range is held at its largest value.
    const double value = std::atof(token);
    // atof accepts "nan", and a NaN is the one value unequal to itself, so it becomes 0 here;
    // std::clamp would let it through.
    out = value != value ? 0.0f : static_cast<f32>(std::clamp(value, -3.0e38, 3.0e38));
    return true;
}

bool TransitionScript::Int(s32& out)
{
    const char* token = NextValue();
    if (token == nullptr)
        return false;
    const long value = std::strtol(token, nullptr, 10);
    // The range is symmetric: -2147483648 becomes -2147483647, so the result can be negated
    // without overflow.
    out = static_cast<s32>(std::clamp(value, -0x7FFFFFFFL, 0x7FFFFFFFL));
    return true;
}

int TransitionScript::Floats(f32* out, int n)
{
    int got = 0;
    while (got < n && Float(out[got]))
        ++got;
    return got;
}

int TransitionScript::Ints(s32* out, int n)
{
    int got = 0;
    while (got < n && Int(out[got]))
        ++got;
    return got;
}

void TransitionScript::Require(const char* keyword, int got, int needed) const
{
    if (got < needed)
        Report(keyword, "a required value is missing; the default is used");
}

void TransitionScript::SkipLine()
{
    while (m_Parser.NextTokenOnLine(false) != nullptr) {
    }
}

void TransitionScript::Report(const char* keyword, const char* what) const
{
    zkPrintf("Error: transition \"%s\": \"%.40s\": %s\n", m_pName, keyword, what);
}

void TransitionScript::CopyCut(const char* keyword, const char* token, char* out, int size) const
{
    const size_t n = std::strlen(token);
    // With room for 64, a name of 63 characters fits beside the terminator and one of 64 is cut.
    if (n >= static_cast<size_t>(size))
        Report(keyword, "name too long, cut");
    zkStrNCpy(out, token, static_cast<size_t>(size));
}

ScreenTransition* ReadTransitionBlock(const char* keyword, TransitionScript& script)
{
    if (std::strcmp(keyword, "colourblend") == 0)
        return ColourBlendScreenTransition::GetFromParser(script);
    if (std::strcmp(keyword, "transition") == 0) {
        auto* t = new ScriptedScreenTransition();
        t->InitializeFromParser(script);
        return t;
    }
    if (std::strcmp(keyword, "model") == 0) {
        auto* t = new ModeledScreenTransition();
        t->LoadFromParser(script);
        return t;
    }
    // Nothing has been read from the script at this point, so the caller decides what happens to
    // the rest of the line.
    return nullptr;
}
