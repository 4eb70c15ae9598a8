// Shader constants: missing names, values across resource marks, and case-sensitive names.
#include "engine/global/src/gl/glConstant.h"

#include "GraphicsFixture.h"

namespace {

zkVector4 V(f32 x)
{
    return zkVector4{{{x, x + 1.0f, x + 2.0f, x + 3.0f}}};
}

} // namespace

using glConstantTest = GraphicsFixture;

TEST_F(glConstantTest, NamesWithoutAValueReadAsZero)
{
    zkVector4 out = V(9.0f);
    EXPECT_FALSE(glConstantGet("water/trans", out));
    EXPECT_EQ(9.0f, out.x); // left as it was
    const zkVector4 zero = glConstantGet("water/trans");
    for (f32 e : zero.e)
        EXPECT_EQ(0.0f, e);
    glConstantSet("dof/range", V(1.0f));
    ASSERT_TRUE(glConstantGet("dof/range", out));
    EXPECT_EQ(4.0f, out.w);
    EXPECT_FALSE(glConstantGet("DOF/range", out)); // another name
}

TEST_F(glConstantTest, ValuesLiveAtTheLevelTheyWereFirstSetAt)
{
    glConstantSet("lighting/range", V(1.0f));
    const u64 mark = glResourceMark();
    glConstantSet("lighting/range", V(2.0f)); // updates the level-0 entry
    glConstantSet("crowd/frame", V(5.0f));    // new at level 1
    EXPECT_EQ(1, gl_ConstantGetLevel());
    glResourceRelease(mark);
    EXPECT_EQ(0, gl_ConstantGetLevel());
    EXPECT_EQ(2.0f, glConstantGet("lighting/range").x);
    zkVector4 out;
    EXPECT_FALSE(glConstantGet("crowd/frame", out));

    gl_ConstantMarkerBackup(3); // above the current level: refused
    EXPECT_EQ(0, gl_ConstantGetLevel());
    EXPECT_EQ(2.0f, glConstantGet("lighting/range").x);
}
