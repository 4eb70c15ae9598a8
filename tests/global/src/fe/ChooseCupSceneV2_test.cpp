// The cup choice made by the scene table over the default disc's layout and the real game database: the regular
// carousel with no cup open (every cup browsed both ways, locked cups black with their lock texts, A inert and silent),
// the locks opening, the super carousel's wrap, input held off while a change plays with the page refilled at its
// start, the one skill clamp of new cups, a started cup's popup and its two answers, the champion line in its four
// cases and its cut at 255 characters.
#include "global/src/fe/cup/ChooseCupSceneV2.h"

#include "engine/global/src/core/zkFormat.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "tests/global/src/fe/CupSetupFixtures.h"

#include <fstream>
#include <sstream>

namespace {

using namespace chooser;

// Cups are plain numbers here: the regular carousel runs from 0 to 3 and the super one from 4 to
// 7, and the same number picks the cup's explanation. Tests set locks, trophies and settings
// before they open the screen.
class ChooseCupSceneV2Test : public CupSetupScreenTest {
protected:
    // The screen made by the table, its opening slide played out.
    ChooseCupSceneV2* OpenCups(bool super = false)
    {
        auto* s = Open<ChooseCupSceneV2>(super ? SCENE_SUPER_CUP_CHOOSE_CUP : SCENE_CUP_CHOOSE_CUP);
        // An ASSERT can't be used in a function that returns a value, so a null screen is reported
        // here, returned, and stopped by the caller's own ASSERT.
        EXPECT_NE(nullptr, s);
        if (s != nullptr)
            Run(s, 0.6f);
        return s;
    }
    // Tests that loop over cases call this after each one, so that the next screen opens on an
    // empty stack.
    void Close()
    {
        Menus()->PopEntireStack();
        Process();
    }
    // A change of cup, then "CHANGE CUPS" played out.
    void Move(ChooseCupSceneV2* s, u32 direction)
    {
        // The press changes the cup and starts the slide; the 0.4 seconds after it let the slide
        // end, or the next press would be ignored.
        Step(s, {{0, direction}});
        Run(s, 0.4f);
    }
    static TLTextInstance* Text(ChooseCupSceneV2* s, const char* name)
    {
        return FEFinder<TLTextInstance>::Find(Slide(s), "Layer", name);
    }
    static TLImageInstance* Trophy(ChooseCupSceneV2* s)
    {
        return FEFinder<TLImageInstance>::Find(Slide(s), "Layer", "TROPHY");
    }
    // A locked cup's trophy is a solid black shape. The alpha is compared as well, so a
    // transparent trophy does not pass for a black one.
    static bool IsBlack(ChooseCupSceneV2* s)
    {
        const zkColour* c = Trophy(s)->GetColour();
        return c->c[0] == 0 && c->c[1] == 0 && c->c[2] == 0 && c->c[3] == 255;
    }
    static TLComponentInstance* Mark(ChooseCupSceneV2* s) { return Layer(s, "cup in progress"); }
    static TLTextInstance* MarkText(ChooseCupSceneV2* s)
    {
        return FEFinder<TLTextInstance>::Find(Mark(s)->GetActiveSlide(), "Text");
    }
    // The text expected for an open cup: its explanation and the sentence on its format, joined
    // with nothing between them. The tests ask for the knockout sentence with cups 3 and 7 only.
    static std::u16string Explanation(int cup, bool knockout)
    {
        return Localised(FEStringIds::kCupExplanations[cup]) +
               Localised(knockout ? FEStringIds::kCupFormatKnockout : FEStringIds::kCupFormatLeague);
    }
    // This declaration hides the base's Stack, which takes the stack to list, so the base has to
    // be named in the call.
    std::vector<SceneList> Stack() const { return SetupScreenTest::Stack(Menus()); }
};

} // namespace

TEST_F(ChooseCupSceneV2Test, WithNoCupOpenEveryCupIsBrowsedAndTheLockedOnesAreBlackAndRefuseASilently)
{
    ChooseCupSceneV2* s = OpenCups();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0, s->mCupToDisplay);
    EXPECT_EQ(Explanation(0, false), Shown(s->mDescriptorBuffer));
    EXPECT_FALSE(IsBlack(s));
    EXPECT_FALSE(Mark(s)->m_bVisible) << "no champion, not started";
    // Four moves right go 1, 2, 3 and back to 0, then two moves left go 3 and 2, so the wrap is
    // crossed in both directions.
    const struct {
        u32 mDirection;
        int mCup;
        const char* mpLock; // null: open
    } moves[] = {{kRight, 1, "FLOWER_LOCKED"}, {kRight, 2, "AEGIS_LOCKED"},  {kRight, 3, "VORGATH_LOCKED"},
                 {kRight, 0, nullptr},         {kLeft, 3, "VORGATH_LOCKED"}, {kLeft, 2, "AEGIS_LOCKED"}};
    for (const auto& m : moves) {
        // The whole move is listened to, the slide included, so a sound played twice would fail
        // too.
        EXPECT_EQ(1, Heard("sfx_text_fly_left", [&] { Move(s, m.mDirection); }));
        ASSERT_EQ(m.mCup, s->mCupToDisplay);
        EXPECT_TRUE(Shows(Text(s, "TITLE"), GetLOCTrophyName(static_cast<eTrophyType>(m.mCup)))) << m.mCup;
        EXPECT_EQ(m.mpLock != nullptr, IsBlack(s)) << m.mCup;
        if (m.mpLock != nullptr) {
            EXPECT_TRUE(Shows(Text(s, "DESCRIPTOR"), m.mpLock)) << m.mCup;
            // Each sound is counted over a press of its own, so A is pressed three times on a
            // locked cup, and after all three the stack and the mode must be as before.
            for (const char* sound : {"sfx_accept", "sfx_deny", "sfx_back"})
                EXPECT_EQ(0, Heard(sound, [&] { Step(s, {{0, kA}}); })) << sound;
            EXPECT_EQ((std::vector<SceneList>{SCENE_CUP_CHOOSE_CUP}), Stack());
            EXPECT_EQ(GM_FRIENDLY, Info()->mCurrentMode);
        } else {
            // Compares pointers, not characters: an open cup's text shows the screen's own buffer,
            // while a locked cup shows its lock text.
            EXPECT_EQ(s->mDescriptorBuffer, Text(s, "DESCRIPTOR")->m_wcUserString);
        }
    }
}

TEST_F(ChooseCupSceneV2Test, TheFlowerCupOpensWithItsUnlockAndTheVorgathCupWithTheThreeRegularTrophies)
{
    // The rows form pairs that differ in one thing: the first two in the flower cup's unlock, the
    // last two in the Aegis trophy. One move right reaches cup 1, three reach cup 3.
    const struct {
        bool mFlowerOpen;
        std::vector<eTrophyType> mTrophies;
        int mRightMoves;
        bool mProceeds;
        eGameModes mMode;
    } cases[] = {
        {false, {}, 1, false, GM_FRIENDLY},
        {true, {}, 1, true, GM_FLOWER_CUP},
        {false, {TROPHY_TONIC_CUP, TROPHY_FLOWER_CUP}, 3, false, GM_FRIENDLY},
        {false, {TROPHY_TONIC_CUP, TROPHY_FLOWER_CUP, TROPHY_AEGIS_CUP}, 3, true, GM_VORGATH_CUP},
    };
    for (const auto& c : cases) {
        Info()->mUserInfo.mIsFlowerCupUnlocked = c.mFlowerOpen;
        for (eTrophyType t : c.mTrophies)
            GiveTrophy(t);
        ChooseCupSceneV2* s = OpenCups();
        ASSERT_NE(nullptr, s);
        for (int i = 0; i < c.mRightMoves; ++i)
            Move(s, kRight);
        if (c.mProceeds) {
            EXPECT_EQ(Explanation(s->mCupToDisplay, s->mCupToDisplay == 3), Shown(s->mDescriptorBuffer));
        }
        // A refused press must be silent and an accepted one heard once, so the same count covers
        // both kinds of row.
        EXPECT_EQ(c.mProceeds ? 1 : 0, Heard("sfx_accept", [&] { Step(s, {{0, kA}}); }));
        EXPECT_EQ(c.mMode, Info()->mCurrentMode);
        EXPECT_EQ(c.mProceeds ? SCENE_CUP_OPTIONS_INITIAL_CUP : SCENE_CUP_CHOOSE_CUP, Top());
        EXPECT_EQ(1, Menus()->mCurrentStackDepth) << "the options replace the cup choice";
        Close();
        // Undoes what the case left behind. Without it the trophies would pile up from row to row,
        // and the third row, which expects GM_FRIENDLY, would follow one that ended in
        // GM_FLOWER_CUP.
        Info()->mUserInfo = UserInfo();
        Info()->SetMode(GM_FRIENDLY);
    }
}

TEST_F(ChooseCupSceneV2Test, TheSuperCarouselWrapsBothWaysAndEveryCupIsOpen)
{
    ChooseCupSceneV2* s = OpenCups(true);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(4, s->mCupToDisplay);
    // The super carousel wraps within its own range: left from 4 gives 7, and right from 7 gives 4
    // again.
    Move(s, kLeft);
    EXPECT_EQ(7, s->mCupToDisplay);
    EXPECT_FALSE(IsBlack(s));
    EXPECT_EQ(Explanation(7, true), Shown(s->mDescriptorBuffer));
    Move(s, kRight);
    EXPECT_EQ(4, s->mCupToDisplay);
    Move(s, kLeft);
    // No trophy was given in this test, and the last super cup still accepts A.
    Step(s, {{0, kA}});
    EXPECT_EQ(GM_SUPER_VORGATH_CUP, Info()->mCurrentMode);
    EXPECT_EQ((std::vector<SceneList>{SCENE_CUP_OPTIONS_INITIAL_SUPER}), Stack());
}

TEST_F(ChooseCupSceneV2Test, InputWaitsForTheSlideAndThePageIsRefilledAtTheStartOfEachChange)
{
    // Opened without OpenCups(), whose wait would play out the very slide this test needs to be
    // running.
    auto* s = Open<ChooseCupSceneV2>(SCENE_CUP_CHOOSE_CUP);
    ASSERT_NE(nullptr, s);
    Step(s, {{0, kRight}});
    EXPECT_EQ(0, s->mCupToDisplay) << "the opening slide still plays";
    Run(s, 0.6f);
    Step(s, {{0, kRight}});
    ASSERT_EQ(1, s->mCupToDisplay);
    EXPECT_STREQ("CHANGE CUPS", Slide(s)->m_szName);
    // The press only changes the cup and raises this flag; the next update refills the page and
    // clears it. Code that reads the page between the two must not expect the new title yet.
    EXPECT_TRUE(s->mUpdateSlide);
    EXPECT_FALSE(s->mIsFirstSlide);
    EXPECT_EQ(Localised(FEStringIds::Id("CHOOSE_CUP_TICKER")), Shown(s->mTicker->m_textBuffer));
    Step(s);
    EXPECT_FALSE(s->mUpdateSlide);
    EXPECT_TRUE(Shows(Text(s, "TITLE"), GetLOCTrophyName(TROPHY_FLOWER_CUP))) << "refilled as the change starts";
    EXPECT_TRUE(Shows(Text(s, "DESCRIPTOR"), "FLOWER_LOCKED"));
    // The screen had already run for 0.6 seconds, so a time below two frames shows that the change
    // began at its start.
    EXPECT_LT(s->m_pFEPresentation->m_fCurrentTime, 2 * kDt) << "the slide rewound";
    // Four frames of input fall within the change, B among them; none may move the carousel, leave
    // the screen or be kept for later.
    for (u32 press : {kRight, kLeft, kA, kB})
        Step(s, {{0, press}});
    EXPECT_EQ(1, s->mCupToDisplay) << "nothing is read while the change plays";
    EXPECT_EQ((std::vector<SceneList>{SCENE_CUP_CHOOSE_CUP}), Stack());
    Run(s, 0.4f);
    Step(s, {{0, kRight}});
    EXPECT_EQ(2, s->mCupToDisplay);
}

TEST_F(ChooseCupSceneV2Test, ANewCupTakesTheUsersSettingsWithTheSkillClampedToItsRange)
{
    // Regular cups lower LEGEND to SUPERSTAR and super cups raise ROOKIE to PROFESSIONAL. TRAINING
    // stays as it is in both, so the super cups' lower limit does not apply to it.
    const struct {
        bool mSuper;
        eSkillLevel mUser;
        eSkillLevel mCup;
    } cases[] = {
        {false, LEGEND, SUPERSTAR},   {false, TRAINING, TRAINING}, {false, ROOKIE, ROOKIE},
        {true, ROOKIE, PROFESSIONAL}, {true, LEGEND, LEGEND},      {true, TRAINING, TRAINING},
    };
    for (const auto& c : cases) {
        // A reference to the user's own settings, so the last check of the loop sees whether the
        // clamp was written back to them.
        GameplaySettings& user = Info()->mUserInfo.mGameplayOptions;
        user.SkillLevel = c.mUser;
        user.GameTime = 120;
        user.PowerUps = false;
        ChooseCupSceneV2* s = OpenCups(c.mSuper);
        ASSERT_NE(nullptr, s);
        Step(s, {{0, kA}});
        // Read only after the press, which makes the chosen cup the current one.
        const BaseCup* cup = Info()->mCurrentCup;
        ASSERT_NE(nullptr, cup);
        EXPECT_EQ(c.mCup, cup->mCupSettings.SkillLevel) << c.mSuper << " " << c.mUser;
        EXPECT_EQ(120, cup->mCupSettings.GameTime);
        EXPECT_FALSE(cup->mCupSettings.PowerUps);
        EXPECT_EQ(c.mUser, user.SkillLevel) << "the user's own settings stay";
        Close();
    }
}

TEST_F(ChooseCupSceneV2Test, AStartedCupAsksAndItsAnswersContinueInTheHubOrBeginAgainAtTheOptions)
{
    // Option 0 continues the started cup in its standings, and option 1 goes to the options as for
    // a new cup.
    const struct {
        bool mSuper;
        s32 mOption;
        SceneList mNext;
    } cases[] = {{false, 0, SCENE_CUP_STANDINGS},
                 {false, 1, SCENE_CUP_OPTIONS_INITIAL_CUP},
                 {true, 0, SCENE_SUPER_CUP_STANDINGS},
                 {true, 1, SCENE_CUP_OPTIONS_INITIAL_SUPER}};
    for (const auto& c : cases) {
        const eGameModes mode = c.mSuper ? GM_SUPER_TONIC_CUP : GM_TONIC_CUP;
        BaseCup* cup = Info()->GetCup(mode);
        cup->mCupStarted = true;
        cup->mRoundNumber = 2;
        cup->mUserSelectedTeam = TEAM_ZIBBO;
        // The cup's skill differs from the user's, so the skill found at the end tells whose
        // settings the cup holds.
        cup->mCupSettings.SkillLevel = TRAINING;
        Info()->mUserInfo.mGameplayOptions.SkillLevel = c.mSuper ? ROOKIE : LEGEND;
        ChooseCupSceneV2* s = OpenCups(c.mSuper);
        ASSERT_NE(nullptr, s);
        Step(s, {{0, kA}});
        Process();
        // The popup lies on top of the cup choice, which stays on the stack until an answer is
        // given.
        ASSERT_EQ(
            (std::vector<SceneList>{c.mSuper ? SCENE_SUPER_CUP_CHOOSE_CUP : SCENE_CUP_CHOOSE_CUP, SCENE_POPUP_MENU}),
            Stack());
        auto* popup = dynamic_cast<FEPopupMenu*>(Menus()->GetScene(SCENE_POPUP_MENU));
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(POPUP_START_NEW_CUP, popup->mType);
        // The answer, as the popup gives it: off the stack, then its callback as it is destroyed.
        popup->mHighlightedOption = c.mOption;
        // Set before the Pop(), because the callback runs while the popup is destroyed and nothing
        // can be changed after that.
        popup->mRunCallBack = true;
        Menus()->Pop();
        Process();
        EXPECT_EQ((std::vector<SceneList>{c.mNext}), Stack()) << c.mSuper << c.mOption;
        // Continuing keeps the cup's TRAINING. Beginning again takes the user's skill through the
        // clamp of a new cup: LEGEND becomes SUPERSTAR, and ROOKIE becomes PROFESSIONAL in a super
        // cup.
        EXPECT_EQ(c.mOption == 0 ? TRAINING : (c.mSuper ? PROFESSIONAL : SUPERSTAR), cup->mCupSettings.SkillLevel);
        EXPECT_TRUE(cup->mCupStarted) << "the old cup stays until a captain is confirmed";
        EXPECT_EQ(2, cup->mRoundNumber);
        Close();
    }
}

TEST_F(ChooseCupSceneV2Test, TheMarkShowsTheCupInProgressOrItsChampion)
{
    // A started cup takes precedence over a champion: the second row has both and shows
    // "INPROGRESS". The first row has neither, so its mark is hidden and no text is checked.
    const struct {
        bool mStarted;
        eTeamID mChampion;
        bool mComputer;
        bool mVisible;
        const char* mpKey; // null: the computer champion's line
    } cases[] = {
        {false, TEAM_INVALID, false, false, nullptr},       {true, TEAM_BRUMM, true, true, "INPROGRESS"},
        {true, TEAM_INVALID, false, true, "INPROGRESS"},    {false, TEAM_BRUMM, true, true, nullptr},
        {false, TEAM_QUELLA, false, true, "CUPCHAMP_USER"},
    };
    for (const auto& c : cases) {
        Info()->GetCup(GM_TONIC_CUP)->mCupStarted = c.mStarted;
        Info()->mUserInfo.mSpoils[TROPHY_TONIC_CUP].mCurrentChamp = c.mChampion;
        Info()->mUserInfo.mSpoils[TROPHY_TONIC_CUP].mIsCPUChamp = c.mComputer;
        ChooseCupSceneV2* s = OpenCups();
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(c.mVisible, Mark(s)->m_bVisible) << c.mStarted << c.mChampion;
        if (c.mpKey != nullptr) {
            EXPECT_TRUE(Shows(MarkText(s), c.mpKey)) << c.mpKey;
        } else if (c.mVisible) {
            const std::u16string expected = reinterpret_cast<const char16_t*>(
                Format(Detail::LexicalWideString(
                           reinterpret_cast<const u16*>(g_pLocalization->GetString(FEStringIds::Id("CUPCHAMP")))),
                       Detail::LexicalWideString(reinterpret_cast<const u16*>(
                           g_pLocalization->GetString(GetLOCCharacterName(c.mChampion, false, false)))))
                    .c_str());
            EXPECT_EQ(expected, Shown(s->mChampBuffer));
            // The expected line is built with the same strings as the screen's, so this makes sure
            // that the champion's name is really in it.
            EXPECT_NE(std::u16string::npos, expected.find(Localised(GetLOCCharacterName(TEAM_BRUMM, false, false))));
            EXPECT_EQ(s->mChampBuffer, MarkText(s)->m_wcUserString);
        }
        Close();
    }
}

TEST_F(ChooseCupSceneV2Test, AChampionLineLongerThanItsBufferIsCutAt255Characters)
{
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/strings/English.txt");
    std::stringstream source;
    source << in.rdbuf();
    std::string text = source.str();
    const std::string line = "CUPCHAMP = Champion: {0}";
    // The replacement needs the exact line from English.txt: with no match, replace would throw on
    // the position npos. A new wording of CUPCHAMP there has to be repeated here.
    ASSERT_NE(std::string::npos, text.find(line));
    // 300 letters stand before the "{0}", so the cut falls inside them and the champion's name
    // does not reach the buffer.
    text.replace(text.find(line), line.size(), "CUPCHAMP = " + std::string(300, 'x') + "{0}");
    std::vector<u8> table;
    std::string error;
    ASSERT_TRUE(BuildStringTable(text, "English", &table, &error)) << error;
    mDisc.Write("art/fe/English.loc", table);
    // The changed table is loaded before the screen opens, so that the champion line is formatted
    // from it.
    zkLocalization::Initialize();
    ASSERT_TRUE(g_pLocalization->Load(zkLocalization::LangEnglish, false));

    Info()->mUserInfo.mSpoils[TROPHY_TONIC_CUP].mCurrentChamp = TEAM_BRUMM;
    Info()->mUserInfo.mSpoils[TROPHY_TONIC_CUP].mIsCPUChamp = true;
    ChooseCupSceneV2* s = OpenCups();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(std::u16string(255, u'x'), Shown(s->mChampBuffer));
}
