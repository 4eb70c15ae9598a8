// Readers of plain-text data: SimpleParser walks a character buffer line by line and token by token ('#' starts a
// comment line only as a line's first character); Tokenizer splits a string at a set of separator characters.
#pragma once

#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/core/zkstring_tmpl.h"

#include <type_traits>

// Reads a text it does not own or change; the caller keeps the text alive while parsing. Allocates nothing.
// White space is tab, line feed, vertical tab, form feed and carriage return, and the blank when asked.
class SimpleParser {
public:
    static constexpr int kTokenBuffers = 5;
    static constexpr int kTokenSize = 256;  // a longer token is cut to 255 characters; the rest is skipped

    SimpleParser() = default;

    // Sets up the buffer of `length` bytes and finds the first line. False when there is none (a text of one byte
    // or less, or only white space and comment lines). Must come before any other call.
    bool StartParsing(const char* buffer, s32 length, bool spacesAreWhitespace);
    // The next token, on the current line or the following ones, lower-cased (A-Z only) when asked; null when the
    // text is used up. A token stays valid until five more have been taken.
    const char* NextToken(bool lowerCase);
    // The next token of the current line only; null at the end of the line.
    const char* NextTokenOnLine(bool lowerCase);
    // Moves to the start of the next line that holds something, whatever the current line still holds.
    // False when there is none.
    bool AdvanceLine();

private:
    bool IsWhite(char c) const { return (c >= 0x09 && c <= 0x0D) || (c == ' ' && m_bSpacesAreWhitespace); }
    bool Step();
    bool FindLine();
    bool FindLineFrom();
    const char* TokenOnLine(bool lowerCase);

    char m_TokenBuffer[kTokenBuffers][kTokenSize] = {};
    const char* m_CurrPos = nullptr;
    const char* m_EndOfLine = nullptr;  // the line feed ending the current line, or the text's last byte
    s32 m_AmountLeft = 0;               // bytes from m_EndOfLine to the end of the text, its own included
    s32 m_CurrentBuffer = 0;
    bool m_bSpacesAreWhitespace = false;
    bool m_bLastByteUnread = false;  // the line is the text's last byte alone, not yet taken as a token
};

// Splits `string` at any character of `seperators`. Runs of separators count as one; tokens are never empty.
// Iterators point into the tokenizer, which must outlive them.
template <typename S>
class Tokenizer {
public:
    using Char = typename std::remove_cv_t<std::remove_reference_t<decltype(*S().c_str())>>;

    class iterator {
    public:
        iterator& operator++()
        {
            mIter = mEnd;
            FindToken();
            return *this;
        }
        bool operator==(const iterator& rhs) const { return mIter == rhs.mIter; }
        bool operator!=(const iterator& rhs) const { return mIter != rhs.mIter; }
        const S& operator*() const { return mToken; }
        const S* operator->() const { return &mToken; }

    private:
        friend class Tokenizer;
        iterator(const Tokenizer* pTokenizer, const Char* pAt, bool findToken)
            : mTokenizer(pTokenizer), mIter(pAt), mEnd(pAt)
        {
            if (findToken)
                FindToken();
        }
        void FindToken();

        const Tokenizer* mTokenizer;
        const Char* mIter;
        const Char* mEnd;
        S mToken;
    };

    Tokenizer(const S& string, const S& seperators) : mString(string), mSeperators(seperators) {}

    iterator begin() const { return iterator(this, mString.begin(), true); }
    iterator end() const { return iterator(this, mString.end(), false); }

private:
    bool IsSeperator(Char c) const { return zkStrChr(mSeperators.c_str(), c) != nullptr; }

    S mString;
    S mSeperators;
};

template <typename S>
void Tokenizer<S>::iterator::FindToken()
{
    const Char* textEnd = mTokenizer->mString.end();
    while (mIter != textEnd && mTokenizer->IsSeperator(*mIter))
        ++mIter;
    mEnd = mIter;
    while (mEnd != textEnd && !mTokenizer->IsSeperator(*mEnd))
        ++mEnd;
    mToken = S(mIter, mEnd);
}
