// Texture manifests and model sources into graphics files.
#include "tools/gl/GlSource.h"

#include "engine/global/src/core/zkString.h"
#include "tools/files/ToolFiles.h"
#include "tools/gl/GlModelPicture.h"
#include "tools/gl/GlPaint.h"
#include "tools/gl/GlShapes.h"
#include "tools/gl/GlTexelEncoder.h"
#include "tools/gl/GlWords.h"
#include "tools/gl/GltWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// Keeps the final slash, so a file name can be appended directly: "a/b.txt" gives "a/". A path
// without a slash gives an empty string, and names then stay relative to the working directory.
std::string DirOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ToU32(const std::string& s, u32* pOut)
{
    return GlWordToU32(s, pOut);
}

bool ToF32(const std::string& s, f32* pOut)
{
    return GlWordToF32(s, pOut);
}

// Reads `count` values of 0 to 255 starting at word `from`. A short line is refused before any
// word is touched; a bad value part way leaves the earlier bytes already written, so callers use
// pOut only on success.
bool ToBytes(const std::vector<std::string>& w, size_t from, size_t count, u8* pOut)
{
    if (w.size() < from + count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        u32 v = 0;
        if (!ToU32(w[from + i], &v) || v > 255)
            return false;
        pOut[i] = static_cast<u8>(v);
    }
    return true;
}

// An ASCII netpbm image (P1 bitmap, P2 grey, P3 colour) of the given size into RGBA pixels.
bool ReadNetpbm(const std::string& path, u32 width, u32 height, std::vector<u8>* pRgba, std::string* pError)
{
    std::string text;
    if (!ReadInputFile(path, text, *pError))
        return false;
    std::istringstream in;
    std::string all;
    {
        // Comments are cut from '#' to the end of the line before parsing, so they may stand
        // anywhere in the file. The line break put back keeps the last number of one line apart
        // from the first of the next.
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
            all += line.substr(0, line.find('#')) + "\n";
    }
    in.str(all);
    std::string magic;
    // A P1 header has no maximum, so maxv stays 1 and the sample check below admits only 0 and 1.
    u32 w = 0, h = 0, maxv = 1;
    in >> magic >> w >> h;
    if (magic != "P1" && magic != "P2" && magic != "P3") {
        *pError = path + " is not an ASCII netpbm image (P1, P2 or P3)";
        return false;
    }
    if (magic != "P1")
        in >> maxv;
    // The stream is tested here once for the whole header, since a failed read leaves it in error.
    // With maxv at most 65535, sample * 255 stays within 32 bits (16711425).
    if (!in || w != width || h != height || maxv == 0 || maxv > 65535) {
        *pError = path + " does not have the texture's size";
        return false;
    }
    // Filling with 255 makes each pixel opaque; the loop below writes only the three colour bytes.
    pRgba->assign(static_cast<size_t>(w) * h * 4, 255);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        u32 c[3] = {0, 0, 0};
        const int n = magic == "P3" ? 3 : 1;
        for (int k = 0; k < n; ++k) {
            // Samples are read as whole numbers separated by blanks, P1 bits included.
            if (!(in >> c[k]) || c[k] > maxv) {
                *pError = path + " ends early or holds a value above its maximum";
                return false;
            }
        }
        for (int k = 0; k < 3; ++k) {
            // In P1 a 1 is black. Other samples are scaled to 0-255, rounding down: 7 of a maximum
            // 15 gives 7 * 255 / 15 = 119. Images with one channel repeat it in red, green and
            // blue.
            const u32 v = magic == "P1" ? (c[0] != 0 ? 0 : 255) : c[n == 3 ? k : 0] * 255 / maxv;
            (*pRgba)[i * 4 + k] = static_cast<u8>(v);
        }
    }
    return true;
}

// Turns one manifest line into a named record: the fixed words, then the options, then a source
// that fills an RGBA picture, which is encoded into the line's format. pOut is written only once
// the encoding has succeeded; on failure pError says why, and ReadTextureManifest puts the file
// and line number in front.
bool TextureLine(const std::vector<std::string>& w, const std::string& dir, GlNamedTexture* pOut, std::string* pError)
{
    if (w.size() < 5) {
        *pError = "expected NAME FORMAT WIDTH HEIGHT and a source";
        return false;
    }
    GltTexture t;
    u32 width = 0, height = 0;
    if (!GlTexFormatFromName(w[1], &t.m_format)) {
        *pError = "unknown format " + w[1];
        return false;
    }
    if (!ToU32(w[2], &width) || !ToU32(w[3], &height) || width > 1024 || height > 1024) {
        *pError = "bad size";
        return false;
    }
    t.m_width = static_cast<u16>(width);
    t.m_height = static_cast<u16>(height);
    size_t at = 4;
    // The options may come in either order, and a repeated one overrides the earlier. `at` steps
    // over each with its values and ends on the source's name.
    while (at < w.size() && (w[at] == "levels" || w[at] == "bits")) {
        if (w[at] == "levels") {
            if (at + 1 >= w.size() || !ToU32(w[at + 1], &t.m_levels)) {
                *pError = "bad level count";
                return false;
            }
            at += 2;
        } else {
            if (!ToBytes(w, at + 1, 4, t.m_bits)) {
                *pError = "bits needs four values 0-255";
                return false;
            }
            at += 5;
        }
    }
    // Five words are not enough when some of them are options: "levels 1" after the size passes
    // the first count and still leaves no source.
    if (at >= w.size()) {
        *pError = "missing source";
        return false;
    }
    std::vector<u8> rgba(static_cast<size_t>(width) * height * 4);
    const std::string& kind = w[at];
    if (kind == "colour") {
        u8 c[4];
        if (!ToBytes(w, at + 1, 4, c)) {
            *pError = "colour needs R G B A";
            return false;
        }
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = c[i % 4];
    } else if (kind == "blob") {
        u8 c[3];
        if (!ToBytes(w, at + 1, 3, c)) {
            *pError = "blob needs R G B";
            return false;
        }
        for (u32 y = 0; y < height; ++y) {
            for (u32 x = 0; x < width; ++x) {
                // Pixel centres are mapped to -1..1 across the picture: in a width of 8, x = 0
                // gives 0.5 / 8 * 2 - 1 = -0.875.
                const f32 dx = (x + 0.5f) / width * 2.0f - 1.0f, dy = (y + 0.5f) / height * 2.0f - 1.0f;
                // Opacity falls evenly from the middle to 0 at the inscribed ellipse; the corners
                // lie beyond it and are clamped to 0. In an 8 x 8 picture pixel (3, 3) is 0.177
                // from the middle and gets alpha 210.
                const f32 a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                u8* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                p[3] = static_cast<u8>(a * 255.0f + 0.5f);
            }
        }
    } else if (kind == "checker") {
        u32 size = 0;
        u8 c[6];
        // A SIZE of 0 would divide by zero in the loop below.
        if (at + 1 >= w.size() || !ToU32(w[at + 1], &size) || size == 0 || !ToBytes(w, at + 2, 6, c)) {
            *pError = "checker needs SIZE R G B R G B";
            return false;
        }
        for (u32 y = 0; y < height; ++y) {
            for (u32 x = 0; x < width; ++x) {
                // Whole-number division gives the square's column and row, and an even sum takes
                // the first colour. With SIZE 4, pixel (5, 2) is in column 1, row 0: odd, so the
                // second colour.
                const u8* src = ((x / size + y / size) % 2 == 0) ? c : c + 3;
                u8* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = src[0];
                p[1] = src[1];
                p[2] = src[2];
                p[3] = 255;
            }
        }
    } else if (kind == "image") {
        if (at + 1 >= w.size())
            return *pError = "image needs a file", false;
        // The file name is taken relative to the manifest's own folder.
        if (!ReadNetpbm(dir + w[at + 1], width, height, &rgba, pError))
            return false;
    } else if (kind == "model") {
        u8 metal[3];
        // Exactly two or five words must follow the name `model`: anything between is an error,
        // not a partly given colour.
        const bool coloured = w.size() == at + 6;
        if ((w.size() != at + 3 && !coloured) || (coloured && !ToBytes(w, at + 3, 3, metal)))
            return *pError = "model needs a stadium description FILE, a MODEL and perhaps R G B", false;
        if (!PaintModelPicture(dir + w[at + 1], w[at + 2], coloured ? metal : nullptr, width, height, &rgba, pError))
            return false;
    } else if (IsGlPainter(kind)) {
        // The painter receives the words from its own name onwards, without the texture's name,
        // format, size and options.
        if (!PaintGlTexture(std::vector<std::string>(w.begin() + static_cast<std::ptrdiff_t>(at), w.end()), width,
                            height, &rgba, pError))
            return false;
    } else {
        *pError = "unknown source " + kind;
        return false;
    }
    if (!EncodeTexels(t.m_format, width, height, t.m_levels, rgba, &t.m_texels, &t.m_palette, pError))
        return false;
    pOut->mName = w[0];
    pOut->mRecord = BuildTextureRecord(t);
    return true;
}

// Where each field of a `raster` statement lies in the packet's m_raster word: its lowest bit and
// its number of bits. The fields follow one another without overlap, for instance alphatestref in
// bits 5 to 12 and alphablend from 13, and must stay that way, because setting one field clears
// just its own bits.
const struct {
    const char* mpName;
    u32 mShift;
    u32 mBits;
} kRasterFields[] = {{"depthtest", 0, 1},   {"depthwrite", 1, 1},  {"depthfunc", 2, 2},   {"alphatest", 4, 1},
                     {"alphatestref", 5, 8}, {"alphablend", 13, 3}, {"culling", 16, 2},    {"colourwrite", 18, 2},
                     {"solidoffset", 20, 1}, {"fillmode", 21, 1}};

// A name's place in this list is both its index in m_textures and its bit in m_texconfig, so the
// order must not change.
const char* const kSlots[6] = {"diffuse", "detail", "shadow", "selfillum", "gloss", "bumplocal"};

// Builds the number from its bytes, so the result doesn't depend on the host's byte order: 3F 80
// 00 00 gives 1.0. It reads back what PacketFromMesh wrote with AppendBEF32.
f32 ReadBEF32(const u8* p)
{
    const u32 bits = static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 | static_cast<u32>(p[2]) << 8 | p[3];
    f32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The skin data that hangs a single-packet model whole on one bone (identity bone matrix, weight 1 each),
// taken from the packet's own position and normal streams. '_' in the bone name stands for a space.
std::vector<GlgChunk> SkinWholeOnBone(const GlgPacket& packet, std::string bone)
{
    // Statements are split into words at blanks, so a bone name containing spaces can only be
    // written with '_'.
    std::replace(bone.begin(), bone.end(), '_', ' ');
    // Bones are hashed with zkStringLowerHash, unlike models, textures and programs, which use
    // zkStringHash.
    const u32 id = zkStringLowerHash(bone.c_str());
    const std::array<f32, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<std::array<f32, 3>> positions;
    std::vector<std::array<s8, 4>> normals;
    std::vector<std::pair<u16, u16>> pairs;
    // The streams are taken by place: positions first (12 bytes a vertex), normals second (3
    // bytes). The `skin` statement checks their ids before calling.
    const std::vector<u8>& pos = packet.m_streams[0].m_data;
    const std::vector<u8>& nrm = packet.m_streams[1].m_data;
    // Stops at the end of the shorter stream, so neither is read past its end.
    for (size_t v = 0; (v + 1) * 12 <= pos.size() && (v + 1) * 3 <= nrm.size(); ++v) {
        positions.push_back({ReadBEF32(&pos[v * 12]), ReadBEF32(&pos[v * 12 + 4]), ReadBEF32(&pos[v * 12 + 8])});
        // The normals keep the signed fixed-point form they have in the packet and only gain a
        // fourth component of 0.
        const auto n = [&](size_t k) { return static_cast<s8>(nrm[v * 3 + k]); };
        normals.push_back({n(0), n(1), n(2), 0});
        pairs.push_back({static_cast<u16>(v), 65535});
    }
    return {SkinBonesChunk({{id, identity}}), SkinBoneMapChunk({{id, 0}}), SkinVerticesChunk(positions, normals),
            SkinPairsChunk(pairs)};
}

} // namespace

bool ReadTextureManifest(const std::string& path, std::vector<GlNamedTexture>* pOut, std::string* pError)
{
    std::string text;
    if (!ReadInputFile(path, text, *pError))
        return false;
    // On failure the list keeps the textures read before the bad line, so it is of use only when
    // true is returned.
    pOut->clear();
    std::istringstream lines(text);
    std::string line;
    // Lines without words are counted as well, so the number in an error matches the one an editor
    // shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> w = GlSplitWords(line);
        if (w.empty())
            continue;
        std::string why;
        GlNamedTexture texture;
        if (!TextureLine(w, DirOf(path), &texture, &why)) {
            *pError = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        pOut->push_back(std::move(texture));
    }
    return true;
}

bool BuildTextureBundleFromManifest(const std::string& path, std::vector<u8>* pOut, std::string* pError)
{
    std::vector<GlNamedTexture> textures;
    if (!ReadTextureManifest(path, &textures, pError))
        return false;
    GltWriter writer;
    for (const GlNamedTexture& t : textures)
        writer.Add(t.mName, t.mRecord);
    *pOut = writer.Build();
    return true;
}

// Rings of vertices from the +z pole down to rimDegrees, each ring going round from +x. Also used
// by the `dome` shape, with its own rim.
GlgMesh MakeSphereMesh(f32 radius, u32 slices, u32 stacks, f32 rimDegrees)
{
    GlgMesh m;
    // The `sphere` statement sets only upper limits, so smaller counts are raised here; 0 would
    // otherwise divide by zero. At 128 each there are 129 * 129 = 16641 vertices, well within
    // 16-bit indices.
    slices = std::max(slices, 3u);
    stacks = std::max(stacks, 2u);
    const f32 pi = 3.14159265358979f;
    const f32 rim = std::clamp(rimDegrees, 0.0f, 180.0f) / 180.0f;
    for (u32 i = 0; i <= stacks; ++i) {
        // v is the fraction of the way from pole to pole, not from pole to rim, so a cut sphere
        // shows the same part of the picture as a whole one. With a rim of 90 and 4 stacks, v goes
        // 0, 0.125, 0.25, 0.375, 0.5.
        const f32 v = rim * static_cast<f32>(i) / stacks, phi = v * pi;
        // The column at j = slices repeats the first in place but has u = 1, which lets the
        // texture close at the seam.
        for (u32 j = 0; j <= slices; ++j) {
            const f32 u = static_cast<f32>(j) / slices, theta = u * 2.0f * pi;
            const std::array<f32, 3> n = {std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), std::cos(phi)};
            m.m_normals.push_back(n);
            m.m_positions.push_back({n[0] * radius, n[1] * radius, n[2] * radius});
            m.m_uvs.push_back({u, v});
        }
    }
    for (u32 i = 0; i < stacks; ++i) {
        for (u32 j = 0; j < slices; ++j) {
            // a is a vertex and b the one below it in the next ring, which is slices + 1 further
            // on. The order a, b, a + 1 turns counter-clockwise seen from outside. At the pole the
            // upper corners coincide, so one triangle of each pair there has no area.
            const u16 a = static_cast<u16>(i * (slices + 1) + j), b = static_cast<u16>(a + slices + 1);
            m.m_indices.insert(m.m_indices.end(), {a, b, static_cast<u16>(a + 1), static_cast<u16>(a + 1), b,
                                                   static_cast<u16>(b + 1)});
        }
    }
    return m;
}

GlgMesh MakeBoxMesh(f32 x, f32 y, f32 z)
{
    GlgMesh m;
    const f32 h[3] = {x / 2, y / 2, z / 2};
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // Taking the other two axes in cyclic order makes u x v point along +axis, so the
            // corners turn counter-clockwise seen from the positive side.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // Each of the six faces has its own four vertices (24 in all), since a corner needs a
            // different normal on every face it touches.
            const u16 base = static_cast<u16>(m.m_positions.size());
            const f32 corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                std::array<f32, 3> p{}, n{};
                p[axis] = sign * h[axis];
                // Mirroring u on the negative faces turns their winding round, so they too are
                // counter-clockwise seen from outside with the same index order.
                p[u] = c[0] * h[u] * static_cast<f32>(sign);
                p[v] = c[1] * h[v];
                n[axis] = static_cast<f32>(sign);
                m.m_positions.push_back(p);
                m.m_normals.push_back(n);
                m.m_uvs.push_back({(c[0] + 1) / 2, (c[1] + 1) / 2});
            }
            m.m_indices.insert(m.m_indices.end(), {base, static_cast<u16>(base + 1), static_cast<u16>(base + 2), base,
                                                   static_cast<u16>(base + 2), static_cast<u16>(base + 3)});
        }
    }
    return m;
}

GlgMesh MakeQuadMesh(f32 width, f32 height)
{
    GlgMesh m;
    const f32 corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        m.m_positions.push_back({c[0] * width / 2, c[1] * height / 2, 0.0f});
        m.m_normals.push_back({0.0f, 0.0f, 1.0f});
        // v runs downwards, 0 at the +y edge, so the picture's first row is at the top.
        m.m_uvs.push_back({(c[0] + 1) / 2, (1 - c[1]) / 2});
    }
    m.m_indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Reads the v, vt, vn and f statements of OBJ text into a mesh of triangles. The mesh is built in
// a local and copied to *pMesh at the end, so a failure leaves the caller's mesh untouched.
bool ParseObj(const std::string& text, GlgMesh* pMesh, std::string* pError)
{
    std::vector<std::array<f32, 3>> v, vn;
    std::vector<std::array<f32, 2>> vt;
    // Finds the vertex already made for a combination of position, coordinate and normal.
    std::map<std::string, u16> corners;
    GlgMesh m;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> w = GlSplitWords(line);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (w.empty())
            continue;
        if (w[0] == "v" || w[0] == "vn" || w[0] == "vt") {
            const size_t n = w[0] == "vt" ? 2 : 3;
            f32 f[3] = {0, 0, 0};
            for (size_t i = 0; i < n; ++i) {
                // Further values on the line, such as a fourth one after a position, are ignored.
                if (w.size() < n + 1 || !ToF32(w[1 + i], &f[i]))
                    return *pError = where + "bad " + w[0], false;
            }
            if (w[0] == "v")
                v.push_back({f[0], f[1], f[2]});
            else if (w[0] == "vn")
                vn.push_back({f[0], f[1], f[2]});
            else
                vt.push_back({f[0], f[1]});
        } else if (w[0] == "f") {
            if (w.size() < 4)
                return *pError = where + "a face needs 3 corners", false;
            std::vector<u16> face;
            for (size_t i = 1; i < w.size(); ++i) {
                // OBJ counts from 1, so 0 can stand for a part that wasn't given.
                long idx[3] = {0, 0, 0};
                std::string part;
                std::istringstream parts(w[i]);
                for (int k = 0; k < 3 && std::getline(parts, part, '/'); ++k) {
                    // "3//2" has an empty middle part: a position and a normal without a texture
                    // coordinate.
                    if (part.empty())
                        continue;
                    try {
                        // std::stol throws on a part that doesn't start with a number or is too
                        // large; both become a bad-corner error.
                        idx[k] = std::stol(part);
                    } catch (...) {
                        return *pError = where + "bad corner " + w[i], false;
                    }
                }
                // Positive numbers count from 1, negative ones back from the latest entry: with 8
                // positions read, 3 becomes 2 and -1 becomes 7. The lists hold only what was read
                // so far, so a face can refer only to lines above it.
                auto pick = [](long k, size_t n) -> long { return k < 0 ? static_cast<long>(n) + k : k - 1; };
                const long pv = pick(idx[0], v.size()), pt = pick(idx[1], vt.size()), pn = pick(idx[2], vn.size());
                // The position is required; coordinate and normal are checked only when given.
                if (idx[0] == 0 || pv < 0 || pv >= static_cast<long>(v.size()) ||
                    (idx[1] != 0 && (pt < 0 || pt >= static_cast<long>(vt.size()))) ||
                    (idx[2] != 0 && (pn < 0 || pn >= static_cast<long>(vn.size()))))
                    return *pError = where + "corner " + w[i] + " out of range", false;
                // Corners naming the same position, coordinate and normal share one vertex.
                const std::string key = std::to_string(pv) + "/" + std::to_string(idx[1] != 0 ? pt : -1) + "/" +
                                        std::to_string(idx[2] != 0 ? pn : -1);
                auto it = corners.find(key);
                if (it == corners.end()) {
                    // Vertex numbers must fit 16 bits; stopping at 65535 vertices makes 65534 the
                    // highest index.
                    if (m.m_positions.size() >= 65535)
                        return *pError = where + "more than 65535 corners", false;
                    m.m_positions.push_back(v[pv]);
                    // Corners without a coordinate get (0, 0), those without a normal +z.
                    m.m_uvs.push_back(idx[1] != 0 ? vt[pt] : std::array<f32, 2>{0, 0});
                    m.m_normals.push_back(idx[2] != 0 ? vn[pn] : std::array<f32, 3>{0, 0, 1});
                    it = corners.emplace(key, static_cast<u16>(m.m_positions.size() - 1)).first;
                }
                face.push_back(it->second);
            }
            // Splits the face into a fan round its first corner: 0, 1, 2, 3 becomes (0, 1, 2) and
            // (0, 2, 3). That fits convex faces; a hollow one would be covered wrongly.
            for (size_t i = 1; i + 1 < face.size(); ++i)
                m.m_indices.insert(m.m_indices.end(), {face[0], face[i], face[i + 1]});
        }
        // Other statements (o, g, s, usemtl, mtllib) are ignored.
    }
    if (m.m_indices.empty())
        return *pError = "no faces", false;
    *pMesh = m;
    return true;
}

// Makes an upright grid in the plane x = 0, centred on y = 0 and rising from z = 0 to `height`.
// Unlike the other meshes here its indices form one triangle strip, so the caller must change the
// packet's primitive type.
GlgMesh MakeNetGridMesh(u32 cols, u32 rows, f32 width, f32 height)
{
    GlgMesh m;
    // Fewer than two columns or rows would divide by zero below.
    cols = std::max(cols, 2u);
    rows = std::max(rows, 2u);
    for (u32 r = 0; r < rows; ++r) {
        for (u32 c = 0; c < cols; ++c) {
            const f32 u = static_cast<f32>(c) / static_cast<f32>(cols - 1);
            const f32 v = static_cast<f32>(r) / static_cast<f32>(rows - 1);
            m.m_positions.push_back({0.0f, (u - 0.5f) * width, v * height});
            m.m_normals.push_back({1.0f, 0.0f, 0.0f});
            m.m_uvs.push_back({u, v});
        }
    }
    // Band r runs (r, 0), (r + 1, 0), (r, 1), ...; bands are joined by repeating an index at each end.
    for (u32 r = 0; r + 1 < rows; ++r) {
        // With 3 columns the indices run 0 3 1 4 2 5, then 5 3, then 3 6 4 7 5 8. The triangles
        // across the join repeat an index and so have no area. Adding two indices keeps each band
        // starting at an even place, which a strip needs to keep its winding.
        if (r > 0) {
            m.m_indices.push_back(m.m_indices.back());
            m.m_indices.push_back(static_cast<u16>(r * cols));
        }
        for (u32 c = 0; c < cols; ++c) {
            m.m_indices.push_back(static_cast<u16>(r * cols + c));
            m.m_indices.push_back(static_cast<u16>((r + 1) * cols + c));
        }
    }
    return m;
}

// Packs a mesh into big-endian vertex streams. The primitive type is set to 0 for a triangle list;
// the `netgrid` statement changes it afterwards.
GlgPacket PacketFromMesh(const GlgMesh& mesh)
{
    GlgPacket p;
    p.m_primType = 0;
    // This count is the number of indices, not of distinct vertices.
    p.m_numVertices = static_cast<u16>(mesh.m_indices.size());
    p.m_indices = mesh.m_indices;
    // Each stream starts with its id and its bytes per vertex: three floats, three signed bytes,
    // two 16-bit numbers.
    GlgStream pos{0, 12, {}}, nrm{1, 3, {}}, uv{3, 4, {}};
    // Clamping comes before the conversion, as a float too large for the whole-number type has no
    // defined result.
    auto fixed = [](f32 f, f32 scale, f32 lo, f32 hi) { return static_cast<s32>(std::clamp(f * scale, lo, hi)); };
    for (size_t i = 0; i < mesh.m_positions.size(); ++i) {
        for (f32 f : mesh.m_positions[i])
            AppendBEF32(pos.m_data, f);
        const auto& n = mesh.m_normals[i];
        const f32 len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Normals are scaled to length 1 and stored in 64ths, so 1.0 becomes 64; a zero normal
        // stays zero.
        for (f32 f : n)
            nrm.m_data.push_back(static_cast<u8>(static_cast<s8>(fixed(len > 0 ? f / len : 0.0f, 64.0f, -128, 127))));
        // Texture coordinates are stored in 1024ths: 0.5 becomes 512. Anything outside -32 to just
        // under 32 is held at that limit, so shapes must keep their repeats within it.
        for (f32 f : mesh.m_uvs[i])
            AppendBE16(uv.m_data, static_cast<u16>(static_cast<s16>(fixed(f, 1024.0f, -32768, 32767))));
    }
    // Later steps rely on this order: `skin` reads streams 0 and 1, and `netgrid` inserts its
    // colours at place 2.
    p.m_streams = {pos, nrm, uv};
    return p;
}

// Works through the source line by line: `model` opens a model, `packet` opens a packet in the
// latest model, and the other statements change the latest packet. *pOut is written only after the
// whole source has been read and each packet found to have geometry.
bool BuildModelFileFromSource(const std::string& path, std::vector<u8>* pOut, std::string* pError)
{
    std::string text;
    if (!ReadInputFile(path, text, *pError))
        return false;
    GlgBundle bundle;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> w = GlSplitWords(line);
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (w.empty())
            continue;
        const bool needPacket = w[0] != "model" && w[0] != "packet";
        if (w[0] == "model") {
            if (w.size() != 2)
                return *pError = where + "model needs a name", false;
            bundle.m_models.push_back({zkStringHash(w[1].c_str()), {}});
            continue;
        }
        if (bundle.m_models.empty())
            return *pError = where + "no model yet", false;
        // Fetched anew on each line, because adding a model or packet can move the vector's
        // contents and leave older references dangling.
        GlgModel& model = bundle.m_models.back();
        if (w[0] == "packet") {
            model.m_packets.push_back({});
            continue;
        }
        if (needPacket && model.m_packets.empty())
            return *pError = where + "no packet yet", false;
        GlgPacket& packet = model.m_packets.back();
        // Takes only the geometry from the new packet and keeps program, textures, raster and
        // matrix, so material statements may stand before or after the shape. A second shape in
        // the same packet replaces the first.
        auto keepState = [&packet](const GlgPacket& geometry) {
            GlgPacket p = packet;
            p.m_numVertices = geometry.m_numVertices;
            p.m_primType = geometry.m_primType;
            p.m_streams = geometry.m_streams;
            p.m_indices = geometry.m_indices;
            packet = p;
        };
        f32 f[4] = {0, 0, 0, 0};
        u32 n[2] = {0, 0};
        if (w[0] == "sphere") {
            if (w.size() != 4 || !ToF32(w[1], &f[0]) || !ToU32(w[2], &n[0]) || !ToU32(w[3], &n[1]) || n[0] > 128 ||
                n[1] > 128)
                return *pError = where + "sphere needs RADIUS SLICES STACKS (at most 128 each)", false;
            keepState(PacketFromMesh(MakeSphereMesh(f[0], n[0], n[1])));
        } else if (w[0] == "box") {
            if (w.size() != 4 || !ToF32(w[1], &f[0]) || !ToF32(w[2], &f[1]) || !ToF32(w[3], &f[2]))
                return *pError = where + "box needs X Y Z", false;
            keepState(PacketFromMesh(MakeBoxMesh(f[0], f[1], f[2])));
        } else if (w[0] == "quad") {
            if (w.size() != 3 || !ToF32(w[1], &f[0]) || !ToF32(w[2], &f[1]))
                return *pError = where + "quad needs WIDTH HEIGHT", false;
            keepState(PacketFromMesh(MakeQuadMesh(f[0], f[1])));
        } else if (w[0] == "netgrid") {
            // The counts are read as floats together with the lengths, then cut to whole numbers:
            // 2.5 columns become 2. The vertex limit is tested before cutting, so the grid can
            // only come out smaller.
            if (w.size() != 5 || !ToF32(w[1], &f[0]) || !ToF32(w[2], &f[1]) || !ToF32(w[3], &f[2]) ||
                !ToF32(w[4], &f[3]) || f[0] < 2 || f[1] < 2 || f[0] * f[1] > 4096)
                return *pError = where + "netgrid needs COLS ROWS (2 or more, 4096 vertices at most) WIDTH HEIGHT", false;
            GlgPacket strip = PacketFromMesh(MakeNetGridMesh(static_cast<u32>(f[0]), static_cast<u32>(f[1]), f[2], f[3]));
            strip.m_primType = 1; // triangle strip
            // The cloth reads the streams by place: position, normal, colour, texture coordinates.
            GlgStream colour{2, 4, std::vector<u8>(strip.m_streams[0].m_data.size() / 3, 0xFF)};
            // White is given to every vertex: positions take 12 bytes each and colours 4, hence a
            // third of the size. Inserting at place 2 moves the texture coordinates to place 3.
            strip.m_streams.insert(strip.m_streams.begin() + 2, colour);
            keepState(strip);
        } else if (IsGlShape(w[0])) {
            GlgMesh mesh;
            std::string why;
            if (!MakeGlShape(w, &mesh, &why))
                return *pError = where + why, false;
            keepState(PacketFromMesh(mesh));
        } else if (w[0] == "obj") {
            std::string objText, why;
            GlgMesh mesh;
            if (w.size() != 2)
                return *pError = where + "obj needs a FILE", false;
            // The OBJ file is looked up beside the model source.
            if (!ReadInputFile(DirOf(path) + w[1], objText, why))
                return *pError = where + why, false;
            if (!ParseObj(objText, &mesh, &why))
                return *pError = where + w[1] + ": " + why, false;
            keepState(PacketFromMesh(mesh));
        } else if (w[0] == "skin") {
            if (w.size() != 2)
                return *pError = where + "skin needs a BONE", false;
            // The skin is made from the streams as they stand at this line, so the geometry must
            // come before it. The ids are checked because SkinWholeOnBone takes positions and
            // normals by place.
            if (bundle.m_models.size() != 1 || model.m_packets.size() != 1 || packet.m_streams.size() < 2 ||
                packet.m_streams[0].m_id != 0 || packet.m_streams[1].m_id != 1)
                return *pError = where + "skin needs the file's only model with one packet of geometry", false;
            bundle.m_skin = SkinWholeOnBone(packet, w[1]);
        } else if (w[0] == "program") {
            // A program's name may contain blanks, so it is cut from the raw line after the 7
            // letters of "program" instead of from the split words. The trimming also removes the
            // carriage return of a Windows line ending.
            const size_t at = line.find("program") + 7;
            std::string name = line.substr(at);
            name.erase(0, name.find_first_not_of(" \t"));
            name.erase(name.find_last_not_of(" \t\r") + 1);
            packet.m_program = zkStringHash(name.c_str());
        } else if (w[0] == "texture") {
            // With the wrong number of words an empty name is looked for, which matches no slot,
            // so one test catches both errors.
            const auto slot = std::find(std::begin(kSlots), std::end(kSlots), w.size() == 3 ? w[1] : "");
            if (slot == std::end(kSlots))
                return *pError = where + "texture needs SLOT NAME", false;
            const auto i = slot - std::begin(kSlots);
            packet.m_textures[i] = zkStringHash(w[2].c_str());
            // Marks the slot as used: "shadow" is at place 2 and sets the bit of value 4. Other
            // slots' bits stay.
            packet.m_texconfig = static_cast<u8>(packet.m_texconfig | 1u << i);
        } else if (w[0] == "at") {
            if (w.size() != 4 || !ToF32(w[1], &f[0]) || !ToF32(w[2], &f[1]) || !ToF32(w[3], &f[2]))
                return *pError = where + "at needs X Y Z", false;
            // The packet's own matrix: the identity stays the first matrix, this one is added after it.
            const std::array<f32, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            if (bundle.m_matrices.empty())
                bundle.m_matrices.push_back(identity);
            std::array<f32, 16> placed = identity;
            // Elements 12 to 14 hold the translation; the rest stays the identity, so `at` moves a
            // packet without turning or scaling it.
            placed[12] = f[0];
            placed[13] = f[1];
            placed[14] = f[2];
            bundle.m_matrices.push_back(placed);
            // The first `at` of a file gets matrix 1, the next 2, and so on, since the identity
            // holds place 0.
            packet.m_matrix = static_cast<u32>(bundle.m_matrices.size() - 1);
        } else if (w[0] == "raster") {
            u32 value = 0;
            const auto* field = std::find_if(std::begin(kRasterFields), std::end(kRasterFields),
                                             [&](const auto& r) { return w.size() == 3 && w[1] == r.mpName; });
            // The field is tested before its width is used, as a failed search points past the
            // table. A value must be below 2 to the power of its bits: alphablend, with 3, takes 0
            // to 7.
            if (field == std::end(kRasterFields) || !ToU32(w[2], &value) || value >= (1u << field->mBits))
                return *pError = where + "raster needs a FIELD and a VALUE that fits it", false;
            // Clears the field's old bits before setting the new ones, so a repeated statement
            // replaces the value instead of mixing with it. alphablend 2 clears 0xE000 and sets
            // 0x4000.
            const u32 mask = ((1u << field->mBits) - 1) << field->mShift;
            packet.m_raster = (packet.m_raster & ~mask) | value << field->mShift;
        } else {
            return *pError = where + "unknown statement " + w[0], false;
        }
    }
    // Checked only at the end, because a packet's geometry may come after any of its other
    // statements.
    for (const GlgModel& m : bundle.m_models) {
        for (const GlgPacket& p : m.m_packets) {
            if (p.m_streams.empty())
                return *pError = path + ": a packet has no geometry", false;
        }
    }
    *pOut = BuildModelFile({bundle}, true);
    return true;
}
