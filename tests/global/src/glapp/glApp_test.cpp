// The game's graphics hooks: the views' debug names.
#include "global/src/glapp/glApp.h"

#include "engine/global/src/gl/glView.h"

#include <gtest/gtest.h>

TEST(gld_ViewName, NamesEveryViewAndRefusesTheRest)
{
    struct Case {
        int view;
        const char* name;
    };
    const Case cases[] = {{GLV_ShadowTexture, "ShadowTexture"}, {GLV_Characters, "Characters"},
                          {GLV_Transitions, "Transitions"},     {GLV_Stage3D_BG, "Stage3DBG"},
                          {GLV_Stage, "Stage"},                 {GLV_Stage3D_FG, "Stage3DFG"},
                          {GLV_Debug, "Debug"},                 {GLV_Num, "[bad view]"},
                          {-1, "[bad view]"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, gld_ViewName(c.view)) << c.view;
    // The front end draws into view 31, between its two perspective views.
    EXPECT_EQ(30, GLV_Stage3D_BG);
    EXPECT_EQ(31, GLV_Stage);
    EXPECT_EQ(32, GLV_Stage3D_FG);
}
