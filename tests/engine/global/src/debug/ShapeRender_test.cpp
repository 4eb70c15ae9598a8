#include "engine/global/src/debug/ShapeRender.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

f32 Length(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST(ShapeRender, PrimitivesHaveTheirShapes)
{
    ShapeRender r;
    r.Initialize();
    struct Case {
        const char* name;
        const PrimitiveShape* shape;
        int verts;
    };
    const Case cases[] = {{"box", &r.m_Box, 36},
                          {"cylinder", &r.m_Cylinder, 64},
                          {"hemisphere", &r.m_Hemisphere, 160},
                          {"disc", &r.m_FlatCylinderEnd, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.shape->vertCount, c.verts);
        ASSERT_EQ(c.shape->position.size(), static_cast<size_t>(c.verts));
        ASSERT_EQ(c.shape->normal.size(), static_cast<size_t>(c.verts));
        ASSERT_EQ(c.shape->texcoord.size(), static_cast<size_t>(c.verts));
        for (int i = 0; i < c.verts; ++i) {
            const zkVector2 uv = c.shape->texcoord[i];
            EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f) << i;
            EXPECT_NEAR(Length(c.shape->normal[i]), 1.0f, 1e-4f) << i;
        }
    }
    for (const zkVector3& p : r.m_Box.position) {
        EXPECT_EQ(std::fabs(p.x), 0.5f);
        EXPECT_EQ(std::fabs(p.y), 0.5f);
        EXPECT_EQ(std::fabs(p.z), 0.5f);
    }
    for (const zkVector3& p : r.m_Hemisphere.position) {
        EXPECT_NEAR(Length(p), 0.5f, 1e-5f);
        EXPECT_GE(p.z, -1e-6f);
    }
    // The strips close: step 15 lands back on step 0.
    EXPECT_NEAR(r.m_Cylinder.position[30].x, r.m_Cylinder.position[0].x, 1e-4f);
    EXPECT_NEAR(r.m_Cylinder.position[30].y, r.m_Cylinder.position[0].y, 1e-4f);
    // The hemisphere reaches from the equator up to near the pole.
    EXPECT_FLOAT_EQ(r.m_Hemisphere.position[0].z, 0.0f);
    EXPECT_NEAR(r.m_Hemisphere.position[159].z, 0.5f, 1e-5f);
}

TEST(ShapeRender, BoxFacesPointOutward)
{
    ShapeRender r;
    r.Initialize();
    for (int t = 0; t < 12; ++t) {
        const zkVector3& a = r.m_Box.position[t * 3];
        const zkVector3& n = r.m_Box.normal[t * 3];
        // Every corner of a face lies on the face's side of the cube.
        EXPECT_FLOAT_EQ(a.x * n.x + a.y * n.y + a.z * n.z, 0.5f) << t;
    }
}

TEST(ShapeRender, InitializeTwiceBuildsOnce)
{
    ShapeRender r;
    r.Initialize();
    ASSERT_TRUE(r.m_Initialized);
    r.m_Box.position[0] = {9.0f, 9.0f, 9.0f};
    r.Initialize();
    EXPECT_EQ(r.m_Box.position[0].x, 9.0f);
    EXPECT_EQ(r.m_Box.vertCount, 36);
}

} // namespace
