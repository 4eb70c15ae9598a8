// The cup options made by the scene table for the three cup kinds: the skill level each kind leaves out, A saving
// the page and going on, B going back with the values the rows wrote kept, each replacing the options screen.
#include "global/src/fe/cup/CupOptionsScene.h"

#include "global/src/db/Cup.h"
#include "global/src/fe/OptionsGameplayMenuV2.h"
#include "tests/global/src/fe/cup/CupScreenFixtures.h"

using namespace chooser;

namespace {

struct Kind {
    SceneList mScene;
    eGameModes mMode;
    SceneList mForward, mBack;
    std::vector<s32> mOffered;
};

class CupOptionsSceneTest : public CupScreenTest {
protected:
    // The kind's mode (a tournament of `tournament`'s kind), its cup's settings fresh; the cup.
    BaseCup* Begin(const Kind& k, eTournamentMode tournament)
    {
        if (k.mMode == GM_TOURNAMENT)
            StartTournament(tournament, 4);
        else
            Info()->SetMode(k.mMode);
        BaseCup* cup = Info()->mCurrentCup;
        if (cup != nullptr)
            cup->mCupSettings = GameplaySettings();
        return cup;
    }
    // The skill levels the page offers (its enabled values; the page has no training level).
    static std::vector<s32> OfferedSkills(CupOptionsScene* s)
    {
        std::vector<s32> levels;
        const SlideMenuList* list = s->m_gameplayMenu->mSlideMenuLists[0];
        for (s32 i = 0; list != nullptr && i < list->mNumItemsAdded; ++i)
            if (!list->mMenuItems[i].mDisabled)
                levels.push_back(list->mMenuItems[i].mType->mUserEnumType);
        return levels;
    }
};

const Kind kKinds[] = {
    {SCENE_CUP_OPTIONS_INITIAL_CUP, GM_FLOWER_CUP, SCENE_CUP_CHOOSE_CAPTAIN, SCENE_CUP_CHOOSE_CUP,
     {ROOKIE, PROFESSIONAL, SUPERSTAR}},
    {SCENE_CUP_OPTIONS_INITIAL_SUPER, GM_SUPER_AEGIS_CUP, SCENE_SUPER_CUP_CHOOSE_CAPTAIN, SCENE_SUPER_CUP_CHOOSE_CUP,
     {PROFESSIONAL, SUPERSTAR}},
    // The legend skill is never open yet: the tournament leaves it out too.
    {SCENE_CUP_OPTIONS_INITIAL_TOURN, GM_TOURNAMENT, SCENE_TOURN_SETTEAMS, SCENE_TOURN_SETPARAMS,
     {ROOKIE, PROFESSIONAL, SUPERSTAR}},
};

} // namespace

TEST_F(CupOptionsSceneTest, EachKindLeavesOutItsSkillAndASavesAndGoesOn)
{
    for (const Kind& k : kKinds) {
        BaseCup* cup = Begin(k, TM_LEAGUE);
        ASSERT_NE(nullptr, cup);
        cup->mCupSettings.SkillLevel = PROFESSIONAL;
        auto* s = Open<CupOptionsScene>(k.mScene);
        ASSERT_NE(nullptr, s) << k.mScene;
        ASSERT_NE(nullptr, s->m_gameplayMenu);
        EXPECT_EQ(k.mForward, s->m_forwardScene);
        EXPECT_EQ(k.mBack, s->m_backScene);
        EXPECT_EQ(k.mOffered, OfferedSkills(s)) << k.mScene;
        EXPECT_EQ(PROFESSIONAL, s->m_gameplayMenu->GetValue(0)) << "the cup's own record is shown";
        const s32 before = cup->mCupSettings.GameTime;
        Frame(s, {{0, kDown}});
        Frame(s, {{0, kRight}}); // the next game length
        const s32 after = OptionsGameplayMenuV2::kGameTimes[s->m_gameplayMenu->GetValue(1)];
        EXPECT_NE(before, after);
        EXPECT_EQ(after, cup->mCupSettings.GameTime) << "each change is written at once";
        EXPECT_EQ(1, Heard("sfx_accept", [&] { Frame(s, {{0, kA}}); }));
        EXPECT_EQ(1, Menus()->mCurrentStackDepth) << "replacing the options";
        EXPECT_EQ(k.mForward, Top());
        EXPECT_EQ(after, cup->mCupSettings.GameTime);
        EXPECT_EQ(PROFESSIONAL, cup->mCupSettings.SkillLevel);
        Menus()->PopEntireStack();
        Process();
    }
}

TEST_F(CupOptionsSceneTest, BGoesBackAndKeepsTheChangedValues)
{
    for (const Kind& k : kKinds) {
        BaseCup* cup = Begin(k, TM_KNOCKOUT);
        ASSERT_NE(nullptr, cup);
        ASSERT_TRUE(cup->mCupSettings.PowerUps);
        auto* s = Open<CupOptionsScene>(k.mScene);
        ASSERT_NE(nullptr, s);
        Frame(s, {{0, kDown}});
        Frame(s, {{0, kDown}});
        Frame(s, {{0, kRight}}); // power-ups off
        EXPECT_EQ(1, Heard("sfx_back", [&] { Frame(s, {{0, kB}}); }));
        EXPECT_EQ(1, Menus()->mCurrentStackDepth);
        EXPECT_EQ(k.mBack, Top());
        EXPECT_FALSE(cup->mCupSettings.PowerUps) << k.mScene;
        Menus()->PopEntireStack();
        Process();
    }
}
