// Matrix handles and the matrix stack.
#include "engine/global/src/gl/glMatrix.h"

#include "GraphicsFixture.h"

namespace {

// Checks matrix handles by writing and reading them back, and the matrix stack by multiplying,
// pushing and popping. Translations sit in m41 and add up when multiplied, so that one element
// shows which matrices went into a result.
zkMatrix4 Translation(f32 x)
{
    zkMatrix4 m;
    m.SetIdentity();
    m.m41 = x;
    return m;
}

} // namespace

using glMatrixTest = GraphicsFixture;

TEST_F(glMatrixTest, FrameHandlesHoldWhatIsWritten)
{
    const u32 a = glAllocMatrix();
    const u32 b = glAllocMatrix();
    ASSERT_NE(GL_INVALID_MATRIX, a);
    EXPECT_NE(a, b);
    EXPECT_NE(glGetIdentityMatrix(), a);
    glSetMatrix(a, Translation(3.0f));
    glSetMatrix(b, Translation(4.0f));
    zkMatrix4 out;
    ASSERT_TRUE(glGetMatrix(a, out));
    EXPECT_EQ(3.0f, out.m41);
    glSetMatrix(GL_INVALID_MATRIX, Translation(7.0f)); // names nothing: ignored
    // A failed read still writes to its output: m41 was 3 from the read above and is 0 afterwards.
    EXPECT_FALSE(glGetMatrix(GL_INVALID_MATRIX, out));
    EXPECT_EQ(0.0f, out.m41);
}

TEST(GLMatrixStack, PushesAndPopsRestoreTheTop)
{
    GLMatrixStack stack(4);
    zkMatrix4 top;
    stack.MultMatrix(Translation(1.0f));
    stack.PushMatrix(); // the first push saves translation 1
    stack.MultMatrix(Translation(2.0f));
    stack.PushMatrix();
    stack.PushMatrix();
    zkMatrix4 scale;
    scale.SetIdentity();
    scale.m11 = 2.0f;
    // The translations add to 1 + 2 = 3. The other order would double that to 6.
    stack.MultMatrix(scale); // scale first, then the old top: the translation is not scaled
    stack.GetTop(top);
    EXPECT_EQ(2.0f, top.m11);
    EXPECT_EQ(3.0f, top.m41);
    stack.PopMatrix();
    stack.PopMatrix();
    stack.PopMatrix();
    stack.GetTop(top);
    EXPECT_EQ(1.0f, top.m41);
    EXPECT_EQ(1.0f, top.m11);
    EXPECT_EQ(0, stack.GetDepth());

    stack.PopMatrix(); // refused at depth 0
    EXPECT_EQ(0, stack.GetDepth());
    stack.GetTop(top);
    EXPECT_EQ(1.0f, top.m41);
    // The stack was made with room for 4 saved matrices, so the depth stops there.
    for (int i = 0; i < 5; ++i)
        stack.PushMatrix(); // the fifth is refused
    EXPECT_EQ(4, stack.GetDepth());
    stack.LoadIdentity();
    stack.GetTop(top);
    EXPECT_EQ(0.0f, top.m41);
}
