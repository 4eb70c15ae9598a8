// Fog presets, the views they reach and the GX fog they program; projecting a point through a view.
#include "engine/qorra/src/glPlat/glx.h"

#include "platform/gx/gxHost.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks which views a fog preset reaches, what GX is told about it, and how a world point is
// projected through a view's two matrices. glx_SetFog chooses a preset that glx_GetFog,
// glx_ViewFogged and glx_Fog then act on. That choice is held outside the fixture, so it is set to
// -1 both before and after a test. The log is cleared last in set-up, which lets the fog test
// compare it whole.
class glxFog : public ::testing::Test {
protected:
    void SetUp() override
    {
        gxHostDesc desc;
        desc.m_kind = gxBackendKind::Recorder;
        ASSERT_TRUE(gxHostStartup(desc));
        glx_SetFog(-1);
        gxHostClearLog();
    }
    void TearDown() override { glx_SetFog(-1); }
};

bool IsWorldView(eGLView view)
{
    // The skybox is left out because its fog depends on the preset, and the tests check it
    // separately.
    return view == GLV_Shadowed || view == GLV_WorldShadowed || view == GLV_Unshadowed || view == GLV_Characters;
}

} // namespace

TEST_F(glxFog, PresetsChooseTheFoggedViews)
{
    struct Case {
        int preset;
        bool fog;
        bool skyFog;
    };
    // Preset 2 and above change nothing; a negative preset keeps the sky setting of the one before.
    const Case cases[] = {{-1, false, false}, {0, true, true}, {5, true, true}, {1, true, false},
                          {7, true, false},   {-1, false, false}, {0, true, true}};
    // The order of the cases matters, because each starts from what the last one left: 5 follows 0
    // and keeps the sky fogged, while 7 follows 1 and keeps it clear.
    for (const Case& c : cases) {
        glx_SetFog(c.preset);
        EXPECT_EQ(c.fog, glx_GetFog()) << c.preset;
        EXPECT_EQ(c.skyFog, glx_ViewFogged(GLV_Skybox)) << c.preset;
        for (int v = 0; v < GLV_Num; ++v) {
            const eGLView view = static_cast<eGLView>(v);
            if (view != GLV_Skybox) {
                EXPECT_EQ(c.fog && IsWorldView(view), glx_ViewFogged(view)) << c.preset << " view " << v;
            }
        }
    }
}

TEST_F(glxFog, ProgramsTypeRangeAndColourScaledByIntensity)
{
    glx_SetFog(0);
    glx_Fog(true);
    glx_SetFog(1);
    glx_Fog(true);
    // Turning fog off still programs the range and colour of the current preset, with type 0.
    glx_Fog(false);
    // Three lines for three glx_Fog calls: glx_SetFog alone sends nothing to GX. The second and
    // third show the scaling: 44, 185, 255 halved and truncated gives 22, 92, 127, while the call
    // with fog off sends the colour unscaled.
    const std::vector<std::string> expected = {
        "GXSetFog(2, 5, 130, 0.25, 130, 174, 115, 85, 255)",
        "GXSetFog(7, 10, 125, 0.25, 130, 22, 92, 127, 255)",
        "GXSetFog(0, 10, 125, 0.25, 130, 44, 185, 255, 255)",
    };
    EXPECT_EQ(expected, gxHostGetLog());
}

using glxProject = GraphicsFixture;

TEST_F(glxProject, DividesByTheDistanceInFrontOfTheCameraAndFlipsY)
{
    // The camera looks down −z from (0, 0, 5); the projection scales x by 2, y by 3 and passes z through.
    zkMatrix4 view;
    view.SetIdentity();
    view.SetTranslation(zkVector3{{{0.0f, 0.0f, -5.0f}}});
    zkMatrix4 projection;
    projection.SetIdentity();
    projection.m11 = 2.0f;
    projection.m22 = 3.0f;
    const u32 viewHandle = glAllocMatrix();
    const u32 projectionHandle = glAllocMatrix();
    glSetMatrix(viewHandle, view);
    glSetMatrix(projectionHandle, projection);
    glViewSetViewMatrix(GLV_Characters, viewHandle);
    glViewSetProjectionMatrix(GLV_Characters, projectionHandle);

    zkVector3 result{};
    // The view matrix moves the point to (4, 5, -10) and the projection scales it to (8, 15, -10).
    // Dividing by the distance 10 gives (0.8, 1.5, -1), and y then changes sign. The matrix itself
    // would leave w at 1, so the divisor has to come from the view-space z.
    glplatViewProjectPoint(GLV_Characters, zkVector3{{{4.0f, 5.0f, -5.0f}}}, result);
    EXPECT_FLOAT_EQ(0.8f, result.x);
    EXPECT_FLOAT_EQ(-1.5f, result.y);
    EXPECT_FLOAT_EQ(-1.0f, result.z);
}
