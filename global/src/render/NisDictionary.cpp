// The cut-scene dictionary's text: one entry per scene, a group of lines.
#include "global/src/render/NisPlayer.h"

#include "engine/global/src/core/zkDebug.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Hands out the text's lines one at a time (without their line feed), skipping empty ones.
class LineReader {
public:
    LineReader(const char* text, u32 size) : mpCur(text), mpEnd(text + size) {}

    // The next non-empty line into `out` (cut to fit); false at the end of the text.
    bool Peek(char (&out)[256])
    {
        // Peek works on a copy of the position, so calling it again gives the same line until Take
        // commits. A NUL byte ends a line just as a line feed does.
        const char* p = mpCur;
        while (p < mpEnd && (*p == '\n' || *p == '\0'))
            ++p;
        if (p == mpEnd)
            return false;
        const char* end = p;
        while (end < mpEnd && *end != '\n' && *end != '\0')
            ++end;
        // A line of more than 255 characters is cut in `out`, but mpNext still points at its real
        // end, so the cut tail is never handed out as a line of its own.
        const size_t n = std::min<size_t>(static_cast<size_t>(end - p), sizeof(out) - 1);
        std::memcpy(out, p, n);
        out[n] = '\0';
        mpNext = end;
        return true;
    }
    // Moves past the line Peek gave.
    void Take() { mpCur = mpNext; }
    bool Next(char (&out)[256])
    {
        if (!Peek(out))
            return false;
        Take();
        return true;
    }

private:
    const char* mpCur;
    const char* mpEnd;
    const char* mpNext = nullptr;
};

bool ReadVector(const char* line, const char* format, zkVector3& out)
{
    // Parsed into locals first, so `out` keeps its old value when fewer than three numbers match.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (std::sscanf(line, format, &x, &y, &z) != 3)
        return false;
    out.Set(x, y, z);
    return true;
}

} // namespace

s32 NisPlayer::ParseDictionary(const char* text, u32 size, NisHeader* out, s32 maxEntries, const char* pName)
{
    if (text == nullptr || out == nullptr)
        return 0;
    LineReader lines(text, size);
    char line[256];
    s32 count = 0;
    s32 entry = 0; // entries begun, read or skipped
    const auto malformed = [&] {
        zkPrintf("Error: the cut-scene dictionary \"%s\": entry %d is malformed; it and the rest are not read\n",
                 pName, static_cast<int>(entry));
    };
    while (count < maxEntries) {
        NisHeader h;
        char name[256] = {};
        // Running out of text here, between entries, is the normal end and prints nothing.
        if (!lines.Next(line))
            break;
        ++entry;
        if (std::sscanf(line, "name %255s", name) != 1) {
            malformed();
            break;
        }
        // The eight header lines must come in this fixed order. After the first mismatch the &&
        // chain takes no further lines.
        bool ok = lines.Next(line) && std::sscanf(line, "\tsize %d", &h.size) == 1;
        ok = ok && lines.Next(line) && std::sscanf(line, "\thas_ball %d", &h.numBalls) == 1;
        ok = ok && lines.Next(line) && std::sscanf(line, "\tnum_animations %d", &h.numAnimations) == 1;
        ok = ok && lines.Next(line) && std::sscanf(line, "\tnum_cameras %d", &h.numCameras) == 1;
        ok = ok && lines.Next(line) && ReadVector(line, "\tcenter %f, %f, %f", h.center);
        ok = ok && lines.Next(line) && ReadVector(line, "\tmin_bounds %f, %f, %f", h.minBounds);
        ok = ok && lines.Next(line) && ReadVector(line, "\tmax_bounds %f, %f, %f", h.maxBounds);
        if (!ok) {
            // Parsing stops for good, because the reader may now stand in the middle of an entry.
            // Entries already stored in `out` still count.
            malformed();
            break;
        }
        // Peek leaves a line that is not a begin_pos for the next pass. With num_animations 3 but
        // two begin_pos lines, the third Peek sees the next entry's "name" line, the loop breaks
        // and that entry is still read whole.
        for (s32 i = 0; i < h.numAnimations && lines.Peek(line); ++i) {
            zkVector3 v = {};
            if (!ReadVector(line, "\tbegin_pos %f, %f, %f", v))
                break;
            lines.Take();
            // Surplus positions are taken but not stored; left in place, they would be read as the
            // next entry's name line.
            if (i < NisHeader::kMaxBeginPositions)
                h.beginPositions[i] = v;
        }
        if (h.numAnimations > NisHeader::kMaxBeginPositions) {
            zkPrintf("Error: cut-scene %s has %d animations; only the first %d have begin positions\n", name,
                     h.numAnimations, NisHeader::kMaxBeginPositions);
        }
        if (std::strlen(name) >= sizeof(h.name))
            zkPrintf("Error: cut-scene name %s is cut to %zu characters\n", name, sizeof(h.name) - 1);
        // Lower case matters because NisPlayer::Load compares names case-sensitively. The cast
        // keeps negative char values away from tolower, which is undefined for them.
        for (size_t i = 0; i + 1 < sizeof(h.name) && name[i] != '\0'; ++i)
            h.name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
        // StartReads appends the name to "art/nis/" to build the path it opens.
        if (std::strchr(h.name, '/') != nullptr || std::strstr(h.name, "..") != nullptr) {
            zkPrintf("Error: cut-scene name %s leaves its folder; the entry is skipped\n", h.name);
            continue;
        }
        // StartReads reserves size + 32 bytes in the block, hence the 32 taken off the limit. A
        // skipped entry does not use up a place in `out`.
        if (h.size < 1 || h.size > kBlockSize - 32) {
            zkPrintf("Error: cut-scene %s has size %d, outside 1 to %d; the entry is skipped\n", h.name, h.size,
                     kBlockSize - 32);
            continue;
        }
        if (h.numAnimations < 0)
            h.numAnimations = 0;
        out[count++] = h;
    }
    return count;
}
