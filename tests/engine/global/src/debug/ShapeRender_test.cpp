/*
 * Checks the debug shapes that ShapeRender builds and the packets its draw calls send. Initialize
 * must come first: it fills the vertex arrays of the box, cylinder, hemisphere and disc and makes
 * a model from each. The draw calls then put packets into a view, where the tests read back their
 * state, matrices and user data. GraphicsFixture supplies the graphics set-up for each test.
 */
#include "engine/global/src/debug/ShapeRender.h"

#include <cmath>

#include "engine/global/src/gl/glMatrix.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

namespace {

class ShapeRenderTest : public GraphicsFixture {};

f32 Length(const zkVector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST_F(ShapeRenderTest, PrimitivesHaveTheirShapes)
{
    ShapeRender r;
    r.Initialize();
    struct Case {
        const char* name;
        const PrimitiveShape* shape;
        int verts;
    };
    // The box is a plain triangle list: 6 faces of 2 triangles with 3 corners each make 36
    // vertices. The other three shapes are strips.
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
            // Lighting needs unit normals, and the tolerance allows for the rounding of computed
            // ones.
            EXPECT_NEAR(Length(c.shape->normal[i]), 1.0f, 1e-4f) << i;
        }
    }
    // The box is a cube with edges of 1 around the origin, so each coordinate of a corner is 0.5
    // or -0.5.
    for (const zkVector3& p : r.m_Box.position) {
        EXPECT_EQ(std::fabs(p.x), 0.5f);
        EXPECT_EQ(std::fabs(p.y), 0.5f);
        EXPECT_EQ(std::fabs(p.z), 0.5f);
    }
    // The dome has a radius of 0.5 and rises along positive z; the small negative limit only
    // absorbs rounding at the equator.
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

TEST_F(ShapeRenderTest, BoxFacesPointOutward)
{
    ShapeRender r;
    r.Initialize();
    // One corner is taken from each of the 12 triangles. With a normal along an axis the dot
    // product picks out a single coordinate, 0.5 if the normal points outward and -0.5 if it
    // points inward.
    for (int t = 0; t < 12; ++t) {
        const zkVector3& a = r.m_Box.position[t * 3];
        const zkVector3& n = r.m_Box.normal[t * 3];
        // Every corner of a face lies on the face's side of the cube.
        EXPECT_FLOAT_EQ(a.x * n.x + a.y * n.y + a.z * n.z, 0.5f) << t;
    }
}

TEST_F(ShapeRenderTest, InitializeTwiceBuildsOnce)
{
    ShapeRender r;
    r.Initialize();
    ASSERT_TRUE(r.m_Initialized);
    // No built corner has a coordinate of 9, so a second build would overwrite this mark and be
    // noticed. The model pointer is kept for the same purpose, as a rebuild could replace it.
    r.m_Box.position[0] = {9.0f, 9.0f, 9.0f};
    const glModel* box = r.m_Box.model;
    ASSERT_NE(nullptr, box);
    r.Initialize();
    EXPECT_EQ(r.m_Box.position[0].x, 9.0f);
    EXPECT_EQ(r.m_Box.vertCount, 36);
    EXPECT_EQ(box, r.m_Box.model);
    EXPECT_EQ(GLV_Unshadowed, r.m_eView);
    ASSERT_NE(nullptr, r.m_pLightUserData);
    EXPECT_EQ(static_cast<u32>(GLUD_Light), r.m_pLightUserData->kind);
    for (const PrimitiveShape* shape : {&r.m_Box, &r.m_Cylinder, &r.m_Hemisphere, &r.m_FlatCylinderEnd}) {
        ASSERT_NE(nullptr, shape->model);
        // The count in the shape and the one in its model's packet have to agree, because drawing
        // uses the packet.
        EXPECT_EQ(shape->vertCount, shape->model->packets[0].numVertices);
        EXPECT_EQ(shape == &r.m_Box ? GLP_TriList : GLP_TriStrip, shape->model->packets[0].primType);
    }
}

TEST_F(ShapeRenderTest, RectanglesGoToTheirViewOrTheDebugView)
{
    ShapeRender r;
    r.Initialize();
    const zkColour red = {{255, 0, 0, 255}};
    // A view of -1 selects the debug view, while a real view number is used as given. One
    // rectangle must therefore land in each.
    r.DrawRectangle2D(10.0f, 20.0f, 30.0f, 40.0f, 0.5f, red, -1);
    r.DrawRectangle2D(0.0f, 0.0f, 5.0f, 5.0f, 0.5f, red, GLV_FrontEnd);
    ASSERT_EQ(1u, ViewPackets(GLV_Debug).size());
    ASSERT_EQ(1u, ViewPackets(GLV_FrontEnd).size());
    const glModelPacket* p = ViewPackets(GLV_Debug)[0];
    EXPECT_EQ(0u, glGetRasterState(p->state.raster, GLS_DepthTest));
    EXPECT_EQ(static_cast<u32>(GLB_Standard), glGetRasterState(p->state.raster, GLS_AlphaBlend));
    // A rectangle without a picture of its own still binds a texture, the white one, so that its
    // colour comes through unchanged.
    EXPECT_EQ(glGetTexture("global/white"), p->state.texture[GLTT_Diffuse]);

    // The last argument switches the depth test on. Unlike the rectangles, the line takes no view
    // and goes to r.m_eView, which is GLV_Unshadowed after Initialize.
    r.DrawLine3D({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, red, true);
    ASSERT_EQ(1u, ViewPackets(GLV_Unshadowed).size());
    EXPECT_EQ(2u, ViewPackets(GLV_Unshadowed)[0]->numVertices);
    EXPECT_EQ(GLP_LineList, ViewPackets(GLV_Unshadowed)[0]->primType);
    EXPECT_EQ(1u, glGetRasterState(ViewPackets(GLV_Unshadowed)[0]->state.raster, GLS_DepthTest));
}

TEST_F(ShapeRenderTest, ASphereIsTwoHemispheresOneTurnedOver)
{
    ShapeRender r;
    r.Initialize();
    zkMatrix4 at;
    zkMakeScaleMatrix(at, 1.0f, 1.0f, 1.0f);
    // Row 3 of the matrix holds the translation, so this moves the sphere by 2 along x.
    at.e2[3][0] = 2.0f;
    r.DrawSpherePrimitive(at, 0.5f, {{255, 128, 0, 255}});
    const std::vector<const glModelPacket*> packets = ViewPackets(GLV_Unshadowed);
    ASSERT_EQ(2u, packets.size());
    zkMatrix4 up;
    zkMatrix4 down;
    ASSERT_TRUE(glGetMatrix(packets[0]->state.matrix, up));
    ASSERT_TRUE(glGetMatrix(packets[1]->state.matrix, down));
    // Radius 0.5 is the hemisphere's own size: unscaled, the second turned upside down about x.
    EXPECT_FLOAT_EQ(1.0f, up.e2[2][2]);
    // Half a turn about x negates the z axis and leaves x alone, which is why the x translation of
    // 2 must survive in the second matrix.
    EXPECT_NEAR(-1.0f, down.e2[2][2], 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, up.e2[0][0]);
    EXPECT_FLOAT_EQ(2.0f, down.e2[3][0]);
    for (const glModelPacket* p : packets) {
        EXPECT_EQ(r.m_Hemisphere.model->packets[0].streams, p->streams);  // the vertices are shared
        EXPECT_EQ(glGetProgram("3d pointlit"), p->state.program);
        EXPECT_NE(nullptr, glUserGet(GLUD_Light, p));
        const GLUserBlock* colour = glUserGet(GLUD_Diffuse, p);
        ASSERT_NE(nullptr, colour);
        // glUserGet returns a pointer to const while glUserGetData takes a plain one, hence the
        // cast; the data is only read. The colour is stored as floats from 0 to 1, so the green
        // byte 128 becomes 128 / 255.
        const f32* c = static_cast<const f32*>(glUserGetData(const_cast<GLUserBlock*>(colour)));
        EXPECT_FLOAT_EQ(128.0f / 255.0f, c[1]);
    }
}

} // namespace
