// Fuzz target for text layout: three big-endian 16-bit numbers (box width, box height, draw options), then UTF-16
// text with any escapes, converted for a small font with kerning, extended glyphs and gaps, and laid out. The rows
// must stay inside the text and the row table.
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/fe/zkTextBox.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const zkFont& Font()
{
    static const zkFont* font = [] {
        std::string d = "P 64 s 4 p s t e d\r\nH 12 h 12 rh 10 a 10 ra 2 l\r\nC 120 s 100 l\r\n";
        for (int c = 32; c <= 126; c += (c % 7 == 0 ? 2 : 1)) // some codes left out
            d += "G " + std::to_string(c) + " x " + std::to_string(4 + c % 9) + " 8 " + std::to_string(c % 3 - 1) + "\r\n";
        d += "G 233 x 8 8 0\r\nG 8364 x 9 8 0\r\nK A V -3 W -2\r\nK 233 A 1\r\nE\r\n";
        auto* f = new zkFont();
        if (!f->Load("fe/fonts/layout", d.data(), static_cast<u32>(d.size()), 0))
            std::abort();
        return f;
    }();
    return *font;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    const f32 w = static_cast<f32>(static_cast<s16>(ReadBE16(data)));
    const f32 h = static_cast<f32>(static_cast<s16>(ReadBE16(data + 2)));
    const u32 options = ReadBE16(data + 4);
    std::vector<char16_t> text;
    for (size_t i = 6; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(ReadBE16(data + i)));
    text.push_back(0);
    FontCharString converted(text.data(), &Font(), nullptr);
    zkTextBox::StringDrawInfo info;
    zkTextBox::ProcessString(&converted, &Font(), zkVector2{{{w, h}}}, options, nullptr, info);
    u32 length = 0;
    while (converted.c_str()[length] != 0)
        ++length;
    if (info.RowCount > zkTextBox::kMaxRows || info.Rows[info.RowCount].FirstChar > length)
        std::abort();
    for (u32 k = 0; k < info.RowCount; ++k)
        if (info.Rows[k].FirstChar > info.Rows[k + 1].FirstChar)
            std::abort();
    return 0;
}
