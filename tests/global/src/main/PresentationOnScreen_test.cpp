// The opening presentation of the default disc drawn headless through the graphics processor's executor: the home
// team's entrance scene (after the stadium's fly-over) with its characters where the scene puts them, the letterbox bars at full extent (none with widescreen),
// and the closing wipe's cut, where the screen is black.
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/fe/overlay/OverlayManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/render/Nis.h"
#include "global/src/render/NisPlayer.h"
#include "global/src/render/Presentation.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/render/Wiper.h"
#include "tests/TestHelpers.h"
#include "tests/global/src/main/DefaultDiscGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

int Luma(u32 argb)
{
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

// The pitch's two saturated greens (the characters' pale colours are not).
bool Pitch(u32 argb)
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return g > r + 80 && g > b + 80;
}

class PresentationOnScreen : public DefaultDiscGameTest {
protected:
    static u32 State() { return zkTaskManager::m_pInstance->m_CurrState; }
    static bool RunUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            MainPass();
        return done();
    }
    static u32 At(const std::vector<u32>& picture, int x, int y)
    {
        return picture[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
    }
};

} // namespace

TEST_F(PresentationOnScreen, TheOpeningShowsItsCharactersInTheLetterBoxAndEndsInItsWipesBlackCut)
{
    SetStartupOverrides({{"skipfe", "true"}, {"draw", "true"}, {"DisableComListener", "true"}, {"no_audio", "true"},
                         {"seed", "3"}});
    MainStart();
    // Into the cut-scene state, until the bars are out in full.
    ASSERT_TRUE(RunUntil([] { return State() == GAMESTATE_CUTSCENE; }, 300));
    ASSERT_TRUE(RunUntil([] { return Presentation::Instance()->mDisplayLetterBox >= 1.0f; }, 60));
    // The match's loading screen slides out over the opening's first second.
    ASSERT_TRUE(RunUntil([] { return OverlayManager::FindLoadedHandler(SCENE_SUPER_LOADING) == nullptr; }, 120));
    // The fly-over shows the empty stadium; then the home team runs in.
    ASSERT_TRUE(RunUntil(
        [] {
            const Nis* nis = NisPlayer::Instance()->Playing(0);
            return nis != nullptr && std::strstr(nis->Name(), "_home_run_to_center.nis") != nullptr;
        },
        600));
    for (int i = 0; i < 20; ++i)
        MainPass(); // into the run, the frame drawn shown one pass later
    ASSERT_EQ(static_cast<u32>(GAMESTATE_CUTSCENE), State());
    const std::vector<u32> boxed = ShownPicture("presentation_letterbox.png");
    ASSERT_EQ(static_cast<size_t>(kWidth) * kHeight, boxed.size());

    // The bars: 38 of the 480 screen units at the top and at the bottom, black from edge to edge; the scene
    // between them.
    const int bar = static_cast<int>(38.0f * kHeight / 480.0f);
    for (int x : {0, 160, 320, 480, 639}) {
        for (int y : {0, bar / 2, bar - 2, static_cast<int>(kHeight) - bar + 2, static_cast<int>(kHeight) - 1})
            EXPECT_EQ(0, Luma(At(boxed, x, y))) << x << ", " << y;
    }
    int lit = 0;
    for (int x = 0; x < static_cast<int>(kWidth); x += 16)
        for (int y = bar + 4; y < static_cast<int>(kHeight) - bar - 4; y += 16)
            lit += Luma(At(boxed, x, y)) > 60 ? 1 : 0;
    EXPECT_GT(lit, 200) << "the scene shows between the bars";

    // The characters stand where the scene's clips put them: at each one's hips (the pelvis joint), projected
    // through the frame's view, the picture shows the character, not the pitch around it.
    const ReplayManager* rm = ReplayManager::Instance();
    const RenderSnapshot* drawn = rm->mRender != nullptr ? rm->mRender : rm->mCurrent;
    ASSERT_NE(nullptr, drawn);
    const zkMatrix4& view = cCameraManager::m_matView;
    const auto pixel = [](const zkVector3& p) { return ViewPixel(p.x, p.y, p.z); };
    int seen = 0, onScreen = 0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(drawn->mCharacters[i].mVisible) << i;
        const DrawableCharacter& c = drawn->mCharacters[i];
        ASSERT_NE(nullptr, c.mPoseAccumulator) << i;
        const zkVector3 hips =
            c.mPoseAccumulator->GetNodeMatrix(c.mPoseAccumulator->GetSkeleton()->GetPelvisNodeIndex())->GetTranslation();
        const auto [x, y] = pixel(hips);
        if (x < 4.0f || x > kWidth - 5.0f || y < bar + 4.0f || y > kHeight - bar - 5.0f)
            continue;
        ++onScreen;
        seen += Pitch(At(boxed, static_cast<int>(x), static_cast<int>(y))) ? 0 : 1;
        // Beside the character (half a metre off along the camera's right), the pitch shows.
        const zkVector3 p = hips;
        const zkVector3 side = {{{p.x + 0.6f * view.m11, p.y + 0.6f * view.m21, 0.05f}}};
        const auto [sx, sy] = pixel(side);
        if (sx >= 0.0f && sx < kWidth && sy >= bar + 4.0f && sy < kHeight - bar - 4.0f) {
            EXPECT_TRUE(Pitch(At(boxed, static_cast<int>(sx), static_cast<int>(sy)))) << "beside " << i;
        }
    }
    EXPECT_GE(onScreen, 2) << "the scene's camera frames its characters";
    EXPECT_EQ(onScreen, seen) << "every framed character is drawn at its hip";

    // With widescreen asked for, no bars.
    GameInfoManager::Instance()->mUserInfo.mVisualOptions.mIsWidescreen = true;
    MainPass();
    MainPass();
    const std::vector<u32> wide = ShownPicture("presentation_widescreen.png");
    int blackTop = 0;
    for (int x = 0; x < static_cast<int>(kWidth); x += 16)
        blackTop += Luma(At(wide, x, bar / 2)) == 0 ? 1 : 0;
    EXPECT_LT(blackTop, static_cast<int>(kWidth / 16)) << "the top rows show the scene";
    GameInfoManager::Instance()->mUserInfo.mVisualOptions.mIsWidescreen = false;

    // The closing wipe ("fade_black") covers the screen in black at its cut.
    ASSERT_TRUE(RunUntil([] { return Wiper::Instance()->CutHasOccured(); }, 400));
    MainPass();
    const std::vector<u32> cut = ShownPicture("presentation_wipe_cut.png");
    const auto mean = [](const std::vector<u32>& picture) {
        double sum = 0.0;
        for (u32 argb : picture)
            sum += Luma(argb);
        return sum / static_cast<double>(picture.size());
    };
    EXPECT_LT(mean(cut), 0.1 * mean(boxed)) << "black at the cut";
}
