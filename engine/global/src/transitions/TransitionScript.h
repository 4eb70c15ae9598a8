// Reading the transitions script: tokens and values of one transition's lines, with reports naming it.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/parser/simpleparser.h"

class ScreenTransition;

// Names of transitions are kept to this many characters (the rest is cut, with a report).
constexpr int kTransitionNameLength = 63;

// The script parser, seen while one transition (`m_pName`, for reports) is read. Every token is lower-cased.
class TransitionScript {
public:
    TransitionScript(SimpleParser& parser, const char* name) : m_Parser(parser), m_pName(name) {}

    // The next token of the text, on any line; null at its end. A token beginning with "#" skips the rest of its
    // line and is not returned.
    const char* NextKeyword();
    // The next value on the keyword's line; null when the line has no more.
    const char* NextValue();
    // The next value as a real (atof) or integer (atoi); false, `out` unchanged, when the line has no more.
    bool Float(f32& out);
    bool Int(s32& out);
    // Reads up to `n` values of the line into `out` (absent ones keep their values); returns how many were there.
    int Floats(f32* out, int n);
    int Ints(s32* out, int n);
    // Reports a line with fewer than `needed` values (`got`): its missing values keep their defaults.
    void Require(const char* keyword, int got, int needed) const;
    // Skips the rest of the current line.
    void SkipLine();
    // An "Error: " line naming the transition and the keyword.
    void Report(const char* keyword, const char* what) const;
    // Copies `token` into `out` (room for `size` characters with the terminator), reporting a cut.
    void CopyCut(const char* keyword, const char* token, char* out, int size) const;

    SimpleParser& Parser() { return m_Parser; }
    const char* Name() const { return m_pName; }

private:
    const char* Checked(const char* token);

    SimpleParser& m_Parser;
    const char* m_pName;
};

// Reads the member of a sequence, or the block of a top-level keyword after its name: "colourblend" (its line),
// "transition", "model". Null for any other keyword. The block's lines are read up to its "end".
ScreenTransition* ReadTransitionBlock(const char* keyword, TransitionScript& script);
