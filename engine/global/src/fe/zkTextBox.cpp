// Text box layout and drawing.
#include "engine/global/src/fe/zkTextBox.h"

#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/fe/zkEscapeSequence.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/gl/glMatrix.h"
#include "platform/gx/gxHost.h"

#include <cmath>

namespace {

s16 RowOffset(u32 options, f32 boxWidth, s32 w)
{
    const u32 align = options & 3u;
    if (align == 0)
        return 0;
    const s32 room = static_cast<s32>(boxWidth - static_cast<f32>(w));
    return static_cast<s16>(align == zkTextBox::AlignCenter ? room >> 1 : room);
}

// A box size the layout can use: not a number or out of range becomes 0 or a large bound.
f32 Sane(f32 v)
{
    return std::isfinite(v) ? (v < -30000.0f ? -30000.0f : (v > 30000.0f ? 30000.0f : v)) : 0.0f;
}

} // namespace

void zkTextBox::ProcessString(const FontCharString* fcs, const zkFont* font, zkVector2 boxSize, u32 options,
                              const zkMatrix4* pMatrix, StringDrawInfo& info)
{
    info.pFont = font;
    info.String = fcs != nullptr ? fcs->m_pString : nullptr;
    info.pMatrix = pMatrix;
    info.DrawOptions = options;
    info.RowCount = 0;
    info.YOffset = 0;
    info.Truncated = false;
    info.Rows[0] = Row{};
    if (info.String == nullptr || font == nullptr)
        return;
    const char16_t* text = info.String;
    const f32 boxW = Sane(boxSize.x);
    const f32 boxH = Sane(boxSize.y);

    s32 w = 0;
    s32 breakAt = -1; // the last break point (a space, or a paragraph escape's "}"), and the width before it
    s32 breakW = 0;
    u32 previous = 0;
    u32 i = 0;
    // Indices are 16-bit in the rows: longer texts are laid out up to that length.
    while (text[i] != 0 && i < 0xFFFFu) {
        const char16_t c = text[i];
        u32 next = i + 1;
        s32 width = 0;
        bool paragraph = false;
        if (c == ESCAPE_BEGIN) {
            const zkEscapeSequence esc(text + i);
            next = static_cast<u32>(esc.m_pEnd - text);
            if (esc.m_Type == ESC_NON_BREAKING_SPACE) {
                width = static_cast<s32>(font->GetCharWidth(u' ', 0));
            } else if (esc.m_Type == ESC_PARAGRAPH) {
                width = static_cast<s32>(boxW + 1.0f); // always overflows the row
                breakAt = static_cast<s32>(next) - 1;
                breakW = w;
                paragraph = true;
            }
        } else {
            width = static_cast<s32>(font->GetCharWidth(c, previous));
            previous = c;
            if (c == u' ') {
                breakAt = static_cast<s32>(i);
                breakW = w;
            }
        }
        if (static_cast<f32>(w + width) > boxW) {
            u32 resume = i;
            bool backUp = false;
            if ((options & DontWrapOnSpaces) == 0 && breakAt >= 0) {
                w = breakW;
                resume = static_cast<u32>(breakAt) + 1;
                breakAt = -1;
                backUp = true;
            }
            if (info.RowCount + 1u >= kMaxRows) {
                // Room for 16 rows: the rest of the text is cut and the caller told so.
                info.Rows[info.RowCount].XOffset = RowOffset(options, boxW, w);
                ++info.RowCount;
                info.Rows[info.RowCount].FirstChar = static_cast<u16>(resume);
                info.Rows[0].FirstChar = 0;
                info.Truncated = true;
                break;
            }
            info.Rows[info.RowCount].XOffset = RowOffset(options, boxW, w);
            ++info.RowCount;
            info.Rows[info.RowCount].FirstChar = static_cast<u16>(resume);
            if (backUp) {
                // The walk goes on after the break point, measuring the new row from its first character.
                w = 0;
                previous = 0;
                i = resume;
                continue;
            }
            // The character that overflowed starts the new row, measured with no partner.
            w = paragraph ? 0 : c == ESCAPE_BEGIN ? width : static_cast<s32>(font->GetCharWidth(c, 0));
            i = next;
            continue;
        }
        w = paragraph ? 0 : w + width;
        i = next;
    }
    if (!info.Truncated) {
        info.Rows[info.RowCount].XOffset = RowOffset(options, boxW, w);
        ++info.RowCount;
        info.Rows[info.RowCount].FirstChar = static_cast<u16>(i);
        info.Rows[0].FirstChar = 0;
    }
    if ((options & (VAlignCenter | VAlignBottom)) != 0) {
        const s32 total = static_cast<s32>(info.RowCount) * font->m_Metrics.Height;
        if (static_cast<f32>(total) > boxH)
            info.YOffset = 0;
        else if ((options & VAlignCenter) != 0)
            info.YOffset = static_cast<s16>(static_cast<s32>(boxH * 0.5f) - total / 2);
        else
            info.YOffset = static_cast<s16>(static_cast<s32>(boxH) - total);
    }
}

void zkTextBox::DrawString(const StringDrawInfo& info, zkVector2 offset, zkColour colour, eGLView view)
{
    const zkFont* font = info.pFont;
    // The laid-out text only becomes draws: nothing to do when every draw is thrown away.
    if (font == nullptr || info.String == nullptr || gxHostDiscardsDraws())
        return;
    const bool flip = (info.DrawOptions & FlipY) != 0;
    const f32 s = flip ? -1.0f : 1.0f;
    f32 y = offset.y + s * info.YOffset + s * font->m_Metrics.Ascent -
            ((info.DrawOptions & UseFullHeight) != 0 ? font->m_Metrics.InternalLeading : 0);
    u32 matrix = 0;
    if (info.pMatrix != nullptr) {
        matrix = glAllocMatrix();
        glSetMatrix(matrix, *info.pMatrix);
    }
    // A colour escape stays in force into the following rows until {clr:p}.
    zkColour carried = {{0, 0, 0, 0}};
    const u32 rows = info.RowCount < kMaxRows ? info.RowCount : kMaxRows;
    for (u32 k = 0; k < rows; ++k) {
        const u32 first = info.Rows[k].FirstChar;
        const u32 end = info.Rows[k + 1].FirstChar;
        const zkColour rowColour = carried.c[3] != 0 ? carried : colour;
        if (end > first)
            font->DrawString(view, info.String + first, offset.x + info.Rows[k].XOffset, y, colour, rowColour,
                             static_cast<s32>(end - first), zkFont::PASS_TextAndEffect, flip,
                             info.pMatrix != nullptr ? &matrix : nullptr, &carried);
        y += s * font->m_Metrics.Height;
    }
}
