// The stadium select made by the scene table on pictures written in the test: the ring's wrap both ways with its
// sounds, a closed stadium's picture, text and refusal, input ignored while a slide plays, the pictures of every
// image after turns both ways, and A and B.
#include "global/src/fe/friendly/StadiumSelectSceneV2.h"

#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/friendly/ChooseCaptainsSceneV2.h"
#include "tests/global/src/fe/friendly/ScreenFixtures.h"

#include <cstring>

namespace {

using namespace chooser;
using Ring = StadiumSelectSceneV2;

// Turns a ring of seven stadium positions, shown by seven images A-G, and checks the position,
// sound, text and pictures after each move. Turn presses a direction and then waits 0.35 s,
// because a press during a slide is ignored; for the same reason the tests wait after opening.
// Pictures finds out what an image holds by comparing its loaded bytes with the pictures the
// fixture wrote. Which positions are open depends on the trophies, so a test calls OpenAll when it
// needs the whole ring.
class StadiumSelectSceneV2Test : public SetupScreenTest {
protected:
    // Without these four trophies positions 3-6 are closed and show the locked picture, entry 7.
    void OpenAll()
    {
        for (eTrophyType t : {TROPHY_TONIC_CUP, TROPHY_FLOWER_CUP, TROPHY_AEGIS_CUP, TROPHY_VORGATH_CUP})
            GiveTrophy(t);
    }
    StadiumSelectSceneV2* OpenRing()
    {
        auto* s = Open<StadiumSelectSceneV2>(SCENE_STADIUM_SELECT);
        EXPECT_NE(nullptr, s);
        return s;
    }
    // A move, then the slide played out.
    void Turn(StadiumSelectSceneV2* s, u32 direction)
    {
        Frame(s, {{0, direction}});
        Wait(s, 0.35f);
    }
    // The picture (entry number) each image A-G holds; -1 for none known.
    static std::vector<int> Pictures(const StadiumSelectSceneV2* s)
    {
        std::vector<int> out;
        for (const AsyncImage* image : s->mImages) {
            int found = -1;
            for (int i = 0; i < 8; ++i) {
                const std::vector<u8> p = Picture(i);
                // The sizes are compared first, so memcmp runs only when both buffers have the
                // same length.
                if (image->GetLoadBufferSize() == p.size() &&
                    std::memcmp(image->GetLoadBuffer(), p.data(), p.size()) == 0)
                    found = i;
            }
            out.push_back(found);
        }
        return out;
    }
    static SceneList Top() { return Menus()->m_sceneStack[Menus()->mCurrentStackDepth - 1]; }
};

} // namespace

TEST_F(StadiumSelectSceneV2Test, TheRingTurnsBothWaysAndEveryImageTakesItsNeighboursPicture)
{
    OpenAll();
    StadiumSelectSceneV2* s = OpenRing();
    ASSERT_NE(nullptr, s);
    //                                A  B  C  D  E  F  G
    EXPECT_EQ((std::vector<int>{6, 0, 5, 4, 1, 2, 3}), Pictures(s)) << "at creation";
    // Pressed straight after opening, with no wait, so the position must still be 0.
    Frame(s, {{0, kRight}});
    EXPECT_EQ(0, s->mStadiumIndex) << "ignored while the opening slide plays";
    Wait(s, 0.35f);
    // The rows run in order, each starting where the last one ended: 0 to 1, back to 0, round to
    // 6, round to 0. The last direction is the opposite of the press. It also decides the layout:
    // after a right press image B holds position p, after a left press image C does. At p = 6
    // after a left press, A holds (6 + 1) % 7 = 0, B holds 1, C holds 6 and D holds (6 + 6) % 7 =
    // 5.
    const struct {
        u32 mDirection;
        s32 mIndex;
        Ring::Direction mLast;
        std::vector<int> mPictures;
        const char* mpSound;
    } moves[] = {
        {kRight, 1, Ring::DIR_LEFT, {0, 1, 6, 5, 2, 3, 4}, "sfx_option_scroll_left"},
        {kLeft, 0, Ring::DIR_RIGHT, {1, 2, 0, 6, 3, 4, 5}, "sfx_option_scroll_right"},
        {kLeft, 6, Ring::DIR_RIGHT, {0, 1, 6, 5, 2, 3, 4}, "sfx_option_scroll_right"},
        {kRight, 0, Ring::DIR_LEFT, {6, 0, 5, 4, 1, 2, 3}, "sfx_option_scroll_left"},
    };
    for (const auto& m : moves) {
        // The whole turn runs inside Heard, so a second sound during the slide would fail the
        // count as well.
        EXPECT_EQ(1, Heard(m.mpSound, [&] { Turn(s, m.mDirection); }));
        EXPECT_EQ(m.mIndex, s->mStadiumIndex);
        EXPECT_EQ(m.mLast, s->mLastDirection);
        EXPECT_EQ(m.mPictures, Pictures(s)) << m.mIndex;
        EXPECT_EQ(Localised(FEStringIds::kStadiumDescriptions[m.mIndex]), Shown(s->m_pTicker->m_textBuffer));
    }
    // Two presses in consecutive frames: the first wraps from 0 to 6 and the second falls into its
    // slide, so the position is not 5.
    Frame(s, {{0, kLeft}});
    Frame(s, {{0, kLeft}});
    EXPECT_EQ(6, s->mStadiumIndex) << "one move while the slide plays";
    auto* name = FEFinder<TLTextInstance>::Find(Slide(s), "Layer", "stadiumname");
    EXPECT_EQ(GetStadiumStringID(STAD_SKARNHOLD), name->m_LocStrId);
    EXPECT_FALSE(FEFinder<TLComponentInstance>::Find(Slide(s), "Layer", "day night")->m_bVisible);
}

TEST_F(StadiumSelectSceneV2Test, AClosedStadiumShowsTheLockedPictureAndRefusesA)
{
    StadiumSelectSceneV2* s = OpenRing();
    ASSERT_NE(nullptr, s);
    // Positions 3-6 closed: images D (p + 4), C (p + 5), A (p + 6) and G (p + 3) show the locked picture.
    EXPECT_EQ((std::vector<int>{7, 0, 7, 7, 1, 2, 7}), Pictures(s));
    Wait(s, 0.35f);
    // One step left from 0 wraps to 6, which is closed without the trophies.
    Turn(s, kLeft);
    ASSERT_EQ(6, s->mStadiumIndex);
    EXPECT_EQ(Localised(FEStringIds::kStadiumLockedDescription), Shown(s->m_pTicker->m_textBuffer));
    // Stored beforehand so that a refused A can be told from one that wrote position 6's stadium.
    Info()->SetStadium(STAD_ZIBBO_STADIUM);
    EXPECT_EQ(1, Heard("sfx_deny", [&] { Frame(s, {{0, kA}}); }));
    EXPECT_EQ(STAD_ZIBBO_STADIUM, Info()->GetStadium());
    EXPECT_EQ(SCENE_STADIUM_SELECT, Top());
    EXPECT_EQ(1, Menus()->mCurrentStackDepth);
}

TEST_F(StadiumSelectSceneV2Test, AStartsTheMatchInAnOpenStadiumAndBReturnsToTheSides)
{
    StadiumSelectSceneV2* s = OpenRing();
    ASSERT_NE(nullptr, s);
    Wait(s, 0.35f);
    // Position 1 is open without any trophy, so OpenAll is not needed here.
    Turn(s, kRight);
    EXPECT_EQ(1, Heard("sfx_accept", [&] { Frame(s, {{0, kA}}); }));
    EXPECT_EQ(STAD_QUELLA_PUFFET_STADIUM, Info()->GetStadium());
    // The loading transition goes on top and the stadium select stays below it. B, further down,
    // leaves the captains screen alone on the stack instead.
    EXPECT_EQ((std::vector<SceneList>{SCENE_STADIUM_SELECT, SCENE_LOADING_TRANSITION}), Stack(Menus()));
    Menus()->PopEntireStack();
    Process();

    s = OpenRing();
    ASSERT_NE(nullptr, s);
    Wait(s, 0.35f);
    Frame(s, {{0, kB}});
    EXPECT_EQ((std::vector<SceneList>{SCENE_CHOOSE_CAPTAINS}), Stack(Menus()));
    auto* captains = dynamic_cast<ChooseCaptainsSceneV2*>(Menus()->GetScene(SCENE_CHOOSE_CAPTAINS));
    ASSERT_NE(nullptr, captains);
    // This request makes the captains screen open on its sides part and not on the captain grid.
    EXPECT_EQ(ChooseCaptainsSceneV2::ST_CHOOSE_SIDES, captains->mDesiredSceneType);
}
