// The line and token reader over a character buffer.
#include "engine/global/src/parser/simpleparser.h"

bool SimpleParser::StartParsing(const char* buffer, s32 length, bool spacesAreWhitespace)
{
    m_EndOfLine = buffer;
    m_CurrPos = buffer;
    m_AmountLeft = buffer != nullptr ? length : 0;
    m_bSpacesAreWhitespace = spacesAreWhitespace;
    return FindLine();
}

// Moves m_EndOfLine one byte on, never past the text's last byte.
bool SimpleParser::Step()
{
    if (m_AmountLeft <= 1)
        return false;
    ++m_EndOfLine;
    --m_AmountLeft;
    return true;
}

bool SimpleParser::FindLine()
{
    m_bLastByteUnread = false;
    if (!FindLineFrom()) {
        m_CurrPos = m_EndOfLine;  // no line: nothing is left to read on the current one either
        return false;
    }
    return true;
}

bool SimpleParser::FindLineFrom()
{
    if (m_AmountLeft <= 1)
        return false;
    for (;;) {
        const char c = *m_EndOfLine;
        if (IsWhite(c)) {
            if (!Step())
                return false;
        } else if (c == '#') {
            // A comment runs to the end of its line.
            while (*m_EndOfLine != '\n')
                if (!Step())
                    return false;
        } else {
            m_CurrPos = m_EndOfLine;
            // A line of one byte at the very end: m_CurrPos == m_EndOfLine would read as an empty line.
            m_bLastByteUnread = m_AmountLeft == 1;
            while (*m_EndOfLine != '\n' && Step()) {
            }
            return true;
        }
    }
}

const char* SimpleParser::TokenOnLine(bool lowerCase)
{
    if (m_CurrPos == m_EndOfLine && !m_bLastByteUnread)
        return nullptr;
    m_bLastByteUnread = false;
    while (IsWhite(*m_CurrPos)) {
        if (m_CurrPos == m_EndOfLine)
            return nullptr;
        ++m_CurrPos;
    }
    char* out = m_TokenBuffer[m_CurrentBuffer];
    int n = 0;
    for (;;) {
        if (n < kTokenSize - 1)
            out[n++] = lowerCase ? zkToLower(*m_CurrPos) : *m_CurrPos;
        // The byte at m_EndOfLine is part of the token only when it is the text's last byte and not white space.
        if (m_CurrPos == m_EndOfLine || IsWhite(m_CurrPos[1]))
            break;
        ++m_CurrPos;
    }
    if (m_CurrPos != m_EndOfLine)
        ++m_CurrPos;
    out[n] = 0;
    m_CurrentBuffer = (m_CurrentBuffer + 1) % kTokenBuffers;
    return out;
}

const char* SimpleParser::NextTokenOnLine(bool lowerCase)
{
    return TokenOnLine(lowerCase);
}

const char* SimpleParser::NextToken(bool lowerCase)
{
    const char* token = TokenOnLine(lowerCase);
    if (token != nullptr)
        return token;
    if (!FindLine())
        return nullptr;
    return TokenOnLine(lowerCase);
}

bool SimpleParser::AdvanceLine()
{
    return FindLine();
}
