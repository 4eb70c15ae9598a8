// The stadium's shapes: every face wound counter-clockwise seen from its normal (the side that is drawn), each
// shape's extent where its lengths put it, and bad lengths refused.
#include "tools/gl/GlShapes.h"

#include "tools/gl/GlWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

GlgMesh Shape(const std::string& line)
{
    GlgMesh m;
    std::string error;
    EXPECT_TRUE(MakeGlShape(GlSplitWords(line), &m, &error)) << line << ": " << error;
    return m;
}

struct Extent {
    f32 lo[3] = {1e9f, 1e9f, 1e9f};
    f32 hi[3] = {-1e9f, -1e9f, -1e9f};
};

Extent ExtentOf(const GlgMesh& m)
{
    Extent e;
    for (const auto& p : m.m_positions)
        for (int k = 0; k < 3; ++k) {
            e.lo[k] = std::min(e.lo[k], p[k]);
            e.hi[k] = std::max(e.hi[k], p[k]);
        }
    return e;
}

} // namespace

TEST(GlShapes, EveryFaceIsWoundCounterClockwiseSeenFromItsNormal)
{
    for (const char* line : {"goalframe 3 1.8 0.06 0.94", "boards 21.9 13 3.5 0.9", "fence 20.6 12.1 3 1.2 1.6",
                             "tiers 44 7.2 5.4 9",
                             "bank 36 2.4 1.8 3", "mast 26.5", "lathe 12 0 0 0.2 0 0.1 0.5 0.25 0.8", "tripod 0.9 0.45",
                             "figure 1.8", "brute 3.2", "jaws 0.8", "blimp 9", "tvcamera 1.2", "dome 300 24 8 120"}) {
        SCOPED_TRACE(line);
        const GlgMesh m = Shape(line);
        ASSERT_FALSE(m.m_indices.empty());
        ASSERT_EQ(0u, m.m_indices.size() % 3);
        EXPECT_EQ(m.m_positions.size(), m.m_normals.size());
        EXPECT_EQ(m.m_positions.size(), m.m_uvs.size());
        u32 wrong = 0;
        for (size_t i = 0; i < m.m_indices.size(); i += 3) {
            const auto& a = m.m_positions[m.m_indices[i]];
            const auto& b = m.m_positions[m.m_indices[i + 1]];
            const auto& c = m.m_positions[m.m_indices[i + 2]];
            const f32 u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const f32 n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const auto& vn = m.m_normals[m.m_indices[i]];
            if (n[0] * n[0] + n[1] * n[1] + n[2] * n[2] < 1e-12f)
                continue; // the empty half of a face closing on an axis: nothing is drawn
            wrong += n[0] * vn[0] + n[1] * vn[1] + n[2] * vn[2] <= 0.0f;
        }
        EXPECT_EQ(0u, wrong) << "faces wound against their normal";
    }
}

TEST(GlShapes, EachShapeSpansWhatItsLengthsSay)
{
    // The goal: posts just outside the 3 m mouth, the crossbar over 1.8 m, the frame back to 0.94 m.
    Extent e = ExtentOf(Shape("goalframe 3 1.8 0.06 0.94"));
    EXPECT_NEAR(-1.62f, e.lo[1], 1e-3f);
    EXPECT_NEAR(1.62f, e.hi[1], 1e-3f);
    EXPECT_NEAR(1.92f, e.hi[2], 1e-3f);
    EXPECT_NEAR(0.0f, e.lo[2], 1e-3f);
    EXPECT_NEAR(0.94f + 0.036f, e.hi[0], 1e-3f);
    // The boards: the ring's inside faces on the rounded rectangle, 0.15 thick outside it.
    e = ExtentOf(Shape("boards 21.9 13 3.5 0.9"));
    EXPECT_NEAR(-22.05f, e.lo[0], 1e-3f);
    EXPECT_NEAR(13.15f, e.hi[1], 1e-3f);
    EXPECT_NEAR(0.9f, e.hi[2], 1e-3f);
    // The fence: on the rounded rectangle itself (every post and wire within their thickness of it), up to its
    // height, and open across the middle of both ends, where the goals stand.
    const GlgMesh fence = Shape("fence 20.6 12.1 3 1.2 1.6");
    e = ExtentOf(fence);
    EXPECT_NEAR(1.2f + 0.035f, e.hi[2], 1e-3f); // the posts a little over the top wire
    EXPECT_NEAR(0.0f, e.lo[2], 1e-3f);
    u32 off = 0, inMouth = 0;
    for (const auto& p : fence.m_positions) {
        const f32 dx = std::max(std::fabs(p[0]) - 17.6f, 0.0f), dy = std::max(std::fabs(p[1]) - 9.1f, 0.0f);
        off += std::fabs(std::hypot(dx, dy) - 3.0f) > 0.04f;
        inMouth += std::fabs(p[0]) > 20.5f && std::fabs(p[1]) < 1.55f;
    }
    EXPECT_EQ(0u, off) << "vertices off the ring";
    EXPECT_EQ(0u, inMouth) << "vertices across a goal mouth";
    // The stand: from the pitch side (y = 0) back to its depth, up to its height, along its length.
    e = ExtentOf(Shape("tiers 44 7.2 5.4 9"));
    EXPECT_NEAR(-22.0f, e.lo[0], 1e-3f);
    EXPECT_NEAR(0.0f, e.lo[1], 1e-3f);
    EXPECT_NEAR(7.2f, e.hi[1], 1e-3f);
    EXPECT_NEAR(5.4f, e.hi[2], 1e-3f);
    // The sky's dome: the sphere's top down to its rim, 120 degrees from the top, and no lower (what it leaves out
    // is what nobody sees and every frame shaded); its texture's v is the whole sphere's, so the sky painted for the
    // sphere keeps its horizon where it was.
    const GlgMesh dome = Shape("dome 300 24 8 120");
    e = ExtentOf(dome);
    EXPECT_NEAR(300.0f, e.hi[2], 1e-2f);
    EXPECT_NEAR(-150.0f, e.lo[2], 1e-2f);
    EXPECT_NEAR(300.0f, e.hi[0], 1e-2f);
    for (size_t i = 0; i < dome.m_positions.size(); ++i) {
        const f32 polar = std::acos(std::clamp(dome.m_positions[i][2] / 300.0f, -1.0f, 1.0f));
        EXPECT_NEAR(polar / 3.14159265f, dome.m_uvs[i][1], 1e-3f) << i;
    }
    // The bank shows the top eighth of the crowd texture, repeated along it.
    const GlgMesh bank = Shape("bank 36 2.4 1.8 3");
    for (const auto& uv : bank.m_uvs) {
        EXPECT_TRUE(uv[1] == 0.0f || uv[1] == 0.125f);
        EXPECT_TRUE(uv[0] == 0.0f || uv[0] == 3.0f);
    }
}

TEST(GlShapes, BadLengthsAreRefused)
{
    for (const char* line : {"goalframe 3 1.8 0.06", "boards 21.9 13 30 0.9", "tiers 44 7.2 5.4 9.5",
                             "tiers 44 7.2 5.4 100", "bank 36 2.4 -1 3", "mast", "mast 1 2", "boards 1 2 x 4", "fence 20.6 12.1 3 1.2 9.1", "fence 20.6 12.1 3 1.2",
                             "figure", "figure 0", "brute 1 2", "blimp 500", "tripod 1", "dome 300 24 8",
                             "dome 300 24 8 0", "dome 300 24 8 190", "dome 300 2 8 90", "dome 300 24 8.5 90",
                             "dome 300 24 1 90"}) {
        GlgMesh m;
        std::string error;
        EXPECT_FALSE(MakeGlShape(GlSplitWords(line), &m, &error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}
