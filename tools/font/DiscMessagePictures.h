// The disc-error screens' pictures: 400 x 200 pixels at one bit a pixel (rows of 50 bytes, top row first, the
// least significant bit of a byte its leftmost pixel, a set bit white), drawn from short texts in the 8 x 8 glyph
// sheet's letters, doubled, each line centred and the lines centred down the picture.
#pragma once

#include "tools/font/GlyphSheet.h"

#include <string>
#include <vector>

constexpr int kDiscMessageWidth = 400;
constexpr int kDiscMessageHeight = 200;
constexpr int kDiscMessageRowBytes = kDiscMessageWidth / 8;

struct DiscMessageText {
    std::string mName;               // the picture's name: "HEADER_<name>Image"
    std::vector<std::string> mLines; // at most 8 lines of up to 25 characters
};

// Reads "picture NAME" lines, each followed by its "line TEXT" lines ("#" comments, blank lines skipped). False
// with "line N: why" in *pError on anything else, an empty picture, a line that does not fit or too many lines.
bool ParseDiscMessages(const std::string& text, std::vector<DiscMessageText>* pMessages, std::string* pError);

// The picture's bits.
std::vector<unsigned char> DrawDiscMessage(const DiscMessageText& message, const GlyphSheet& sheet);

// The source file defining each picture as `HEADER_<name>Image::g_ImageData` (see global/src/fe/DiscMessages.h).
std::string WriteDiscMessageSource(const std::vector<DiscMessageText>& messages, const GlyphSheet& sheet);
