// Raster state word: defaults, field packing and the current state.
#include "engine/global/src/gl/glRasterState.h"

#include <gtest/gtest.h>

TEST(glRasterState, DefaultsAndFieldPacking)
{
    glSetDefaultState(true);
    EXPECT_EQ(0x000D0007u, glHandleizeRasterState());
    EXPECT_EQ(0x000D0007u, glGetCurrentRasterState());
    glSetDefaultState(false);
    EXPECT_EQ(0x000D0004u, glHandleizeRasterState());

    EXPECT_EQ(0u, glSetRasterState(GLS_AlphaTestRef, 0x1FF)); // cut to 8 bits
    EXPECT_EQ(0xFFu, glGetRasterState(GLS_AlphaTestRef));
    EXPECT_EQ(0x000D1FE4u, glHandleizeRasterState());
    EXPECT_EQ(0xFFu, glSetRasterState(GLS_AlphaTestRef, 0));
    EXPECT_EQ(0u, glSetRasterState(GLS_AlphaBlend, 7));
    EXPECT_EQ(0x000DE004u, glHandleizeRasterState());

    EXPECT_EQ(0x000D0004u, glSetCurrentRasterState(glHandleizeRasterState()));
    EXPECT_EQ(0x000DE004u, glGetCurrentRasterState());
    glSetDefaultState(false);
}
