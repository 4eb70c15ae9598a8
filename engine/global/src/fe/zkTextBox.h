// Text boxes: a converted string laid out into at most 16 rows that fit a box (word wrap, paragraph escapes,
// horizontal and vertical alignment), and the rows drawn with their font, colour escapes carried from row to row.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/zkColour.h"
#include "engine/qorra/src/platmath/platvmath.h"

class zkFont;
class FontCharString;

class zkTextBox {
public:
    enum DrawOptions : u32 {
        AlignLeft = 0,
        AlignCenter = 1,
        AlignRight = 2,
        VAlignTop = 0,
        VAlignCenter = 16,
        VAlignBottom = 32,
        ClipBottom = 256,       // not used by the layout
        UseFullHeight = 512,    // the first baseline includes the font's internal leading
        DontWrapOnSpaces = 1024, // rows break anywhere, not at spaces
        FlipY = 2048            // y grows downward
    };

    static constexpr u32 kMaxRows = 16;

    struct Row {
        s16 XOffset = 0;    // the row's horizontal offset in the box
        u16 FirstChar = 0;  // index in String of the row's first character
    };
    // Entry k holds row k; entry RowCount's FirstChar is the end of the laid-out text.
    struct StringDrawInfo {
        const zkFont* pFont = nullptr;
        const char16_t* String = nullptr;
        const zkMatrix4* pMatrix = nullptr;
        u32 DrawOptions = 0;
        u16 RowCount = 0;
        s16 YOffset = 0;
        Row Rows[kMaxRows + 1];
        bool Truncated = false; // the text needed more than 16 rows; the rest is not drawn
    };

    // Lays `text` out for `font` in a box of `boxSize` (width, height). A missing text or font gives no rows.
    static void ProcessString(const FontCharString* text, const zkFont* font, zkVector2 boxSize, u32 options,
                              const zkMatrix4* pMatrix, StringDrawInfo& info);
    // Draws the laid-out rows at `offset` in `colour`.
    static void DrawString(const StringDrawInfo& info, zkVector2 offset, zkColour colour, eGLView view);
};
