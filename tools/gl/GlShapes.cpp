// The stadium's shapes (see GlShapes.h).
#include "tools/gl/GlShapes.h"

#include "tools/gl/GlFigures.h"
#include "tools/gl/GlWords.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr f32 kPi = 3.14159265358979f;

using V3 = std::array<f32, 3>;
using V2 = std::array<f32, 2>;

V3 Sub(const V3& a, const V3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

V3 Cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

f32 Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A zero vector has no direction, so it comes back as +z instead of being divided by zero.
V3 Unit(const V3& v)
{
    const f32 l = std::sqrt(Dot(v, v));
    return l > 0 ? V3{v[0] / l, v[1] / l, v[2] / l} : V3{0, 0, 1};
}


// A round bar of `sides` faces from a to b, smooth-shaded.
void Tube(GlgMesh& m, const V3& a, const V3& b, f32 r, u32 sides)
{
    // The two ends must differ for a real direction; equal ends fall back to Unit's +z and give a
    // bar of no length.
    const V3 axis = Unit(Sub(b, a));
    // Any vector not along the bar gives a usable perpendicular. +z serves until the bar leans
    // within about 26 degrees of it (cosine 0.9), where the cross product would shrink towards
    // zero, and +x takes over.
    const V3 side = Unit(Cross(axis, std::fabs(axis[2]) < 0.9f ? V3{0, 0, 1} : V3{1, 0, 0}));
    const V3 up = Cross(side, axis);
    // Indices count from the vertices already in the mesh, so several bars can be added to one
    // mesh one after another.
    const u16 base = static_cast<u16>(m.m_positions.size());
    // One more step than there are faces: the last pair of vertices lies on the first but carries
    // u = 1 instead of 0, so the texture closes without running backwards over the last face. Ten
    // sides give 22 vertices.
    for (u32 i = 0; i <= sides; ++i) {
        const f32 t = static_cast<f32>(i) / static_cast<f32>(sides) * 2 * kPi;
        const V3 n = {side[0] * std::cos(t) + up[0] * std::sin(t), side[1] * std::cos(t) + up[1] * std::sin(t),
                      side[2] * std::cos(t) + up[2] * std::sin(t)};
        // Vertices go in pairs, the a end and then the b end, which is the order the index
        // arithmetic below counts on.
        for (const V3* end : {&a, &b}) {
            m.m_positions.push_back({(*end)[0] + n[0] * r, (*end)[1] + n[1] * r, (*end)[2] + n[2] * r});
            m.m_normals.push_back(n);
            m.m_uvs.push_back({static_cast<f32>(i) / static_cast<f32>(sides), end == &a ? 0.0f : 1.0f});
        }
    }
    for (u32 i = 0; i < sides; ++i) {
        // For face i, k and k + 2 are its corners at a, k + 1 and k + 3 those at b.
        const u16 k = static_cast<u16>(base + 2 * i);
        // Counter-clockwise seen from outside: (a_i, a_i+1, b_i+1), (a_i, b_i+1, b_i) or the reverse.
        std::array<u16, 3> first = {k, static_cast<u16>(k + 2), static_cast<u16>(k + 3)};
        std::array<u16, 3> second = {k, static_cast<u16>(k + 3), static_cast<u16>(k + 1)};
        const V3& p0 = m.m_positions[first[0]];
        // The first triangle's own normal is compared with the stored outward one; if they
        // disagree, both triangles are turned round by swapping their last two corners.
        if (Dot(Cross(Sub(m.m_positions[first[1]], p0), Sub(m.m_positions[first[2]], p0)), m.m_normals[k]) < 0) {
            std::swap(first[1], first[2]);
            std::swap(second[1], second[2]);
        }
        m.m_indices.insert(m.m_indices.end(), {first[0], first[1], first[2], second[0], second[1], second[2]});
    }
}

GlgMesh GoalFrame(f32 width, f32 height, f32 r, f32 depth)
{
    GlgMesh m;
    // Post and crossbar centres sit one radius outside the mouth, so the clear opening is exactly
    // width x height: width 7 and r 0.05 put the posts at y = +-3.55 with their inner faces at
    // +-3.5. The ground bars have their radius as their centre height, so they rest on z = 0.
    const f32 y = width / 2 + r, top = height + r, low = r * 0.6f;
    Tube(m, {0, -y, 0}, {0, -y, top + r}, r, 10);
    Tube(m, {0, y, 0}, {0, y, top + r}, r, 10);
    // The crossbar runs one radius past the post centres, flush with the posts' outer sides.
    Tube(m, {0, -y - r, top}, {0, y + r, top}, r, 10);
    for (const f32 s : {-1.0f, 1.0f})
        Tube(m, {0, s * y, low}, {depth, s * y, low}, low, 6);
    Tube(m, {depth, -y, low}, {depth, y, low}, low, 6);
    // The back stanchions up to the net's top corners.
    for (const f32 s : {-1.0f, 1.0f})
        Tube(m, {depth, s * y, low}, {depth * 0.35f, s * y, top}, low, 6);
    return m;
}

// A rounded rectangle counter-clockwise seen from above, one arc of kRingArc segments per corner, starting at the
// north-east corner's arc.
constexpr u32 kRingArc = 8;
// Gives 4 * (kRingArc + 1) = 36 points, arc q starting at index 9 * q; Fence finds its corners by
// that layout. The straight sides aren't stored: each is the step from an arc's last point to the
// next arc's first. With a corner of 0, or one as large as a half size, neighbouring points
// coincide, so callers must cope with steps of no length.
std::vector<V2> RoundedRing(f32 halfLength, f32 halfWidth, f32 corner)
{
    std::vector<V2> ring;
    const f32 cx[4] = {halfLength - corner, -(halfLength - corner), -(halfLength - corner), halfLength - corner};
    const f32 cy[4] = {halfWidth - corner, halfWidth - corner, -(halfWidth - corner), -(halfWidth - corner)};
    for (u32 q = 0; q < 4; ++q)
        for (u32 i = 0; i <= kRingArc; ++i) {
            // Each arc covers a quarter turn from q * 90 degrees: q = 1, i = 4 gives (1 + 0.5) *
            // 90 = 135 degrees, the middle of the north-west corner.
            const f32 a = (static_cast<f32>(q) + static_cast<f32>(i) / kRingArc) * kPi / 2;
            ring.push_back({cx[q] + corner * std::cos(a), cy[q] + corner * std::sin(a)});
        }
    return ring;
}

GlgMesh Boards(f32 halfLength, f32 halfWidth, f32 corner, f32 height)
{
    GlgMesh m;
    constexpr f32 kThick = 0.15f;
    const std::vector<V2> ring = RoundedRing(halfLength, halfWidth, corner);
    f32 along = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const auto& a = ring[i];
        // The modulo joins the last point back to the first, which makes the east side.
        const auto& b = ring[(i + 1) % ring.size()];
        const f32 len = std::hypot(b[0] - a[0], b[1] - a[1]);
        // Coincident ring points would make the division by len below blow up.
        if (len < 1e-4f)
            continue;
        // On the east side the ring runs along (0, 1), which gives (-1, 0): towards the field.
        const V3 in = {-(b[1] - a[1]) / len, (b[0] - a[0]) / len, 0}; // left of the way round: inwards
        // The picture advances by 1 in u every 12 board heights, measured along the whole ring and
        // not restarted per piece, so it flows on round the corners. At height 1 the first 6 m
        // take u from 0 to 0.5.
        const f32 u0 = along / (12 * height), u1 = (along + len) / (12 * height);
        along += len;
        const V3 a0 = {a[0], a[1], 0}, b0 = {b[0], b[1], 0}, a1 = {a[0], a[1], height}, b1 = {b[0], b[1], height};
        const V3 oa0 = {a[0] - in[0] * kThick, a[1] - in[1] * kThick, 0};
        const V3 ob0 = {b[0] - in[0] * kThick, b[1] - in[1] * kThick, 0};
        const V3 oa1 = {oa0[0], oa0[1], height}, ob1 = {ob0[0], ob0[1], height};
        AddGlFace(m, {a0, b0, b1, a1}, {{{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}}}, in);
        // The top and the back need no picture of their own: they stretch the topmost and the
        // bottom 2% of the texture over themselves.
        AddGlFace(m, {a1, b1, ob1, oa1}, {{{u0, 0}, {u1, 0}, {u1, 0.02f}, {u0, 0.02f}}}, {0, 0, 1});
        AddGlFace(m, {oa0, ob0, ob1, oa1}, {{{u0, 0.98f}, {u1, 0.98f}, {u1, 1}, {u0, 1}}}, {-in[0], -in[1], 0});
    }
    return m;
}

GlgMesh Fence(f32 halfLength, f32 halfWidth, f32 corner, f32 height, f32 gap)
{
    GlgMesh m;
    constexpr f32 kPost = 0.035f, kWire = 0.015f, kSpacing = 3.0f;
    const std::vector<V2> ring = RoundedRing(halfLength, halfWidth, corner);
    const auto post = [&](const V2& p) { Tube(m, {p[0], p[1], 0}, {p[0], p[1], height + kPost}, kPost, 6); };
    const auto wires = [&](const V2& a, const V2& b) {
        for (const f32 z : {0.5f * height, height})
            Tube(m, {a[0], a[1], z}, {b[0], b[1], z}, kWire, 4);
    };
    // Posts evenly along a straight run (both its ends among them), the wires the whole way.
    const auto run = [&](const V2& a, const V2& b) {
        const f32 len = std::hypot(b[0] - a[0], b[1] - a[1]);
        // Drops runs that a large corner has shrunk to nothing, along with their posts.
        if (len < 1e-3f)
            return;
        // Rounding up keeps the posts at most kSpacing apart: 10 m gives ceil(3.33) = 4 spans of
        // 2.5 m and five posts. The minimum of one span keeps a post at both ends of a short run.
        const u32 spans = std::max(1u, static_cast<u32>(std::ceil(len / kSpacing)));
        for (u32 i = 0; i <= spans; ++i) {
            const f32 t = static_cast<f32>(i) / static_cast<f32>(spans);
            post({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t});
        }
        wires(a, b);
    };
    // Points per corner in the ring: an arc of kRingArc segments has one point more.
    const size_t arc = kRingArc + 1;
    for (u32 q = 0; q < 4; ++q) {
        // The corner's arc: wires along it, a post at its middle.
        for (u32 i = 0; i < kRingArc; ++i)
            wires(ring[q * arc + i], ring[q * arc + i + 1]);
        // The arc's two end points get no post here, since the straight runs beside it put posts
        // on their own ends.
        post(ring[q * arc + kRingArc / 2]);
        // The straight run to the next arc: after arcs 0 and 2 a side, after 1 and 3 an end, open for `gap`
        // either side of its middle (the goal mouth).
        const V2& a = ring[q * arc + kRingArc];
        // After arc 3 this wraps to arc 0, closing the fence on the east end.
        const V2& b = ring[((q + 1) % 4) * arc];
        if (q % 2 == 0) {
            run(a, b);
        } else {
            // The ring passes the west end from +y to -y (s = 1) and the east end from -y to +y (s
            // = -1). With half width 20, corner 5 and gap 4 the west end has runs from 15 to 4 and
            // from -4 to -15. MakeGlShape refuses a gap that reaches the corners, so neither run
            // turns back on itself.
            const f32 s = a[1] > b[1] ? 1.0f : -1.0f;
            run(a, {a[0], s * gap});
            run({b[0], -s * gap}, b);
        }
    }
    return m;
}

GlgMesh Tiers(f32 length, f32 depth, f32 height, u32 steps)
{
    GlgMesh m;
    const f32 x0 = -length / 2, x1 = length / 2;
    // Each step's depth and rise: depth 8 and height 2 in 4 steps give 2 and 0.5, so step 2 has
    // its riser at y = 4, from z = 1 to 1.5.
    const f32 d = depth / static_cast<f32>(steps), h = height / static_cast<f32>(steps);
    // Texture coordinates are metres divided by 2, which makes the texture repeat every 2 m
    // whatever the stand's length.
    const f32 u0 = x0 / 2, u1 = x1 / 2;
    for (u32 i = 0; i < steps; ++i) {
        const f32 y = static_cast<f32>(i) * d, z = static_cast<f32>(i) * h;
        AddGlFace(m, {V3{x0, y, z}, V3{x1, y, z}, V3{x1, y, z + h}, V3{x0, y, z + h}},
             {{{u0, 1}, {u1, 1}, {u1, 0.5f}, {u0, 0.5f}}}, {0, -1, 0});
        AddGlFace(m, {V3{x0, y, z + h}, V3{x1, y, z + h}, V3{x1, y + d, z + h}, V3{x0, y + d, z + h}},
             {{{u0, 0.5f}, {u1, 0.5f}, {u1, 0}, {u0, 0}}}, {0, 0, 1});
        // Each end is closed by one upright strip per step, from the ground to that step's tread,
        // so its outline follows the steps.
        for (const f32 x : {x0, x1})
            AddGlFace(m, {V3{x, y, 0}, V3{x, y + d, 0}, V3{x, y + d, z + h}, V3{x, y, z + h}},
                 {{{y / 2, 1}, {(y + d) / 2, 1}, {(y + d) / 2, 0.5f}, {y / 2, 0.5f}}}, {x < 0 ? -1.0f : 1.0f, 0, 0});
    }
    AddGlFace(m, {V3{x0, depth, 0}, V3{x1, depth, 0}, V3{x1, depth, height}, V3{x0, depth, height}},
         {{{u0, 1}, {u1, 1}, {u1, 0.5f}, {u0, 0.5f}}}, {0, 1, 0});
    return m;
}

GlgMesh Bank(f32 length, f32 depth, f32 height, f32 repeat)
{
    GlgMesh m;
    const f32 x = length / 2;
    // The slope runs along (0, depth, height); (0, -height, depth) is square to it and points up
    // and towards the pitch.
    AddGlFace(m, {V3{-x, 0, 0}, V3{x, 0, 0}, V3{x, depth, height}, V3{-x, depth, height}},
         {{{0, 0.125f}, {repeat, 0.125f}, {repeat, 0}, {0, 0}}}, Unit({0, -height, depth}));
    return m;
}

GlgMesh Mast(f32 height)
{
    GlgMesh m;
    // Only the mast's length follows `height`; the lamp frame keeps its 3.4 x 1.8 m.
    Tube(m, {0, 0, 0}, {0, 0, height}, 0.25f, 8);
    // The lamp frame: a grid of bars in front of the lamps.
    for (const f32 z : {height - 0.2f, height + 1.6f})
        Tube(m, {-1.7f, -0.3f, z}, {1.7f, -0.3f, z}, 0.08f, 6);
    for (const f32 x : {-1.7f, 1.7f})
        Tube(m, {x, -0.3f, height - 0.2f}, {x, -0.3f, height + 1.6f}, 0.08f, 6);
    return m;
}

// A camera tripod: three legs splayed from its head at `height` to feet `spread` from the middle, and a centre
// column under the head plate.
GlgMesh Tripod(f32 height, f32 spread)
{
    GlgMesh m;
    for (int k = 0; k < 3; ++k) {
        // The quarter turn added puts the legs at 90, 210 and 330 degrees, so one leg points to
        // +y.
        const f32 a = (static_cast<f32>(k) / 3.0f + 0.25f) * 2 * kPi;
        Tube(m, {0.05f * std::cos(a), 0.05f * std::sin(a), height - 0.04f},
             {spread * std::cos(a), spread * std::sin(a), 0}, 0.025f, 6);
    }
    Tube(m, {0, 0, height * 0.45f}, {0, 0, height}, 0.03f, 6);
    Tube(m, {0, 0, height - 0.03f}, {0, 0, height + 0.03f}, 0.11f, 10);
    return m;
}

// The profile's (radius, height) points, bottom first, turned about the z axis.
GlgMesh Lathe(u32 sides, const std::vector<f32>& profile)
{
    GlgMesh m;
    const size_t points = profile.size() / 2;
    for (size_t k = 0; k + 1 < points; ++k) {
        const f32 r0 = profile[2 * k], z0 = profile[2 * k + 1], r1 = profile[2 * k + 2], z1 = profile[2 * k + 3];
        // The band's outward normal in the profile's plane: (dz, -dr), turned with the band.
        const f32 nr = z1 - z0, nz = -(r1 - r0);
        for (u32 i = 0; i < sides; ++i) {
            const f32 a0 = static_cast<f32>(i) / static_cast<f32>(sides) * 2 * kPi;
            const f32 a1 = static_cast<f32>(i + 1) / static_cast<f32>(sides) * 2 * kPi;
            const f32 am = (a0 + a1) / 2;
            const V3 n = {nr * std::cos(am), nr * std::sin(am), nz};
            // Two equal profile points in a row span no band and have no normal.
            if (Dot(n, n) < 1e-12f)
                continue;
            const f32 u0 = static_cast<f32>(i) / static_cast<f32>(sides);
            const f32 u1 = static_cast<f32>(i + 1) / static_cast<f32>(sides);
            // v is shared out by the number of points, not by their distance, so closely spaced
            // points stretch the texture over a short piece.
            const f32 v0 = static_cast<f32>(k) / static_cast<f32>(points - 1);
            const f32 v1 = static_cast<f32>(k + 1) / static_cast<f32>(points - 1);
            // A point of radius 0 makes two corners meet on the axis, which AddGlFace still winds
            // correctly.
            AddGlFace(m, {V3{r0 * std::cos(a0), r0 * std::sin(a0), z0}, V3{r0 * std::cos(a1), r0 * std::sin(a1), z0},
                     V3{r1 * std::cos(a1), r1 * std::sin(a1), z1}, V3{r1 * std::cos(a0), r1 * std::sin(a0), z1}},
                 {{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}}, n);
        }
    }
    return m;
}

} // namespace

void AddGlFace(GlgMesh& m, std::array<std::array<f32, 3>, 4> p, std::array<std::array<f32, 2>, 4> uv,
               const std::array<f32, 3>& normal)
{
    // The turn of the corners (Newell's sum), which holds when two corners meet on an axis.
    V3 turn = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const V3 c = Cross(p[i], p[(i + 1) % 4]);
        turn = {turn[0] + c[0], turn[1] + c[1], turn[2] + c[2]};
    }
    // Swapping corners 1 and 3 reverses the turn (0, 1, 2, 3 becomes 0, 3, 2, 1); the texture
    // coordinates must be swapped along with them to stay on their corners.
    if (Dot(turn, normal) < 0) {
        std::swap(p[1], p[3]);
        std::swap(uv[1], uv[3]);
    }
    // Every face gets four vertices of its own, so neighbouring faces keep separate normals and
    // the edges look sharp.
    const u16 base = static_cast<u16>(m.m_positions.size());
    for (int i = 0; i < 4; ++i) {
        m.m_positions.push_back(p[i]);
        m.m_normals.push_back(Unit(normal));
        m.m_uvs.push_back(uv[i]);
    }
    m.m_indices.insert(m.m_indices.end(), {base, static_cast<u16>(base + 1), static_cast<u16>(base + 2), base,
                                           static_cast<u16>(base + 2), static_cast<u16>(base + 3)});
}

bool IsGlShape(const std::string& kind)
{
    // A name added here needs its own branch in MakeGlShape too, where the last else builds a
    // mast.
    return kind == "goalframe" || kind == "boards" || kind == "fence" || kind == "tiers" || kind == "bank" || kind == "mast" ||
           kind == "lathe" || kind == "tripod" || kind == "dome" || IsGlFigure(kind);
}

bool MakeGlShape(const std::vector<std::string>& words, GlgMesh* pMesh, std::string* pError)
{
    const std::vector<std::string>& w = words;
    const std::string kind = w.empty() ? "" : w[0];
    if (IsGlFigure(kind))
        return MakeGlFigure(w, pMesh, pError);
    if (kind == "lathe") {
        u32 sides = 0;
        std::vector<f32> profile;
        // Reading stops at the first bad number, which leaves the profile shorter than the words;
        // the size comparison below turns that into the error. Zero is allowed here, for points on
        // the axis or on the ground.
        for (size_t i = 2; i < w.size(); ++i) {
            f32 f = 0;
            if (!GlWordToF32(w[i], &f) || f < 0 || f > 1000)
                break;
            profile.push_back(f);
        }
        // The word count is tested first, so w[1] exists and w.size() - 2 cannot wrap. The limits
        // keep the mesh within 16-bit indices: 64 sides by 63 bands by 4 corners is 16128
        // vertices.
        if (w.size() < 6 || !GlWordToU32(w[1], &sides) || sides < 3 || sides > 64 || profile.size() != w.size() - 2 ||
            profile.size() % 2 != 0 || profile.size() > 128) {
            *pError = "lathe needs SIDES (3-64) and two to 64 points RADIUS HEIGHT of 0 to 1000";
            return false;
        }
        *pMesh = Lathe(sides, profile);
        return true;
    }
    if (kind == "dome") {
        f32 radius = 0, rim = 0;
        u32 slices = 0, stacks = 0;
        if (w.size() != 5 || !GlWordToF32(w[1], &radius) || radius <= 0 || radius > 1000 ||
            !GlWordToU32(w[2], &slices) || slices < 3 || slices > 128 || !GlWordToU32(w[3], &stacks) || stacks < 2 ||
            stacks > 128 || !GlWordToF32(w[4], &rim) || rim <= 0 || rim > 180) {
            *pError = "dome needs RADIUS (up to 1000), SLICES (3-128), STACKS (2-128) and its RIM's angle from the top "
                      "(above 0, up to 180)";
            return false;
        }
        *pMesh = MakeSphereMesh(radius, slices, stacks, rim);
        return true;
    }
    // An unknown name also gets a count of 4, and is then refused by the IsGlShape test below.
    const size_t count = kind == "mast" ? 1 : kind == "tripod" ? 2 : kind == "fence" ? 5 : 4;
    std::vector<f32> n;
    for (size_t i = 1; i < w.size(); ++i) {
        f32 f = 0;
        if (!GlWordToF32(w[i], &f) || f <= 0 || f > 1000)
            break;
        n.push_back(f);
    }
    if (!IsGlShape(kind) || n.size() != count || w.size() != count + 1) {
        *pError = kind + " needs " + std::to_string(count) + " lengths above 0 and up to 1000";
        return false;
    }
    if (kind == "goalframe") {
        *pMesh = GoalFrame(n[0], n[1], n[2], n[3]);
    } else if (kind == "boards") {
        // A larger corner would put the arcs' centres past the middle and make the ring cross
        // itself. An equal one is allowed and leaves straight sides of no length.
        if (n[2] > std::min(n[0], n[1]))
            return *pError = "boards: the corner is larger than the ring", false;
        *pMesh = Boards(n[0], n[1], n[2], n[3]);
    } else if (kind == "fence") {
        if (n[2] > std::min(n[0], n[1]) || n[4] >= n[1] - n[2])
            return *pError = "fence: the corner is larger than the ring, or the ends' opening reaches the corners", false;
        *pMesh = Fence(n[0], n[1], n[2], n[3], n[4]);
    } else if (kind == "tiers") {
        // STEPS is read as a length like the others, so 2.5 has to be refused here; values above 0
        // that are whole are at least 1, which Tiers needs for its divisions.
        if (n[3] != std::floor(n[3]) || n[3] > 64)
            return *pError = "tiers: STEPS is a whole number up to 64", false;
        *pMesh = Tiers(n[0], n[1], n[2], static_cast<u32>(n[3]));
    } else if (kind == "bank") {
        *pMesh = Bank(n[0], n[1], n[2], n[3]);
    } else if (kind == "tripod") {
        *pMesh = Tripod(n[0], n[1]);
    } else {
        *pMesh = Mast(n[0]);
    }
    return true;
}
