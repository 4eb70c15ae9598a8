// Debug shape renderer: the prepared primitives.
#include "engine/global/src/debug/ShapeRender.h"

#include <cmath>

ShapeRender g_ShapeRenderer;

namespace {

constexpr int kSegments = 15;
constexpr f32 kPi = 3.14159265358979f;

zkVector3 Normalised(const zkVector3& v)
{
    const f32 len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len <= 0.0f) {
        return {0.0f, 0.0f, 1.0f}; // the disc's centre has no direction: it faces up the axis
    }
    return {v.x / len, v.y / len, v.z / len};
}

// Angle of segment step j: j x 65536 / 15 in 16-bit angle units, so step 15 closes the ring.
f32 SegmentAngle(int j)
{
    const int units = (j * 65536) / kSegments;
    return static_cast<f32>(units) * (2.0f * kPi / 65536.0f);
}

void Push(PrimitiveShape& out, const zkVector3& p, const zkVector3& n, f32 u, f32 v)
{
    out.position.push_back(p);
    out.normal.push_back(n);
    out.texcoord.push_back({u, v});
}

void Finish(PrimitiveShape& out)
{
    out.vertCount = static_cast<int>(out.position.size());
}

void Reset(PrimitiveShape& out)
{
    out.position.clear();
    out.normal.clear();
    out.texcoord.clear();
}

} // namespace

void BuildBoxPrimitive(PrimitiveShape& out)
{
    Reset(out);
    static const zkVector3 corners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                         {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                         {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
    static const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                                    {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    static const zkVector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    static const zkVector2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    static const int triangles[6] = {0, 1, 2, 3, 0, 2};
    for (int f = 0; f < 6; ++f) {
        for (int k : triangles) {
            Push(out, corners[faces[f][k]], normals[f], uv[k].x, uv[k].y);
        }
    }
    Finish(out);
}

void BuildCylinderPrimitive(PrimitiveShape& out)
{
    Reset(out);
    for (int ring = 0; ring < 2; ++ring) {
        const f32 z0 = -0.5f + 0.5f * static_cast<f32>(ring);
        const f32 z1 = z0 + 0.5f;
        for (int j = 0; j <= kSegments; ++j) {
            const f32 a = SegmentAngle(j);
            const f32 u = static_cast<f32>(j) / kSegments;
            const zkVector3 lo{0.5f * std::sin(a), 0.5f * std::cos(a), z0};
            const zkVector3 hi{lo.x, lo.y, z1};
            Push(out, lo, Normalised(lo), u, static_cast<f32>(ring) / 2.0f);
            Push(out, hi, Normalised(hi), u, static_cast<f32>(ring + 1) / 2.0f);
        }
    }
    Finish(out);
}

void BuildHemispherePrimitive(PrimitiveShape& out)
{
    Reset(out);
    constexpr int kBands = 5;
    for (int band = 0; band < kBands; ++band) {
        const f32 p0 = static_cast<f32>(band) * kPi / 10.0f;
        const f32 p1 = static_cast<f32>(band + 1) * kPi / 10.0f;
        for (int j = 0; j <= kSegments; ++j) {
            const f32 a = SegmentAngle(j);
            const f32 u = static_cast<f32>(j) / kSegments;
            const zkVector3 lo{0.5f * std::cos(p0) * std::sin(a), 0.5f * std::cos(p0) * std::cos(a),
                               0.5f * std::sin(p0)};
            const zkVector3 hi{0.5f * std::cos(p1) * std::sin(a), 0.5f * std::cos(p1) * std::cos(a),
                               0.5f * std::sin(p1)};
            Push(out, lo, Normalised(lo), u, static_cast<f32>(band) / kBands);
            Push(out, hi, Normalised(hi), u, static_cast<f32>(band + 1) / kBands);
        }
    }
    Finish(out);
}

void BuildFlatCylinderEndPrimitive(PrimitiveShape& out)
{
    Reset(out);
    for (int j = 0; j <= kSegments; ++j) {
        const f32 a = SegmentAngle(j);
        const f32 u = static_cast<f32>(j) / kSegments;
        const zkVector3 rim{0.5f * std::sin(a), 0.5f * std::cos(a), 0.0f};
        const zkVector3 centre{0.0f, 0.0f, 0.0f};
        Push(out, rim, Normalised(rim), u, 0.0f);
        Push(out, centre, Normalised(centre), u, 1.0f);
    }
    Finish(out);
}

void ShapeRender::Initialize()
{
    if (m_Initialized) {
        return;
    }
    m_Initialized = true;
    BuildBoxPrimitive(m_Box);
    BuildCylinderPrimitive(m_Cylinder);
    BuildHemispherePrimitive(m_Hemisphere);
    BuildFlatCylinderEndPrimitive(m_FlatCylinderEnd);
}
