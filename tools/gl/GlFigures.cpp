// The stadium's figures (see GlFigures.h).
#include "tools/gl/GlFigures.h"

#include "tools/gl/GlShapes.h"
#include "tools/gl/GlWords.h"

#include <array>
#include <cmath>

// Named, not anonymous: the tools' sources are compiled in unity groups, where another file's helpers are seen.
namespace glfigures {

using V3 = std::array<f32, 3>;
using V2 = std::array<f32, 2>;

constexpr f32 kPi = 3.14159265358979f;

// The outfit's bands (GlPaint.h), top to bottom.
enum Band : u32 { kHair = 0, kSkin = 1, kShirt = 2, kTrousers = 4, kShoes = 5, kSleeve = 6, kDark = 7 };

f32 Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Face(GlgMesh& m, const std::array<V3, 4>& p, const std::array<V2, 4>& uv, const V3& normal)
{
    AddGlFace(m, p, uv, normal);
}

// Builds a figure in its own axes (facing +y), turning each corner a quarter turn for the ones facing +x.
struct Builder {
    GlgMesh m;
    bool mbFacingX = false;

    V3 Place(const V3& p) const { return mbFacingX ? V3{p[1], -p[0], p[2]} : p; }

    // A block from lo to hi whose faces take `bands` bands of the outfit from `band` down: the sides from their
    // top edge (the band's top) to their foot, the top face the first band's colour, the bottom the last's.
    void Block(const V3& lo, const V3& hi, u32 band, u32 bands = 1)
    {
        const f32 v0 = static_cast<f32>(band) / 8.0f + 0.01f, v1 = static_cast<f32>(band + bands) / 8.0f - 0.01f;
        const auto at = [&](int x, int y, int z) {
            return Place({x != 0 ? hi[0] : lo[0], y != 0 ? hi[1] : lo[1], z != 0 ? hi[2] : lo[2]});
        };
        const auto n = [&](const V3& d) { return Place(d); };
        const std::array<V2, 4> side = {{{0, v1}, {1, v1}, {1, v0}, {0, v0}}};
        Face(m, {at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1)}, side, n({0, -1, 0}));
        Face(m, {at(1, 1, 0), at(0, 1, 0), at(0, 1, 1), at(1, 1, 1)}, side, n({0, 1, 0}));
        Face(m, {at(0, 1, 0), at(0, 0, 0), at(0, 0, 1), at(0, 1, 1)}, side, n({-1, 0, 0}));
        Face(m, {at(1, 0, 0), at(1, 1, 0), at(1, 1, 1), at(1, 0, 1)}, side, n({1, 0, 0}));
        Face(m, {at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1)}, {{{0, v0}, {1, v0}, {1, v0}, {0, v0}}},
             n({0, 0, 1}));
        Face(m, {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0)}, {{{0, v1}, {1, v1}, {1, v1}, {0, v1}}},
             n({0, 0, -1}));
    }
    // The same block and its mirror image across x = 0 (a figure's left and right).
    void Pair(const V3& lo, const V3& hi, u32 band, u32 bands = 1)
    {
        Block(lo, hi, band, bands);
        Block({-hi[0], lo[1], lo[2]}, {-lo[0], hi[1], hi[2]}, band, bands);
    }
};

// A person of height h, facing +y, its feet at -h/2.
GlgMesh Figure(f32 h)
{
    Builder b;
    const auto z = [h](f32 f) { return (f - 0.5f) * h; };
    b.Pair({0.02f * h, -0.05f * h, z(0)}, {0.11f * h, 0.08f * h, z(0.04f)}, kShoes);
    b.Pair({0.025f * h, -0.045f * h, z(0.04f)}, {0.105f * h, 0.045f * h, z(0.47f)}, kTrousers);
    b.Block({-0.14f * h, -0.07f * h, z(0.45f)}, {0.14f * h, 0.07f * h, z(0.8f)}, kShirt, 2);
    b.Pair({0.14f * h, -0.035f * h, z(0.5f)}, {0.2f * h, 0.035f * h, z(0.79f)}, kSleeve);
    b.Pair({0.145f * h, -0.03f * h, z(0.43f)}, {0.195f * h, 0.03f * h, z(0.5f)}, kSkin);
    b.Block({-0.03f * h, -0.03f * h, z(0.8f)}, {0.03f * h, 0.03f * h, z(0.83f)}, kSkin);
    b.Block({-0.065f * h, -0.07f * h, z(0.83f)}, {0.065f * h, 0.07f * h, z(0.98f)}, kHair, 2);
    // A nose, so that the face is seen to be one.
    b.Block({-0.012f * h, 0.07f * h, z(0.88f)}, {0.012f * h, 0.085f * h, z(0.91f)}, kSkin);
    return b.m;
}

// A hulking creature of height h facing +x: built facing +y, then turned.
GlgMesh Brute(f32 h)
{
    Builder b;
    b.mbFacingX = true;
    const auto z = [h](f32 f) { return (f - 0.5f) * h; };
    b.Pair({0.04f * h, -0.06f * h, z(0)}, {0.16f * h, 0.11f * h, z(0.04f)}, kShoes);
    b.Pair({0.045f * h, -0.06f * h, z(0.04f)}, {0.15f * h, 0.06f * h, z(0.37f)}, kTrousers);
    b.Block({-0.2f * h, -0.12f * h, z(0.34f)}, {0.2f * h, 0.12f * h, z(0.74f)}, kShirt, 2);
    // The shoulders' hump, the long arms and the fists hanging by the knees.
    b.Block({-0.16f * h, -0.13f * h, z(0.66f)}, {0.16f * h, 0.06f * h, z(0.78f)}, kSkin);
    b.Pair({0.2f * h, -0.06f * h, z(0.3f)}, {0.29f * h, 0.06f * h, z(0.74f)}, kSkin);
    b.Pair({0.195f * h, -0.07f * h, z(0.21f)}, {0.295f * h, 0.07f * h, z(0.3f)}, kSkin);
    b.Block({-0.1f * h, -0.04f * h, z(0.76f)}, {0.1f * h, 0.14f * h, z(0.91f)}, kHair, 2);
    b.Block({-0.08f * h, 0.02f * h, z(0.72f)}, {0.08f * h, 0.16f * h, z(0.78f)}, kDark);
    b.Pair({0.03f * h, 0.14f * h, z(0.77f)}, {0.05f * h, 0.155f * h, z(0.8f)}, kShoes); // tusks
    b.Pair({0.07f * h, 0.0f, z(0.9f)}, {0.1f * h, 0.04f * h, z(1.0f)}, kShoes);        // horns
    return b.m;
}

// The chained biter, of length l, facing +x.
GlgMesh Jaws(f32 l)
{
    Builder b;
    b.mbFacingX = true;
    const f32 k = l / 0.8f;
    // Built facing +y: y is ahead, x to the side.
    const auto B = [&](f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1, u32 band) {
        b.Block({x0 * k, y0 * k, z0 * k}, {x1 * k, y1 * k, z1 * k}, band);
    };
    B(-0.24f, -0.35f, -0.22f, 0.24f, 0.1f, 0.22f, kShirt);
    B(-0.22f, 0.1f, 0.02f, 0.22f, 0.42f, 0.2f, kShirt);
    B(-0.2f, 0.1f, -0.22f, 0.2f, 0.4f, -0.06f, kShirt);
    B(-0.18f, 0.1f, -0.06f, 0.18f, 0.38f, 0.02f, kDark);
    for (int i = 0; i < 5; ++i) {
        const f32 x = -0.16f + 0.08f * static_cast<f32>(i);
        B(x - 0.022f, 0.36f, -0.02f, x + 0.022f, 0.41f, 0.02f, kSkin);
        B(x - 0.022f, 0.35f, -0.06f, x + 0.022f, 0.4f, -0.025f, kSkin);
    }
    b.Pair({0.08f * k, 0.0f, 0.22f * k}, {0.16f * k, 0.08f * k, 0.28f * k}, kHair);
    b.Pair({0.1f * k, -0.3f * k, -0.3f * k}, {0.2f * k, -0.18f * k, -0.22f * k}, kShoes);
    b.Pair({0.1f * k, -0.05f * k, -0.3f * k}, {0.2f * k, 0.07f * k, -0.22f * k}, kShoes);
    return b.m;
}

// An airship of length l along x.
GlgMesh Blimp(f32 l)
{
    Builder b;
    GlgMesh& m = b.m;
    constexpr u32 kSides = 16, kStations = 12;
    const f32 r = 0.16f * l;
    const f32 v0 = 2.0f / 8.0f + 0.01f, v1 = 4.0f / 8.0f - 0.01f;
    // The hull: an ellipse turned about x, each band between two stations flat-faced.
    for (u32 s = 0; s < kStations; ++s) {
        const f32 t0 = static_cast<f32>(s) / kStations, t1 = static_cast<f32>(s + 1) / kStations;
        const f32 x0 = (t0 - 0.5f) * l, x1 = (t1 - 0.5f) * l;
        const f32 r0 = r * std::sqrt(std::max(0.0f, 1 - 4 * (t0 - 0.5f) * (t0 - 0.5f)));
        const f32 r1 = r * std::sqrt(std::max(0.0f, 1 - 4 * (t1 - 0.5f) * (t1 - 0.5f)));
        for (u32 i = 0; i < kSides; ++i) {
            const f32 a0 = static_cast<f32>(i) / kSides * 2 * kPi, a1 = static_cast<f32>(i + 1) / kSides * 2 * kPi;
            const f32 am = (a0 + a1) / 2;
            const V3 n = {-(r1 - r0), (x1 - x0) * std::cos(am), (x1 - x0) * std::sin(am)};
            const f32 len = std::sqrt(Dot(n, n));
            if (len < 1e-6f)
                continue;
            const f32 u0 = static_cast<f32>(i) / kSides, u1 = static_cast<f32>(i + 1) / kSides;
            const f32 va = v0 + (v1 - v0) * t0, vb = v0 + (v1 - v0) * t1;
            if (r0 < 1e-5f || r1 < 1e-5f) { // a tip: the face closes on the axis
                const V3 tip = {r0 < 1e-5f ? x0 : x1, 0, 0};
                const f32 rr = r0 < 1e-5f ? r1 : r0, xx = r0 < 1e-5f ? x1 : x0;
                const f32 vt = r0 < 1e-5f ? va : vb, vr = r0 < 1e-5f ? vb : va;
                Face(m, {tip, V3{xx, rr * std::cos(a0), rr * std::sin(a0)}, V3{xx, rr * std::cos(a1), rr * std::sin(a1)}, tip},
                     {{{u0, vt}, {u0, vr}, {u1, vr}, {u1, vt}}}, {n[0] / len, n[1] / len, n[2] / len});
                continue;
            }
            Face(m, {V3{x0, r0 * std::cos(a0), r0 * std::sin(a0)}, V3{x0, r0 * std::cos(a1), r0 * std::sin(a1)},
                     V3{x1, r1 * std::cos(a1), r1 * std::sin(a1)}, V3{x1, r1 * std::cos(a0), r1 * std::sin(a0)}},
                 {{{u0, va}, {u1, va}, {u1, vb}, {u0, vb}}}, {n[0] / len, n[1] / len, n[2] / len});
        }
    }
    // The tail's four fins, the gondola under the middle.
    const f32 f = 0.012f * l;
    b.Block({-0.5f * l, -f, 0.02f * l}, {-0.34f * l, f, 0.24f * l}, kTrousers);
    b.Block({-0.5f * l, -f, -0.24f * l}, {-0.34f * l, f, -0.02f * l}, kTrousers);
    b.Block({-0.5f * l, 0.02f * l, -f}, {-0.34f * l, 0.24f * l, f}, kTrousers);
    b.Block({-0.5f * l, -0.24f * l, -f}, {-0.34f * l, -0.02f * l, f}, kTrousers);
    b.Block({-0.08f * l, -0.035f * l, -r - 0.05f * l}, {0.1f * l, 0.035f * l, -r + 0.02f * l}, kHair);
    return m;
}

// A broadcast camera of length l in its joint's frame: x up, y ahead, z to the side.
GlgMesh TvCamera(f32 l)
{
    Builder b;
    const f32 k = l / 1.2f;
    const auto B = [&](f32 x0, f32 y0, f32 z0, f32 x1, f32 y1, f32 z1, u32 band) {
        // Given as (up, ahead, side); the builder's block is (x, y, z) = (up, ahead, side) too.
        b.Block({x0 * k, y0 * k, z0 * k}, {x1 * k, y1 * k, z1 * k}, band);
    };
    B(-0.15f, 0.0f, -0.17f, 0.15f, 0.9f, 0.17f, kShirt);
    B(-0.09f, 0.9f, -0.09f, 0.09f, 1.12f, 0.09f, kDark);
    B(-0.12f, 1.12f, -0.12f, 0.12f, 1.2f, 0.12f, kDark);
    B(0.0f, 0.06f, -0.3f, 0.12f, 0.34f, -0.17f, kHair);
    B(0.15f, 0.25f, -0.03f, 0.2f, 0.65f, 0.03f, kDark);
    B(0.15f, 0.25f, -0.03f, 0.24f, 0.3f, 0.03f, kDark);
    B(0.15f, 0.6f, -0.03f, 0.24f, 0.65f, 0.03f, kDark);
    return b.m;
}

} // namespace glfigures

bool IsGlFigure(const std::string& kind)
{
    return kind == "figure" || kind == "brute" || kind == "jaws" || kind == "blimp" || kind == "tvcamera";
}

bool MakeGlFigure(const std::vector<std::string>& words, GlgMesh* pMesh, std::string* pError)
{
    f32 length = 0;
    if (words.size() != 2 || !IsGlFigure(words[0]) || !GlWordToF32(words[1], &length) || length <= 0 ||
        length > 100) {
        *pError = (words.empty() ? std::string("a figure") : words[0]) + " needs one length above 0 and up to 100";
        return false;
    }
    const std::string& kind = words[0];
    *pMesh = kind == "figure"  ? glfigures::Figure(length)
             : kind == "brute" ? glfigures::Brute(length)
             : kind == "jaws"  ? glfigures::Jaws(length)
             : kind == "blimp" ? glfigures::Blimp(length)
                               : glfigures::TvCamera(length);
    return true;
}
