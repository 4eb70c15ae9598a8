// A model drawn in software as a picture (see GlModelPicture.h).
#include "tools/gl/GlModelPicture.h"

#include "tools/files/ToolFiles.h"
#include "tools/gl/GlShapes.h"
#include "tools/gl/GlSource.h"
#include "tools/gl/GlWords.h"
#include "tools/gl/StadiumSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

// Named, not anonymous: the tools' sources are compiled in unity groups, where another file's helpers are seen.
namespace modelpicture {

using V3 = std::array<f32, 3>;

f32 Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A vector of no length gives straight up instead of a division by zero; blended normals that
// cancel out can end here.
V3 Unit(const V3& v)
{
    const f32 l = std::sqrt(Dot(v, v));
    return l > 0 ? V3{v[0] / l, v[1] / l, v[2] / l} : V3{0, 0, 1};
}

// Seen from the front, 15 degrees from above: right, up and the direction of sight.
constexpr f32 kTiltSin = 0.258819f, kTiltCos = 0.965926f;
// The three are of unit length and at right angles, so a point's dot products with them are its
// place across, its height and its depth in the picture, in model units. Depth grows away from the
// viewer.
constexpr V3 kRight = {1, 0, 0}, kUp = {0, kTiltSin, kTiltCos}, kSight = {0, kTiltCos, -kTiltSin};
// Samples a pixel across and down.
constexpr u32 kSamples = 4;

// One packet's triangles, ready to draw: corners and their normals, and its colour (0..1).
struct Part {
    // The two lists run in step: entry i of each belongs to the same corner, and every three
    // entries make a triangle.
    std::vector<V3> mCorners;
    std::vector<V3> mNormals;
    // Light grey stays when the packet names no diffuse texture or one whose colour is not known.
    V3 mColour = {0.8f, 0.8f, 0.8f};
};

// The flat colour of each texture of the description's manifest: a colour as it is, a checker's two mixed.
std::map<std::string, V3> TextureColours(const std::string& manifest)
{
    std::map<std::string, V3> colours;
    std::istringstream lines(manifest);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> w = GlSplitWords(line);
        const auto at = std::find_if(w.begin(), w.end(), [](const std::string& s) { return s == "colour" || s == "checker"; });
        // The colour follows its keyword directly, while a checker has one more word before its
        // six numbers; that word is skipped.
        const size_t from = static_cast<size_t>(at - w.begin()) + (at != w.end() && *at == "checker" ? 2 : 1);
        f32 c[6] = {200, 200, 200, 200, 200, 200};
        const size_t count = at != w.end() && *at == "checker" ? 6 : 3;
        bool good = at != w.end() && w.size() >= from + count;
        for (size_t i = 0; good && i < count; ++i)
            good = GlWordToF32(w[from + i], &c[i]);
        // A line without a full set of numbers is passed over without an error, and its texture is
        // left out of the map.
        if (!good)
            continue;
        // Scales 0..255 to 0..1, and halves a checker's sums as well: 255 and 55 give 310 * 0.5 /
        // 255, about 0.61.
        const f32 k = count == 6 ? 0.5f / 255.0f : 1.0f / 255.0f;
        colours[w[0]] = count == 6 ? V3{(c[0] + c[3]) * k, (c[1] + c[4]) * k, (c[2] + c[5]) * k}
                                   : V3{c[0] * k, c[1] * k, c[2] * k};
    }
    return colours;
}

// Writes the indexed mesh out corner by corner, so that several shapes can be joined in one part
// without renumbering their indices.
void AddMesh(const GlgMesh& mesh, Part* pPart)
{
    for (const u16 index : mesh.m_indices) {
        if (index >= mesh.m_positions.size() || index >= mesh.m_normals.size())
            continue;
        pPart->mCorners.push_back(mesh.m_positions[index]);
        pPart->mNormals.push_back(mesh.m_normals[index]);
    }
}

// The packets of the model section; false with the reason on a bad geometry line.
bool ReadParts(const std::string& section, const std::map<std::string, V3>& colours, std::vector<Part>* pParts,
               std::string* pError)
{
    std::istringstream lines(section);
    std::string line;
    V3 shift = {0, 0, 0};
    // Moves the finished packet by its "at". This waits until the packet's end, so the shift
    // applies to every shape in it, whether written before or after the "at" line, and a second
    // "at" replaces the first. Normals are directions and do not move.
    const auto endPart = [&]() {
        if (pParts->empty())
            return;
        for (V3& p : pParts->back().mCorners)
            p = {p[0] + shift[0], p[1] + shift[1], p[2] + shift[2]};
        // Without this reset, a packet with no "at" would take the shift of the one before it.
        shift = {0, 0, 0};
    };
    while (std::getline(lines, line)) {
        const std::vector<std::string> w = GlSplitWords(line);
        if (w.empty())
            continue;
        if (w[0] == "packet") {
            endPart();
            pParts->push_back({});
            continue;
        }
        if (pParts->empty())
            continue; // the model's name
        Part& part = pParts->back();
        GlgMesh mesh;
        f32 f[3] = {0, 0, 0};
        u32 n[2] = {0, 0};
        if (w[0] == "texture" && w.size() == 3 && w[1] == "diffuse") {
            const auto c = colours.find(w[2]);
            if (c != colours.end())
                part.mColour = c->second;
        } else if (w[0] == "at") {
            if (w.size() != 4 || !GlWordToF32(w[1], &shift[0]) || !GlWordToF32(w[2], &shift[1]) ||
                !GlWordToF32(w[3], &shift[2]))
                return *pError = "at needs X Y Z", false;
        } else if (w[0] == "box") {
            if (w.size() != 4 || !GlWordToF32(w[1], &f[0]) || !GlWordToF32(w[2], &f[1]) || !GlWordToF32(w[3], &f[2]))
                return *pError = "box needs X Y Z", false;
            AddMesh(MakeBoxMesh(f[0], f[1], f[2]), &part);
        } else if (w[0] == "sphere") {
            if (w.size() != 4 || !GlWordToF32(w[1], &f[0]) || !GlWordToU32(w[2], &n[0]) || !GlWordToU32(w[3], &n[1]) ||
                n[0] > 128 || n[1] > 128)
                return *pError = "sphere needs RADIUS SLICES STACKS (at most 128 each)", false;
            AddMesh(MakeSphereMesh(f[0], n[0], n[1]), &part);
        } else if (IsGlShape(w[0])) {
            if (!MakeGlShape(w, &mesh, pError))
                return false;
            AddMesh(mesh, &part);
        }
    }
    // No "packet" line follows the last packet, so it is moved here.
    endPart();
    return true;
}

// The colour of a point of polished metal of colour `base` with the normal `n` facing the viewer: a key light from
// the upper left and the room reflected, bright above, dark below.
V3 Shade(const V3& base, V3 n)
{
    // The direction from the surface to the eye; without perspective it is the same for every
    // point.
    const V3 view = {-kSight[0], -kSight[1], -kSight[2]};
    f32 inside = 1.0f;
    if (Dot(n, view) < 0) { // the inside of a bowl, seen over its rim
        n = {-n[0], -n[1], -n[2]};
        inside = 0.55f;
    }
    // The light stands to the left, above and on the viewer's side, since -y is the front.
    static const V3 light = Unit({-0.55f, -0.6f, 0.75f});
    const f32 diffuse = std::max(0.0f, Dot(n, light));
    const f32 nv = Dot(n, view);
    // The direction to the eye mirrored about the normal: what the polished surface shows at this
    // point.
    const V3 reflected = {2 * nv * n[0] - view[0], 2 * nv * n[1] - view[1], 2 * nv * n[2] - view[2]};
    // The room brightens with the height of the reflected direction, from 0.2 at -0.15 and below
    // to 1 at 0.45 and above; a height of 0.15 gives 0.6.
    const f32 room = 0.2f + 0.8f * std::clamp((reflected[2] + 0.15f) / 0.6f, 0.0f, 1.0f);
    // The high power keeps the highlight small: at a cosine of 0.9 it has already dropped to about
    // 0.08.
    const f32 gleam = std::pow(std::max(0.0f, Dot(reflected, light)), 24.0f);
    V3 c;
    // The weights can add up to more than 1, so each channel is capped. The highlight is half
    // white and half tinted by the base colour.
    for (int k = 0; k < 3; ++k)
        c[k] = std::min(1.0f, inside * (base[k] * (0.12f + 0.45f * diffuse + 0.5f * room) +
                                        gleam * 0.7f * (0.5f + 0.5f * base[k])));
    return c;
}

// Reads the model's parts, measures them as seen from the eye, draws their triangles with a depth
// buffer on a grid four times finer each way, then averages that grid down to pixels. *pRgba is
// not touched until the drawing is done, so a failure leaves it as it was.
bool Paint(const std::string& path, const std::string& model, const u8* pMetal, u32 width, u32 height,
           std::vector<u8>* pRgba, std::string* pError)
{
    std::string text;
    if (!ReadInputFile(path, text, *pError))
        return false;
    std::vector<Part> parts;
    if (!ReadParts(StadiumSection(text, "models", model), TextureColours(StadiumSection(text, "textures", model)),
                   &parts, pError)) {
        *pError = path + ": " + model + ": " + *pError;
        return false;
    }
    // The frame: the model's extent seen from the eye, with a margin of a sixteenth on every side.
    f32 lo[2] = {std::numeric_limits<f32>::max(), std::numeric_limits<f32>::max()};
    // Starts inside out, so the first corner sets both ends, and a model without corners still has
    // lo above hi for the test below.
    f32 hi[2] = {-lo[0], -lo[1]};
    for (const Part& part : parts) {
        for (const V3& p : part.mCorners) {
            const f32 s[2] = {Dot(p, kRight), Dot(p, kUp)};
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], s[k]);
                hi[k] = std::max(hi[k], s[k]);
            }
        }
    }
    // This also turns away a model seen with no width or no height, which would make the scale
    // below divide by zero.
    if (lo[0] >= hi[0] || lo[1] >= hi[1] || width == 0 || height == 0) {
        *pError = path + ": " + model + " has no geometry to draw";
        return false;
    }
    const u32 sw = width * kSamples, sh = height * kSamples;
    // The tighter direction decides, so proportions are kept. For a 64 x 64 picture the grid is
    // 256 x 256; a model 2 wide and 4 high gets min(128, 64) * 0.875 = 56, so it stands 224
    // samples high with 16 samples, or 4 pixels, above and below.
    const f32 scale = std::min(sw / (hi[0] - lo[0]), sh / (hi[1] - lo[1])) * 0.875f;
    const f32 cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2;
    // The largest value means that nothing was drawn at the sample; the averaging at the end
    // relies on it to tell covered samples from clear ones.
    std::vector<f32> depth(static_cast<size_t>(sw) * sh, std::numeric_limits<f32>::max());
    std::vector<V3> colour(depth.size(), V3{0, 0, 0});
    for (const Part& part : parts) {
        const V3 base = pMetal != nullptr ? V3{pMetal[0] / 255.0f, pMetal[1] / 255.0f, pMetal[2] / 255.0f}
                                          : part.mColour;
        for (size_t t = 0; t + 2 < part.mCorners.size(); t += 3) {
            // The corners on the sample grid (x right, y down) and their depths.
            f32 x[3], y[3], z[3];
            for (int k = 0; k < 3; ++k) {
                const V3& p = part.mCorners[t + k];
                x[k] = sw / 2.0f + (Dot(p, kRight) - cx) * scale;
                // Subtracted because rows count downwards while kUp points up.
                y[k] = sh / 2.0f - (Dot(p, kUp) - cy) * scale;
                z[k] = Dot(p, kSight);
            }
            // Twice the triangle's area, its sign giving the winding. Both windings are drawn, so
            // the inside of an open shape shows too; a triangle seen edge-on is skipped, as the
            // weights divide by this value.
            const f32 area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
            if (std::fabs(area) < 1e-6f)
                continue;
            // The triangle's bounding box, clamped to the grid so that the buffers are not indexed
            // outside.
            const s32 x0 = std::max(0, static_cast<s32>(std::floor(std::min({x[0], x[1], x[2]}))));
            const s32 x1 = std::min(static_cast<s32>(sw) - 1, static_cast<s32>(std::ceil(std::max({x[0], x[1], x[2]}))));
            const s32 y0 = std::max(0, static_cast<s32>(std::floor(std::min({y[0], y[1], y[2]}))));
            const s32 y1 = std::min(static_cast<s32>(sh) - 1, static_cast<s32>(std::ceil(std::max({y[0], y[1], y[2]}))));
            for (s32 py = y0; py <= y1; ++py) {
                for (s32 px = x0; px <= x1; ++px) {
                    const f32 qx = static_cast<f32>(px) + 0.5f, qy = static_cast<f32>(py) + 0.5f;
                    // Barycentric weights of the sample's centre; inside when all three agree with the area's sign.
                    const f32 w0 = ((x[1] - qx) * (y[2] - qy) - (x[2] - qx) * (y[1] - qy)) / area;
                    const f32 w1 = ((x[2] - qx) * (y[0] - qy) - (x[0] - qx) * (y[2] - qy)) / area;
                    // The weights add up to 1, so the third needs no area of its own.
                    const f32 w2 = 1.0f - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0)
                        continue;
                    const size_t at = static_cast<size_t>(py) * sw + static_cast<size_t>(px);
                    const f32 d = w0 * z[0] + w1 * z[1] + w2 * z[2];
                    // The nearest surface wins whatever the order of the triangles; at equal depth
                    // the one drawn first stays.
                    if (d >= depth[at])
                        continue;
                    depth[at] = d;
                    const V3 &n0 = part.mNormals[t], &n1 = part.mNormals[t + 1], &n2 = part.mNormals[t + 2];
                    // Blending the corner normals makes flat facets look round, but shortens the
                    // vector, so it is brought back to unit length before shading.
                    colour[at] = Shade(base, Unit({w0 * n0[0] + w1 * n1[0] + w2 * n2[0],
                                                   w0 * n0[1] + w1 * n1[1] + w2 * n2[1],
                                                   w0 * n0[2] + w1 * n1[2] + w2 * n2[2]}));
                }
            }
        }
    }
    // Each pixel the mean of the samples the model covers, as opaque as the share it covers.
    pRgba->assign(static_cast<size_t>(width) * height * 4, 0);
    for (u32 y = 0; y < height; ++y) {
        for (u32 x = 0; x < width; ++x) {
            V3 sum = {0, 0, 0};
            u32 covered = 0;
            for (u32 j = 0; j < kSamples; ++j) {
                for (u32 i = 0; i < kSamples; ++i) {
                    const size_t at = static_cast<size_t>(y * kSamples + j) * sw + x * kSamples + i;
                    // Clear samples are left out of the sum, as their black would darken the
                    // model's edges; their share goes into alpha alone.
                    if (depth[at] == std::numeric_limits<f32>::max())
                        continue;
                    ++covered;
                    for (int k = 0; k < 3; ++k)
                        sum[k] += colour[at][k];
                }
            }
            u8* p = &(*pRgba)[(static_cast<size_t>(y) * width + x) * 4];
            // A pixel with no covered sample keeps its zeros and avoids a division by zero.
            for (int k = 0; covered > 0 && k < 3; ++k)
                p[k] = static_cast<u8>(std::lround(sum[k] / static_cast<f32>(covered) * 255.0f));
            // Of 16 samples, 8 covered give 8 * 255 / 16 = 127, and all 16 give 255.
            p[3] = static_cast<u8>(covered * 255 / (kSamples * kSamples));
        }
    }
    return true;
}

} // namespace modelpicture

// pMetal is either null or points to at least three bytes.
bool PaintModelPicture(const std::string& path, const std::string& model, const u8* pMetal, u32 width, u32 height,
                       std::vector<u8>* pRgba, std::string* pError)
{
    return modelpicture::Paint(path, model, pMetal, width, height, pRgba, pError);
}
