// Placeholder formatting: Format(pattern, v0, v1, ...) replaces every "{0}" in the pattern by the text of v0, every
// "{1}" by that of v1, and so on (one digit of index: at most ten values). Values become text through LexicalCast.
// A placeholder without a value stays; a value without a placeholder is dropped. The pattern is never changed.
#pragma once

#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/core/zkLexicalCast.h"
#include "engine/global/src/core/zkTypes.h"

template <typename S>
class FormatImpl {
public:
    // Shares the pattern's block until the first value is applied.
    explicit FormatImpl(const S& string) : mString(string) {}

    // Replaces every occurrence of the next value's placeholder by the value's text and moves to the next index.
    template <typename T>
    FormatImpl& operator%(const T& t);

    // The text built so far, shared.
    operator S() const { return mString; }

private:
    S mString;
    s32 mCurrentPos = 0;
};

template <typename S>
template <typename T>
FormatImpl<S>& FormatImpl<S>::operator%(const T& t)
{
    const S arg = LexicalCast<S>(t);
    // Values past the tenth have no one-digit placeholder: they change nothing.
    if (mCurrentPos <= 9) {
        const int argLength = arg.length();
        // Where the text inserted for this value ends: a placeholder lying wholly inside it is that value's own text
        // and is not replaced again, so a value that contains its own placeholder cannot repeat for ever.
        int insertedEnd = 0;
        for (int i = 0; i < mString.length(); ++i) {
            const int length = mString.length();
            auto* s = mString.begin();  // the first read gives mString its own copy of the pattern
            if (s[i] == '{' && i + 1 < length && zkCharValue(s[i + 1]) - '0' == mCurrentPos && i + 2 < length &&
                s[i + 2] == '}') {
                if (i + 3 <= insertedEnd)
                    continue;
                mString.erase(s + i, s + i + 3);
                mString.insert(mString.begin() + i, arg.begin(), arg.end());
                insertedEnd = i + argLength;
            }
        }
    }
    ++mCurrentPos;
    return *this;
}

// The pattern with the values applied in order (one to eight values).
template <typename S, typename... Ts>
S Format(const S& string, const Ts&... values)
{
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 8, "Format takes one to eight values");
    FormatImpl<S> formatter(string);
    static_cast<void>((formatter % ... % values));
    return formatter;
}
