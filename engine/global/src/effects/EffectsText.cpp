// Effect-file tokens.
#include "engine/global/src/effects/EffectsText.h"

#include <cmath>
#include <cstdlib>

bool fxTextReader::Start(const char* text, u32 size)
{
    m_bLineDone = false;
    // The parser takes a signed 32-bit size, so anything above 0x7FFFFFFF is refused before the
    // cast could turn it negative.
    m_bStarted = text != nullptr && size > 0 && size <= 0x7FFFFFFFu &&
                 m_Parser.StartParsing(text, static_cast<s32>(size), true);
    return m_bStarted;
}

const char* fxTextReader::Next()
{
    if (!m_bStarted)
        return nullptr;
    for (;;) {
        if (m_bLineDone) {
            m_bLineDone = false;
            if (!m_Parser.AdvanceLine()) {
                m_bStarted = false;
                return nullptr;
            }
        }
        const char* t = m_Parser.NextToken(true);
        if (t == nullptr) {
            m_bStarted = false;
            return nullptr;
        }
        if (t[0] != '#')
            return t;
        // Only the first character of a token is tested. The flag makes the next pass advance the
        // line first, so the rest of the comment is not returned as tokens.
        m_bLineDone = true;
    }
}

const char* fxTextReader::OnLine()
{
    if (!m_bStarted || m_bLineDone)
        return nullptr;
    const char* t = m_Parser.NextTokenOnLine(true);
    if (t != nullptr && t[0] == '#') {
        m_bLineDone = true;
        return nullptr;
    }
    return t;
}

f32 fxTextReader::NumberOnLine(bool* pFound)
{
    const char* t = OnLine();
    if (pFound != nullptr)
        *pFound = t != nullptr;
    return t != nullptr ? fxNumber(t) : 0.0f;
}

void fxTextReader::SkipLine()
{
    if (m_bStarted)
        m_bLineDone = true;
}

f32 fxNumber(const char* token)
{
    char* end = nullptr;
    const f32 v = std::strtof(token, &end);
    // strtof leaves end at token when it finds no number and stops at the first character it
    // cannot use, so "12abc" gives 12. Spelled infinities and NaNs also become 0.
    if (end == token || !std::isfinite(v))
        return 0.0f;
    return v;
}
