// The token reader of the effect files (internal to the effects folder): the engine's text parser with every
// token lower-cased, where "#" starts a comment to the end of the line.
#pragma once

#include "engine/global/src/parser/simpleparser.h"

class fxTextReader {
public:
    // False when the text holds nothing.
    bool Start(const char* text, u32 size);
    // The next token anywhere; null at the end of the text.
    const char* Next();
    // The next token of the current line; null at its end or at a comment.
    const char* OnLine();
    // A number from the current line (0 when absent or not a number; `pFound` says whether one was there).
    f32 NumberOnLine(bool* pFound = nullptr);
    // Skips what is left of the current line.
    void SkipLine();

private:
    SimpleParser m_Parser;
    bool m_bStarted = false;
    bool m_bLineDone = false;  // a comment (or SkipLine) ended the current line early
};

// The number a token spells (0 when it is not one).
f32 fxNumber(const char* token);
