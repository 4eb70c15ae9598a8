// Banner and icon texture files.
#include "tools/card/CardArtWriter.h"

#include "engine/global/src/core/zkEndian.h"

#include <sstream>

namespace {

// The blocks follow one another: the table fills bytes 12 to 19 (header offset, then palette
// word), the image header starts at 20, and its pixel word at 28 holds 64. A block that grows must
// push the later offsets along, or it overwrites its neighbour.
constexpr u32 kTableOffset = 12;
constexpr u32 kImageHeaderOffset = 20;
constexpr u32 kPixelOffset = 64; // image headers end well before; pixel data 32-byte aligned
constexpr u32 kDirectColourFormat = 5;

// An opaque 16-bit colour: the top bit set, five bits each of red, green and blue.
u16 Opaque(u32 rgb)
{
    // Each channel keeps its top five bits and drops the low three: 0xFF8040 gives 31, 16 and 8,
    // packed as 0xFE08.
    const u32 r = (rgb >> 16 & 0xFF) >> 3;
    const u32 g = (rgb >> 8 & 0xFF) >> 3;
    const u32 b = (rgb & 0xFF) >> 3;
    return static_cast<u16>(0x8000u | r << 10 | g << 5 | b);
}

} // namespace

std::vector<u8> CardArtBytes(u16 width, u16 height, const std::vector<u8>& pixels)
{
    // The zero fill supplies every header byte not written below, the palette word at 16 among
    // them.
    std::vector<u8> bytes(kPixelOffset + pixels.size(), 0);
    WriteBE32(bytes.data() + 4, 1); // one image
    WriteBE32(bytes.data() + 8, kTableOffset);
    WriteBE32(bytes.data() + kTableOffset, kImageHeaderOffset); // then no palette (0)
    // Height is stored before width, the reverse of the parameter order.
    WriteBE16(bytes.data() + kImageHeaderOffset, height);
    WriteBE16(bytes.data() + kImageHeaderOffset + 2, width);
    WriteBE32(bytes.data() + kImageHeaderOffset + 4, kDirectColourFormat);
    WriteBE32(bytes.data() + kImageHeaderOffset + 8, kPixelOffset);
    std::copy(pixels.begin(), pixels.end(), bytes.begin() + kPixelOffset);
    return bytes;
}

bool CardArtFromSource(const std::string& text, std::vector<u8>& out, std::string& error)
{
    u32 width = 0;
    u32 height = 0;
    u32 top = 0;
    u32 bottom = 0;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and the whole line is kept. Blank and comment lines are
        // skipped but still counted, so an error names the line as an editor shows it.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        bool ok = false;
        // The limit of 1024 lets both sizes fit the u16 casts at the end and holds the pixels to 2
        // MiB.
        if (key == "size")
            ok = static_cast<bool>(words >> width >> height) && width > 0 && height > 0 && width <= 1024 &&
                 height <= 1024;
        else if (key == "top" || key == "bottom")
            ok = static_cast<bool>(words >> std::hex >> (key == "top" ? top : bottom));
        if (!ok) {
            error = "line " + std::to_string(number) + ": expected \"size W H\", \"top RRGGBB\" or \"bottom RRGGBB\"";
            return false;
        }
    }
    // A zero width is refused above, so 0 here means that no size line came. The colours are
    // optional and start as black.
    if (width == 0) {
        error = "no \"size W H\" line";
        return false;
    }
    std::vector<u8> pixels(size_t(width) * height * 2);
    for (u32 y = 0; y < height; ++y) {
        u32 rgb = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const u32 a = top >> shift & 0xFF;
            const u32 b = bottom >> shift & 0xFF;
            // The two weights add up to height - 1, so the first row is exactly `top` and the last
            // exactly `bottom`; from 0 to 255 over three rows the middle one gets 255 / 2 = 127. A
            // single row takes `top`, which also avoids dividing by zero.
            rgb |= (height > 1 ? (a * (height - 1 - y) + b * y) / (height - 1) : a) << shift;
        }
        for (u32 x = 0; x < width; ++x)
            WriteBE16(pixels.data() + (size_t(y) * width + x) * 2, Opaque(rgb));
    }
    out = CardArtBytes(static_cast<u16>(width), static_cast<u16>(height), pixels);
    return true;
}
