// The options pages: value lists from a component's slides, stepping and its sounds, the settings written at
// each change and the checksum of their content; the gameplay, visual, audio and cheats pages' rules.
#include "OptionsPageFixtures.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/qorra/src/pad/PlatPad.h"
#include "global/src/ai/GameStates.h"
#include "global/src/fe/OptionsAudioMenuV2.h"
#include "global/src/fe/OptionsCheatsMenu.h"
#include "global/src/fe/OptionsGameplayMenuV2.h"
#include "global/src/fe/OptionsVisualMenuV2.h"

namespace {

// A page of one row over a value component; Save copies the row's value into `mValue`.
class OneRowPage : public OptionsSubMenu {
public:
    // The row is added before its value list is built, as the list is attached to row 0. The
    // checksum is then taken of `mValue`, which is still 0 whatever `initial` is, so a test
    // opening on another value must set both again.
    OneRowPage(FEPresentation* p, TLComponentInstance* row, TLComponentInstance* value, bool wrap, s32 initial)
        : OptionsSubMenu(p)
    {
        mMenuItems.AddItem(row, {});
        BuildSubMenuList(0, value, wrap, initial);
        mSettingsCRC = zkChecksum32(&mValue, sizeof mValue);
    }
    // Called by the base page on a move, which lets tests read `mValue` to see that a step was
    // saved.
    void Save() override { mValue = GetValue(0); }
    void Revert() override {}
    // Compares content rather than counting moves, so a value stepped away and back is no change.
    bool ChangesMade() override { return zkChecksum32(&mValue, sizeof mValue) != mSettingsCRC; }
    s32 mValue = 0;
};

// Position matters: row n belongs to value component n in the table below, and GetValue(n) reads
// it. Row 0 is the skill level, 1 the game length, 2 power-ups and 4 rumble.
const std::vector<std::string> kGameplayRows = {"MENU ITEM1", "MENU ITEM2", "MENU ITEM3",
                                                "MENU ITEM4", "MENU ITEM5", "MENU ITEM6"};
const std::vector<PageValue> kGameplayValues = {{"SKILLLEVEL", 4}, {"GAME TIME", 6}, {"PUPS", 2},
                                                {"S2S", 2},        {"RUMBLE", 2},    {"VORGATH", 2}};

} // namespace

// Checks how many values a list gets from its slides, where stepping stops or wraps, and when the
// deny sound plays. Values count from 0 and slides from 1, so value 2 shows "Slide3".
TEST_F(OptionsPageTest, ValueListsStepThroughTheComponentsSlides)
{
    struct Case {
        const char* mpWhat;
        int mSlides;
        int mSkip;
        bool mWrap;
        s32 mInitial;
        std::vector<u32> mPresses;
        s32 mValue;          // of the row afterwards
        int mDenies;         // "sfx_deny" plays
        bool mChanged;       // ChangesMade afterwards
    };
    // In the first case three rights go 0, 1, 2 and the third is denied. In the second, Slide3
    // exists but is never reached, because the list ends at the first missing number. Left from 0
    // is denied without wrapping and lands on 2 with it.
    const Case cases[] = {
        {"three slides: values 0 to 2", 3, 0, false, 0, {kPadRight, kPadRight, kPadRight}, 2, 1, true},
        {"a missing Slide2 ends the list at one value", 3, 2, false, 0, {kPadRight}, 0, 1, false},
        {"left on the first value of a non-wrapping list", 3, 0, false, 0, {kPadLeft}, 0, 1, false},
        {"left on the first value of a wrapping list", 3, 0, true, 0, {kPadLeft}, 2, 0, true},
        {"a change set back", 3, 0, false, 1, {kPadRight, kPadLeft}, 1, 0, false},
        {"up and down leave the value alone", 3, 0, false, 1, {kPadUp, kPadDown}, 1, 0, false},
    };
    for (const Case& c : cases) {
        FEPresentation* p = Load(PageLayout("Slide1", {"MENU ITEM1"}, {{"V", c.mSlides}}, c.mSkip));
        ASSERT_NE(nullptr, p) << c.mpWhat;
        OneRowPage page(p, Find("MENU ITEM1"), Find("V"), c.mWrap, c.mInitial);
        // Moves the baseline to the opening value. For a list opened on 1, right and left save 1
        // again, which would differ from the constructor's checksum of 0 and be reported as a
        // change.
        page.mValue = page.GetValue(0);
        page.mSettingsCRC = zkChecksum32(&page.mValue, sizeof page.mValue);
        // The presses run inside the counter, so only sounds from these steps are counted.
        const int denies = CountSound("sfx_deny", [&] {
            for (u32 b : c.mPresses)
                Press(b, [&] { page.Update(kDt); });
        });
        EXPECT_EQ(c.mValue, page.GetValue(0)) << c.mpWhat;
        EXPECT_EQ("Slide" + std::to_string(c.mValue + 1), SlideOf(Find("V"))) << c.mpWhat;
        EXPECT_EQ(c.mDenies, denies) << c.mpWhat;
        EXPECT_EQ(c.mChanged, page.ChangesMade()) << c.mpWhat;
    }
}

// Of the values 0 to 3, 1 and 2 are disabled. Right goes from 0 straight to 3, and the next right
// wraps to 0.
TEST_F(OptionsPageTest, ValueListsSkipDisabledValuesWhenAsked)
{
    FEPresentation* p = Load(PageLayout("Slide1", {"MENU ITEM1"}, {{"V", 4}}));
    OneRowPage page(p, Find("MENU ITEM1"), Find("V"), true, 0);
    SlideMenuList* list = page.mSlideMenuLists[0];
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(4, list->mNumItemsAdded);
    list->mMenuItems[1].mDisabled = true;
    list->mMenuItems[2].mDisabled = true;
    // Skipping is switched on by this flag besides marking the items. It is ORed in so that the
    // list's other flags, such as wrapping, are kept.
    list->mFlags |= MenuList<SlideMenuItem>::FLAG_SKIP_DISABLED;
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_EQ(3, page.GetValue(0));
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_EQ(0, page.GetValue(0));
    EXPECT_EQ(0, page.mValue) << "every move is saved";
}

// A game length the table lacks is shown as the first entry but stays in the record until
// something is changed. The first change to any row then writes all the rows, and revert has to
// bring back even the odd length.
TEST_F(OptionsPageTest, GameplayPageOpensOnTheRecordAndSavesTheTable)
{
    FEPresentation* p = Load(PageLayout("Slide3", kGameplayRows, kGameplayValues));
    GameplaySettings record;
    record.GameTime = 420;
    record.SkillLevel = PROFESSIONAL;
    record.PowerUps = false;
    // The last argument is the skill level to leave out of stepping; LEGEND is skipped as the top
    // level in any case.
    OptionsGameplayMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record, LEGEND);
    EXPECT_EQ(0, page.GetValue(1)) << "a length outside the table opens on 120 s";
    EXPECT_EQ(1, page.GetValue(2)) << "power-ups off";
    EXPECT_EQ(PROFESSIONAL, page.GetValue(0));
    EXPECT_EQ(420, record.GameTime) << "nothing is written before a change";
    EXPECT_FALSE(page.ChangesMade());
    // Down to the power-ups row, right: power-ups back on; the game length is written as 120.
    Press(kPadDown, [&] { page.Update(kDt); });
    Press(kPadDown, [&] { page.Update(kDt); });
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_TRUE(record.PowerUps);
    // Only power-ups were stepped, yet 420 becomes 120, because a save writes what every row
    // shows.
    EXPECT_EQ(120, record.GameTime);
    EXPECT_EQ(PROFESSIONAL, record.SkillLevel);
    EXPECT_TRUE(page.ChangesMade());
    // 420 has no entry in the table, so it can come back only from a kept copy of the record, not
    // from the rows' values.
    page.Revert();
    EXPECT_EQ(420, record.GameTime);
    EXPECT_FALSE(record.PowerUps);
    EXPECT_FALSE(page.ChangesMade());
}

// The skill list wraps and steps over both the excluded level and LEGEND. A record that already
// holds LEGEND still opens on it, but stepping away gives no way back.
TEST_F(OptionsPageTest, GameplaySkillLevelsSkipTheExcludedAndTheTopLevel)
{
    FEPresentation* p = Load(PageLayout("Slide3", kGameplayRows, kGameplayValues));
    {
        GameplaySettings record;
        record.SkillLevel = PROFESSIONAL;
        // With ROOKIE excluded only two levels remain, so right alternates: PROFESSIONAL to
        // SUPERSTAR, then past LEGEND and ROOKIE to PROFESSIONAL again. Left from SUPERSTAR also
        // gives PROFESSIONAL.
        OptionsGameplayMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record, ROOKIE);
        std::vector<s32> seen;
        for (int i = 0; i < 3; ++i) {
            Press(kPadRight, [&] { page.Update(kDt); });
            seen.push_back(record.SkillLevel);
        }
        Press(kPadLeft, [&] { page.Update(kDt); });
        seen.push_back(record.SkillLevel);
        EXPECT_EQ((std::vector<s32>{SUPERSTAR, PROFESSIONAL, SUPERSTAR, PROFESSIONAL}), seen);
    }
    {
        GameplaySettings record;
        record.SkillLevel = LEGEND;
        // -1 excludes no level. From LEGEND the first right wraps to ROOKIE, and the fourth passes
        // over LEGEND to reach ROOKIE again.
        OptionsGameplayMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record, -1);
        EXPECT_EQ(LEGEND, page.GetValue(0)) << "a record holding the top level shows it";
        EXPECT_EQ("Slide4", SlideOf(Find("SKILLLEVEL")));
        std::vector<s32> seen;
        for (int i = 0; i < 4; ++i) {
            Press(kPadRight, [&] { page.Update(kDt); });
            seen.push_back(record.SkillLevel);
        }
        EXPECT_EQ((std::vector<s32>{ROOKIE, PROFESSIONAL, SUPERSTAR, ROOKIE}), seen);
    }
}

// Rumble takes effect through a static of the pad class as well as the record. Both must follow
// the step and both must return with the revert.
TEST_F(OptionsPageTest, GameplayRumbleSwitchesAtOnceAndComesBackWithRevert)
{
    FEPresentation* p = Load(PageLayout("Slide3", kGameplayRows, kGameplayValues));
    // The static is shared by the whole test program, so its value is kept here and put back at
    // the end.
    const bool saved = cPlatPad::m_bDisableRumble;
    cPlatPad::m_bDisableRumble = false;
    GameplaySettings record;
    OptionsGameplayMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record, LEGEND);
    // Four downs reach row 4, the rumble switch.
    for (int i = 0; i < 4; ++i)
        Press(kPadDown, [&] { page.Update(kDt); });
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_FALSE(record.RumbleEnabled);
    EXPECT_TRUE(cPlatPad::m_bDisableRumble);
    page.Revert();
    EXPECT_TRUE(record.RumbleEnabled);
    EXPECT_FALSE(cPlatPad::m_bDisableRumble);
    cPlatPad::m_bDisableRumble = saved;
}

// A row without a value component has no list to read, so a save must pass over its field. Writing
// a default instead would lose the SUPERSTAR level and the switched-off setting below.
TEST_F(OptionsPageTest, RowsWithoutTheirValueComponentLeaveTheirSettings)
{
    // Only the game length has its values: saving keeps every other field, and the cheats page keeps its flags.
    FEPresentation* p = Load(PageLayout("Slide3", kGameplayRows, {{"GAME TIME", 6}}));
    GameplaySettings record;
    record.SkillLevel = SUPERSTAR;
    record.GameTime = 120;
    record.Shoot2Score = false;
    OptionsGameplayMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record, LEGEND);
    Press(kPadDown, [&] { page.Update(kDt); });
    // Right steps the game length from 120 to the next table entry, 180, and so triggers a save of
    // the page.
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_EQ(180, record.GameTime);
    EXPECT_EQ(SUPERSTAR, record.SkillLevel);
    EXPECT_FALSE(record.Shoot2Score);

    FEPresentation* q = Load(PageLayout("Slide5", {"MENU ITEM1", "MENU ITEM2", "MENU ITEM3", "MENU ITEM4",
                                                   "MENU ITEM5"}, {}));
    CheatSettings cheats;
    OptionsCheatsMenu cheatPage(q, ButtonComponent::BS_B_ONLY, &cheats);
    // Saved directly, as no row has a value to step. On a switch row value 0 means on, so reading
    // a missing list as 0 would turn cheats on.
    cheatPage.Save();
    EXPECT_FALSE(cheats.mStunnedGoalies || cheats.mInfinitePowerups || cheats.mCheatTBD1Enabled ||
                 cheats.mCheatTBD2Enabled);
}

namespace {

// Listed in the page's order, not by the numbers in the names: camera is row 0, zoom row 1 and
// aspect row 2. Zoom has eleven slides for the levels 0.0 to 1.0 in tenths.
const std::vector<std::string> kVisualRows = {"MENU ITEM3", "MENU ITEM6", "MENU ITEM4"};
const std::vector<PageValue> kVisualValues = {{"CAMERA", 2}, {"ZOOM", 11}, {"ASPECT", 2}};
const std::vector<std::string> kAudioRows = {"MENU ITEM1", "MENU ITEM2", "MENU ITEM3", "MENU ITEM4"};
// Eleven slides give the volumes 0 to 10, so a volume equals its value index. The three modes
// follow as row 3.
const std::vector<PageValue> kAudioValues = {{"volume1", 11}, {"volume2", 11}, {"volume3", 11}, {"mode", 3}};

} // namespace

// While auto-zoom is on, the zoom row and its value are hidden and the selection passes over them.
// Switching it off brings both back with the level kept.
TEST_F(OptionsPageTest, VisualZoomRowFollowsTheCamera)
{
    FEPresentation* p = Load(PageLayout("Slide6", kVisualRows, kVisualValues));
    VisualSettings record;
    record.mIsAutoZoomCamera = true;
    record.mCameraZoomLevel = 0.5f;
    OptionsVisualMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record);
    // Level 0.5 is index 5, and the hidden row keeps this value.
    EXPECT_EQ(5, page.GetValue(1));
    page.Update(kDt);
    EXPECT_FALSE(Find("MENU ITEM6")->m_bVisible);
    EXPECT_FALSE(Find("ZOOM")->m_bVisible);
    Press(kPadDown, [&] { page.Update(kDt); });
    EXPECT_EQ(2, page.mMenuItems.mCurrentIndex) << "down skips the hidden zoom row";
    // Up must skip the hidden row as well, going from 2 straight to 0, which also puts the
    // selection on the camera row for the next step.
    Press(kPadUp, [&] { page.Update(kDt); });
    EXPECT_EQ(0, page.mMenuItems.mCurrentIndex);
    // Auto-zoom off: the zoom row is back, with its value, and can be changed.
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_FALSE(record.mIsAutoZoomCamera);
    EXPECT_TRUE(Find("MENU ITEM6")->m_bVisible);
    EXPECT_TRUE(Find("ZOOM")->m_bVisible);
    // Index 5 shows "Slide6": the level survived the time the row was hidden.
    EXPECT_EQ("Slide6", SlideOf(Find("ZOOM")));
    Press(kPadDown, [&] { page.Update(kDt); });
    EXPECT_EQ(1, page.mMenuItems.mCurrentIndex);
    // Index 6 is written as 0.6, and left returns to index 5 and 0.5.
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_FLOAT_EQ(0.6f, record.mCameraZoomLevel);
    Press(kPadLeft, [&] { page.Update(kDt); });
    EXPECT_FLOAT_EQ(0.5f, record.mCameraZoomLevel);
    page.Revert();
    EXPECT_TRUE(record.mIsAutoZoomCamera);
    EXPECT_FALSE(page.ChangesMade());
}

// Opens the page on every tenth. Tenths such as 0.7 have no exact binary form: 0.7f times 10,
// worked out in double precision, is just under 7, and cutting it off would open on 6.
TEST_F(OptionsPageTest, VisualZoomLevelsKeepTheirIndexes)
{
    FEPresentation* p = Load(PageLayout("Slide6", kVisualRows, kVisualValues));
    for (int i = 0; i <= 10; ++i) {
        VisualSettings record;
        record.mCameraZoomLevel = static_cast<f32>(i) / 10.0f;
        OptionsVisualMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record);
        EXPECT_EQ(i, page.GetValue(1)) << i;
    }
}

// Walks down all four rows of one page. Volumes are denied at 0 and 10, the mode wraps, and the
// scroll sounds differ by row.
TEST_F(OptionsPageTest, AudioVolumesStopAtTheEndsAndTheModeWraps)
{
    FEPresentation* p = Load(PageLayout("Slide2", kAudioRows, kAudioValues));
    AudioSettings record;
    // Music starts at its lowest value and effects at the highest, so a single press on each tests
    // an end. The mode starts on the last of its three values, so one right must wrap.
    record.MusicVolume = 0;
    record.SFXVolume = 10;
    record.Mode = AudioSettings::DOLBY;
    OptionsAudioMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record);
    EXPECT_FALSE(page.ChangesMade());
    EXPECT_EQ(1, CountSound("sfx_deny", [&] { Press(kPadLeft, [&] { page.Update(kDt); }); }));
    EXPECT_EQ(0, record.MusicVolume);
    Press(kPadDown, [&] { page.Update(kDt); });
    EXPECT_EQ(1, CountSound("sfx_deny", [&] { Press(kPadRight, [&] { page.Update(kDt); }); }));
    EXPECT_EQ(10, record.SFXVolume);
    // Effects down: the left scroll sound in either direction; voice: a voice sample, not the scroll sound.
    EXPECT_EQ(1, CountSound("sfx_option_scroll_left", [&] { Press(kPadLeft, [&] { page.Update(kDt); }); }));
    EXPECT_EQ(9, record.SFXVolume);
    // This right takes effects from 9 back to 10, which leaves that volume as it was for the last
    // check.
    EXPECT_EQ(1, CountSound("sfx_option_scroll_left", [&] { Press(kPadRight, [&] { page.Update(kDt); }); }));
    Press(kPadDown, [&] { page.Update(kDt); });
    // Steps voice from its default of 8 to 9; the count of zero shows that the scroll sound is
    // left out on this row.
    EXPECT_EQ(0, CountSound("sfx_option_scroll_left", [&] { Press(kPadRight, [&] { page.Update(kDt); }); }));
    EXPECT_EQ(9, record.VoiceVolume);
    Press(kPadDown, [&] { page.Update(kDt); });
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_EQ(AudioSettings::STEREO, record.Mode);
    EXPECT_EQ(9, record.DefaultVoiceVolume) << "each change is pushed at once";
    EXPECT_TRUE(page.ChangesMade());
    // Set back by hand: the checksum is of the content, the last-pushed values included.
    Press(kPadLeft, [&] { page.Update(kDt); });
    // Left has wrapped the mode back to DOLBY. Up returns to the voice row, where the next left
    // gives 8 again, so every field matches the opening record.
    Press(kPadUp, [&] { page.Update(kDt); });
    Press(kPadLeft, [&] { page.Update(kDt); });
    EXPECT_FALSE(page.ChangesMade());
}

// A volume change is pushed at once, so restoring the record alone would leave 9 in use. The
// pushed value has to return to 8 together with the setting.
TEST_F(OptionsPageTest, AudioRevertPushesTheOldVolumesAgain)
{
    FEPresentation* p = Load(PageLayout("Slide2", kAudioRows, kAudioValues));
    AudioSettings record;
    OptionsAudioMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record);
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_EQ(9, record.DefaultMusicVolume);
    page.Revert();
    EXPECT_EQ(8, record.MusicVolume);
    EXPECT_EQ(8, record.DefaultMusicVolume);
    EXPECT_FALSE(page.ChangesMade());
}

// In the in-game menu the output mode is hidden and cannot be selected, so the three volume rows
// wrap among themselves.
TEST_F(OptionsPageTest, AudioInGameHidesTheOutputMode)
{
    zkTaskManager::Startup(GAMESTATE_INGAME_MENU);
    // The state is set before the page is built, because the rows are checked straight after
    // construction, without an update.
    zkTaskManager::m_pInstance->m_CurrState = GAMESTATE_INGAME_MENU;
    FEPresentation* p = Load(PageLayout("Slide1", kAudioRows, kAudioValues));
    AudioSettings record;
    OptionsAudioMenuV2 page(p, ButtonComponent::BS_B_ONLY, &record);
    EXPECT_FALSE(Find("MENU ITEM4")->m_bVisible);
    EXPECT_FALSE(Find("mode")->m_bVisible);
    // The downs go from row 0 to 1, to 2, and then past the hidden row 3 back to 0.
    for (int i = 0; i < 3; ++i)
        Press(kPadDown, [&] { page.Update(kDt); });
    EXPECT_EQ(0, page.mMenuItems.mCurrentIndex) << "down from the voice row wraps past the mode";
    // Ends the shared task manager, so the in-game state does not reach other tests.
    zkTaskManager::Shutdown();
}

namespace {

// Row 0 chooses one of six power-up sets, where value 0 is off. Rows 1 to 4 are switches with two
// slides each.
const std::vector<std::string> kCheatRows = {"MENU ITEM1", "MENU ITEM2", "MENU ITEM3", "MENU ITEM4", "MENU ITEM5"};
const std::vector<PageValue> kCheatValues = {{"CHOICES", 6}, {"ON/OFF3", 2}, {"ON/OFF4", 2}, {"ON/OFF5", 2},
                                             {"ON/OFF6", 2}};

// Trophies are kept one bit each, eight to a byte. Trophy number 10, for example, is bit 2 of byte
// 1, mask 0x04. The bit is ORed in, so trophies earned earlier in the same byte stay.
void Earn(GameInfoManager* info, eTrophyType trophy)
{
    info->mUserInfo.mTrophies[trophy / 8] |= static_cast<u8>(1u << (trophy % 8));
}

// Looks only in the slide that is active at the time of the call, so the result belongs to that
// slide and should be fetched again after a step. A null component gives null.
TLInstance* Child(TLComponentInstance* c, const char* name)
{
    return c != nullptr ? FEFinder<TLInstance>::Find(c->GetActiveSlide(), name) : nullptr;
}

} // namespace

// The record holds cheats that no trophy supports. The page shows them as locked and off, denies
// every step, and a save clears them from the record.
TEST_F(OptionsPageTest, CheatsNothingEarnedLocksEveryRow)
{
    FEPresentation* p = Load(PageLayout("Slide5", kCheatRows, kCheatValues));
    CheatSettings record;
    record.mCustomPowerups = CP_GIANT; // stored but not earned
    record.mStunnedGoalies = true;
    OptionsCheatsMenu page(p, ButtonComponent::BS_B_ONLY, &record);
    EXPECT_EQ(CP_OFF, page.GetValue(0));
    auto* label = static_cast<TLTextInstance*>(Child(Find("CHOICES"), "EXPLOSIVE"));
    ASSERT_NE(nullptr, label);
    // The text is compared through the hash of its key, as the instance keeps the identifier and
    // not the words.
    EXPECT_EQ(zkStringLowerHash("CHEAT_LOCKED"), label->m_LocStrId);
    const zkColour* colour = label->GetAssetColour();
    EXPECT_EQ((std::vector<int>{254, 238, 0, 255}),
              (std::vector<int>{colour->c[0], colour->c[1], colour->c[2], colour->c[3]}));
    EXPECT_FALSE(Child(Find("MENU ITEM1"), "ARROWS")->m_bVisible);
    EXPECT_EQ("out", SlideOf(Find("MENU ITEM3")));
    EXPECT_FALSE(Child(Find("MENU ITEM3"), "ARROWS")->m_bVisible);
    // Left and right on each of the five rows make ten denials. The downs must add none, the last
    // one included, where the list wraps.
    int denies = CountSound("sfx_deny", [&] {
        for (int row = 0; row < 5; ++row) {
            Press(kPadLeft, [&] { page.Update(kDt); });
            Press(kPadRight, [&] { page.Update(kDt); });
            Press(kPadDown, [&] { page.Update(kDt); });
        }
    });
    EXPECT_EQ(10, denies);
    // Saved directly to show the clearing: the stored CP_GIANT becomes CP_OFF, and the stunned
    // goalies flag goes from true to false.
    page.Save();
    EXPECT_EQ(CP_OFF, record.mCustomPowerups);
    EXPECT_FALSE(record.mStunnedGoalies || record.mInfinitePowerups || record.mCheatTBD1Enabled ||
                 record.mCheatTBD2Enabled);
}

// With two sets and one switch earned, the chooser steps only through off and those two sets, and
// the earned switch can be turned on and reverted.
TEST_F(OptionsPageTest, CheatsOfferTheEarnedSetsAndSwitches)
{
    // Earned before the page is built, so that it finds them when it opens.
    Earn(Info(), TROPHY_TACTICIAN_CUP); // freezing
    Earn(Info(), TROPHY_PARAMEDIC_CUP); // giant
    Earn(Info(), TROPHY_SUPER_AEGIS_CUP); // stunned goalies
    FEPresentation* p = Load(PageLayout("Slide5", kCheatRows, kCheatValues));
    CheatSettings record;
    record.mCustomPowerups = CP_GIANT;
    OptionsCheatsMenu page(p, ButtonComponent::BS_B_ONLY, &record);
    EXPECT_EQ(CP_GIANT, page.GetValue(0));
    // CP_GIANT is value 4, hence "Slide5". The first right passes over the unearned last set and
    // wraps to off, then come freezing and giant, with the unearned sets between them skipped.
    EXPECT_EQ("Slide5", SlideOf(Find("CHOICES")));
    std::vector<s32> seen;
    for (int i = 0; i < 3; ++i) {
        Press(kPadRight, [&] { page.Update(kDt); });
        seen.push_back(record.mCustomPowerups);
    }
    EXPECT_EQ((std::vector<s32>{CP_OFF, CP_FREEZING, CP_GIANT}), seen);
    // The earned switch: off is "Slide2", on is "Slide1".
    EXPECT_EQ("Slide2", SlideOf(Find("ON/OFF3")));
    Press(kPadDown, [&] { page.Update(kDt); });
    // The switch starts at value 1 (off), and right wraps it to value 0 (on).
    Press(kPadRight, [&] { page.Update(kDt); });
    EXPECT_TRUE(record.mStunnedGoalies);
    EXPECT_EQ("Slide1", SlideOf(Find("ON/OFF3")));
    // The chooser has come full circle to CP_GIANT, so the switch is the only difference from the
    // opening record.
    EXPECT_TRUE(page.ChangesMade());
    page.Revert();
    EXPECT_FALSE(record.mStunnedGoalies);
    EXPECT_FALSE(page.ChangesMade());
}
