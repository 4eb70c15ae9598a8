// The stadium's figures: each stands where its skeleton's root expects it (a person's and the villain's feet at
// half their height below the root, the biter's 0.3 m below), faces the way its skeleton does, and colours every
// face from one band of its outfit (or the head's two, or the shirt's), so that no face smears the other bands.
#include "tools/gl/GlFigures.h"

#include "tools/gl/GlWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

GlgMesh Figure(const std::string& line)
{
    GlgMesh m;
    std::string error;
    EXPECT_TRUE(MakeGlFigure(GlSplitWords(line), &m, &error)) << line << ": " << error;
    return m;
}

// The largest coordinate `axis` of the corners whose height is within [z0, z1].
f32 Reach(const GlgMesh& m, int axis, f32 z0, f32 z1)
{
    f32 r = -1e9f;
    for (const auto& p : m.m_positions)
        if (p[2] >= z0 && p[2] <= z1)
            r = std::max(r, p[axis]);
    return r;
}

} // namespace

TEST(GlFigures, EachStandsAndFacesAsItsSkeletonDoes)
{
    const struct {
        const char* line;
        f32 foot, top;
        int ahead;      // the axis the face looks along
        f32 faceHeight; // a height of the face, for what juts out ahead there
    } cases[] = {
        {"figure 1.8", -0.9f, 0.864f, 1, 0.7f},
        {"brute 3.2", -1.6f, 1.6f, 0, 1.0f},
        {"jaws 0.8", -0.3f, 0.28f, 0, 0.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const GlgMesh m = Figure(c.line);
        f32 lo = 1e9f, hi = -1e9f;
        for (const auto& p : m.m_positions) {
            lo = std::min(lo, p[2]);
            hi = std::max(hi, p[2]);
        }
        EXPECT_NEAR(c.foot, lo, 1e-3f);
        EXPECT_NEAR(c.top, hi, 1e-3f);
        // At the face's height the figure reaches further ahead than behind.
        f32 behind = -1e9f;
        for (const auto& p : m.m_positions)
            if (p[2] >= c.faceHeight - 0.05f && p[2] <= c.faceHeight + 0.05f)
                behind = std::max(behind, -p[c.ahead]);
        EXPECT_GT(Reach(m, c.ahead, c.faceHeight - 0.05f, c.faceHeight + 0.05f), behind + 0.01f);
    }
}

TEST(GlFigures, EveryFaceTakesItsColoursFromOneBand)
{
    for (const char* line : {"figure 1.8", "brute 3.2", "jaws 0.8", "blimp 9", "tvcamera 1.2"}) {
        SCOPED_TRACE(line);
        const GlgMesh m = Figure(line);
        u32 across = 0;
        for (size_t i = 0; i + 2 < m.m_indices.size(); i += 3) {
            f32 v0 = 2.0f, v1 = -1.0f;
            for (size_t k = 0; k < 3; ++k) {
                v0 = std::min(v0, m.m_uvs[m.m_indices[i + k]][1]);
                v1 = std::max(v1, m.m_uvs[m.m_indices[i + k]][1]);
            }
            // Within one band of eight, the head's hair and skin (bands 0 and 1) or the shirt's two (2 and 3).
            const bool two = (v0 >= 0.0f && v1 <= 0.25f) || (v0 >= 0.25f && v1 <= 0.5f);
            across += v0 < 0.0f || v1 > 1.0f || (!two && std::floor(v0 * 8) != std::floor(v1 * 8)) ? 1 : 0;
        }
        EXPECT_EQ(0u, across);
    }
}
