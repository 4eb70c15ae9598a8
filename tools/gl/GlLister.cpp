// Listings of the graphics files.
#include "tools/gl/GlLister.h"

#include "engine/global/src/core/zkEndian.h"
#include "tools/bundle/DataLister.h"
#include "tools/gl/GlTexelEncoder.h"
#include "tools/gl/GlgWriter.h"
#include "tools/gl/GltWriter.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...)
{
    // Text beyond 255 characters is cut off, so a call should format no more than one short line.
    char buf[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

// Walks the chunks lying side by side in p and calls itself on those that hold others, four levels
// at most. A chunk that does not fit ends the walk of its level without a message, and the models
// listed before it stay in *pOut.
void ListModels(const u8* p, size_t size, u32 depth, std::string* pOut)
{
    for (size_t at = 0; at + 8 <= size && depth < 4;) {
        const u32 id = ReadBE32(p + at), chunkSize = ReadBE32(p + at + 4);
        // The loop's condition keeps this subtraction from wrapping, and no sum is made with an
        // unchecked chunkSize.
        if (chunkSize > size - at - 8)
            return;
        const u32 exponent = (id >> 24) & 0x7Fu;
        size_t data = at + 8;
        // Bits 24 to 30 of the id give the data's alignment as a power of two, counted from p:
        // with exponent 5, the chunk at 0 has its data at 32 instead of 8. The padding counts as
        // part of chunkSize.
        if (exponent != 0 && exponent < 31) {
            const size_t align = size_t(1) << exponent;
            data = (data + align - 1) / align * align;
        }
        const size_t end = at + 8 + chunkSize;
        if (data > end)
            return;
        // The mask drops the alignment bits, so a type compares equal whatever its alignment; the
        // top bit marks a chunk that holds others.
        if ((id & 0x80FFFFFFu) == GLG_MODELS) {
            for (size_t m = data; m + kGlgModelSize <= end; m += kGlgModelSize)
                *pOut += Format("model 0x%08X packets %u\n", ReadBE32(p + m + 4), ReadBE32(p + m));
        } else if ((id & 0x80000000u) != 0 && (id & 0x80FFFFFFu) != GLG_SKIN) {
            ListModels(p + data, end - data, depth + 1, pOut);
        }
        at = end;
    }
}

} // namespace

std::string ListTextureBundle(const u8* p, size_t size)
{
    if (size < kGltHeaderSize)
        return "Error: too short for a texture bundle header\n";
    const u32 n = ReadBE32(p + 4);
    std::string out = Format("textures %u\n", n);
    // Worked out in 64 bits so that a large count cannot wrap round and pass the size test.
    const u64 dataStart = kGltHeaderSize + static_cast<u64>(n) * kGltEntrySize;
    if (dataStart > size)
        return out + "Error: the directory runs past the end of the file\n";
    for (u32 i = 0; i < n; ++i) {
        const u8* e = p + kGltHeaderSize + i * kGltEntrySize;
        const u32 hash = ReadBE32(e), offset = ReadBE32(e + 4), bytes = ReadBE32(e + 8);
        out += Format("%4u hash 0x%08X offset %u size %u", i, hash, offset, bytes);
        // Record offsets count from the end of the directory. A bad record loses just its own
        // details, and the entries after it are still listed.
        if (dataStart + offset + bytes > size || bytes < kGltRecordHeaderSize) {
            out += "\nError: record outside the file\n";
            continue;
        }
        const u8* r = p + dataStart + offset;
        out += Format(" %s %ux%u levels %u palette %u%s\n", GlTexFormatName(ReadBE32(r + 4)), ReadBE16(r + 14),
                      ReadBE16(r + 16), ReadBE32(r), ReadBE32(r + 20), r[12] != 0 ? " missing" : "");
    }
    return out;
}

std::string ListModelFile(const u8* p, size_t size)
{
    std::string out = ListChunks(p, size);
    ListModels(p, size, 0, &out);
    return out;
}
