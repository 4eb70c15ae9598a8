// The cup trophy page over the default disc's layout: the history's highlight and scrolling with its arrows for
// three, ten, none and a damaged count of results, a row's date, captain and place, browsing through the range,
// the picture black unless the cup is held, and a just-won page's unlock popups in bit order before the bragging
// rights, taking no input while its slide plays.
#include "TrophyPageFixtures.h"

#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/CupTrophyScene.h"
#include "global/src/fe/FEPopupMenu.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

namespace {

// The tests drive the page with pad frames and read it back as short strings, so one comparison
// covers the three rows or both arrows at once. The helpers look their elements up again on each
// call instead of keeping pointers, since browsing changes the active slide.
class CupTrophySceneTest : public TrophyPageTest {
protected:
    // The trophy is given right after the push and before the first Process, so the page never
    // runs a frame without one. Settle then lets the entry slide finish, as the page takes no
    // input while it plays. A test that needs the slide still playing has to push the scene
    // itself.
    CupTrophyScene* Open(eTrophyType trophy, ButtonComponent::ButtonState buttons = ButtonComponent::BS_B_ONLY,
                         bool isNew = false)
    {
        auto* page = dynamic_cast<CupTrophyScene*>(Menus()->Push(SCENE_CUP_TROPHY, SCREEN_FORWARD, false));
        page->CreateTrophyScene(trophy, buttons, isNew);
        Process();
        Settle();
        return page;
    }
    // `count` results in the tonic cup's record, result i on day i + 1.
    void Results(int count)
    {
        Spoil& spoil = Info()->mUserInfo.mSpoils[TROPHY_TONIC_CUP];
        // The count is narrowed to eight bits: 200 is stored as it is, but 256 would become 0.
        spoil.mNumRecords = static_cast<u8>(count);
        // All the slots are filled whatever the count says, so a count larger than the array
        // changes only the number and writes nothing outside it. Months count from 0 and places
        // from 0, so result 6 reads "01/07/2026" and "1st".
        for (u32 i = 0; i < Spoil::kNumRecords; ++i) {
            spoil.mCupHistory[i].mDate.mday = static_cast<s32>(i) + 1;
            spoil.mCupHistory[i].mDate.mon = 0;
            spoil.mCupHistory[i].mDate.year = 2026;
            spoil.mCupHistory[i].mTeam = TEAM_ZIBBO;
            spoil.mCupHistory[i].mPlace = 0;
        }
    }
    static TLTextInstance* Row(const CupTrophyScene* page, int i)
    {
        // The first row's name carries no number, so index 0 is "THE HISTORY" and index 2 is "THE
        // HISTORY3". The index has to stay within 0 to 2.
        static const char* const names[] = {"THE HISTORY", "THE HISTORY2", "THE HISTORY3"};
        const auto* history = Element<TLComponentInstance>(page, "HISTORY");
        return FEFinder<TLTextInstance>::Find(history->GetActiveSlide(), names[i]);
    }
    // Each row: "h" highlighted, "n" normal, "-" hidden.
    static std::string Rows(const CupTrophyScene* page)
    {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            const TLTextInstance* row = Row(page, i);
            // Visibility is tested before colour, so a hidden row gives "-" whatever colour it was
            // left with. A visible row in neither of the two colours gives "?", which matches no
            // expected string and so fails the comparison.
            out += !row->m_bVisible ? '-' : IsColour(row, 254, 238, 0) ? 'h' : IsColour(row, 255, 255, 255) ? 'n' : '?';
        }
        return out;
    }
    // The scroll arrows: "more below" and "more above", "-" for hidden, "v"/"^" for shown.
    static std::string Arrows(const CupTrophyScene* page)
    {
        const auto* arrows = Element<TLComponentInstance>(page, "ARROWS2");
        // "none" means the whole component is hidden. That differs from "--", which would be a
        // shown component with both of its arrows hidden.
        if (!arrows->m_bVisible)
            return "none";
        const auto* below = FEFinder<TLImageInstance>::Find(arrows->GetActiveSlide(), "arrow");
        const auto* above = FEFinder<TLImageInstance>::Find(arrows->GetActiveSlide(), "arrow2");
        return std::string(below->m_bVisible ? "v" : "-") + (above->m_bVisible ? "^" : "-");
    }
};

} // namespace

TEST_F(CupTrophySceneTest, TheHistoryScrollsWithItsHighlightOnlyWhenItHoldsMoreThanThreeResults)
{
    zkCapturePrints prints;
    Results(3);
    CupTrophyScene* page = Open(TROPHY_TONIC_CUP);
    EXPECT_EQ("nnn", Rows(page)) << "three results fit: no highlight";
    EXPECT_EQ("none", Arrows(page));
    Frame(kPadDown);
    Frame(kPadUp);
    EXPECT_EQ(0, page->mRow);
    EXPECT_EQ(0, page->mScrollOffset);
    Menus()->Pop();
    Process();

    // The record is refilled only after the first page has gone, and a new page is opened to show
    // the ten results.
    Results(10);
    page = Open(TROPHY_TONIC_CUP);
    EXPECT_EQ("hnn", Rows(page));
    EXPECT_EQ("v-", Arrows(page));
    // mRow is the highlighted row among the three and mOffset is the first result shown, so the
    // selected result is their sum. The highlight moves to the edge row before the list scrolls,
    // in both directions. With ten results the offset stops at 10 - 3 = 7, where row 2 holds
    // result 9, the last. The arrows follow the selected result and not the offset: at row 1,
    // offset 0 the upper arrow is already shown, and at row 1, offset 7 the lower one is back.
    const struct {
        u32 mPad;
        int mRow, mOffset;
        const char* mpRows;
        const char* mpArrows;
    } steps[] = {{kPadDown, 1, 0, "nhn", "v^"}, {kPadDown, 2, 0, "nnh", "v^"}, {kPadDown, 2, 1, "nnh", "v^"},
                 {kPadDown, 2, 2, "nnh", "v^"}, {kPadDown, 2, 3, "nnh", "v^"}, {kPadDown, 2, 4, "nnh", "v^"},
                 {kPadDown, 2, 5, "nnh", "v^"}, {kPadDown, 2, 6, "nnh", "v^"}, {kPadDown, 2, 7, "nnh", "-^"},
                 {kPadDown, 2, 7, "nnh", "-^"}, {kPadUp, 1, 7, "nhn", "v^"},   {kPadUp, 0, 7, "hnn", "v^"},
                 {kPadUp, 0, 6, "hnn", "v^"}};
    for (const auto& s : steps) {
        Frame(s.mPad);
        EXPECT_EQ(s.mRow, page->mRow) << s.mOffset;
        EXPECT_EQ(s.mOffset, page->mScrollOffset);
        EXPECT_EQ(s.mpRows, Rows(page)) << s.mRow << " " << s.mOffset;
        EXPECT_EQ(s.mpArrows, Arrows(page)) << s.mRow << " " << s.mOffset;
    }
    EXPECT_EQ("01/07/2026   Zibbo   1st", Shown(Row(page, 0))) << "the seventh result at offset 6";
    // The steps end at row 0, offset 6, so this press still has somewhere to go and makes its
    // sound once.
    EXPECT_EQ(1, CountSound("sfx_option_scroll_down", [&] { Frame(kPadDown); }));
    const std::string out = prints.Take();
    // The capture began before the first page was opened, so an error from either page fails here.
    EXPECT_EQ(0, zkCapturePrints::Count(out, "Error: ")) << out;
}

TEST_F(CupTrophySceneTest, AnEmptyRecordShowsOnlyTheHighlightedNoHistoryRow)
{
    // No results are written first, so the page meets the record as the fixture leaves it. The one
    // row is highlighted here, although a list of three results has no highlight.
    CupTrophyScene* page = Open(TROPHY_TONIC_CUP);
    EXPECT_EQ("h--", Rows(page));
    EXPECT_EQ("No cup finished yet.", Shown(Row(page, 0)));
    EXPECT_EQ("none", Arrows(page));
}

TEST_F(CupTrophySceneTest, ACountAboveTenShowsTheTenResultsThereAre)
{
    Results(200); // as a damaged save could hold it
    CupTrophyScene* page = Open(TROPHY_TONIC_CUP);
    // Nine presses reach the end: two move the highlight to the bottom row and seven scroll. The
    // other eleven must change nothing, so the offset stays at 7 and does not run on towards 200 -
    // 3 = 197.
    for (int i = 0; i < 20; ++i)
        Frame(kPadDown);
    EXPECT_EQ(7, page->mScrollOffset);
    EXPECT_EQ("-^", Arrows(page));
    // Row 2 at offset 7 is result 9, the last slot of the history, dated day 10.
    EXPECT_EQ("01/10/2026   Zibbo   1st", Shown(Row(page, 2)));
}

TEST_F(CupTrophySceneTest, ARowShowsItsDatePaddedItsCaptainAndItsPlace)
{
    Spoil& spoil = Info()->mUserInfo.mSpoils[TROPHY_AEGIS_CUP];
    spoil.mNumRecords = 2;
    spoil.mNumWins = 12;
    spoil.mNumLosses = 3;
    spoil.mNumCupWins = 1;
    spoil.mCupHistory[0].mDate.mday = 5;
    spoil.mCupHistory[0].mDate.mon = 2; // March
    spoil.mCupHistory[0].mDate.year = 2026;
    spoil.mCupHistory[0].mTeam = TEAM_TANDRO;
    spoil.mCupHistory[0].mPlace = 1;
    // The fourth, fifth and sixth values are the day, month and year. Month 11 counts from 0 and
    // is shown as 12.
    spoil.mCupHistory[1].mDate = {0, 0, 0, 28, 11, 2025, 0, 0, 0, 0};
    spoil.mCupHistory[1].mTeam = TEAM_ZIBBO;
    // A negative place has no ordinal: -2 is shown as "Knocked out", whereas 1 in the record above
    // becomes "2nd".
    spoil.mCupHistory[1].mPlace = -2;
    CupTrophyScene* page = Open(TROPHY_AEGIS_CUP);
    EXPECT_EQ("03/05/2026   Tandro   2nd", Shown(Row(page, 0)));
    EXPECT_EQ("12/28/2025   Zibbo   Knocked out", Shown(Row(page, 1)));
    EXPECT_EQ("Wins: 12   Losses: 3", Shown(Element<TLTextInstance>(page, "FIRST WON TIME")));
    EXPECT_EQ("Cups won: 1", Shown(Element<TLTextInstance>(page, "TOTAL CUPS")));
}

TEST_F(CupTrophySceneTest, RightAndLeftWrapInTheRangeOfTheTrophyShown)
{
    // The regular and the super cups are two separate rings. Left from the super tonic cup goes to
    // the super Vorgath cup, not back into the regular ones. The last case is an ordinary step
    // inside the range, the other three cross an end.
    const struct {
        eTrophyType mFrom;
        u32 mPad;
        eTrophyType mTo;
        const char* mpSound;
    } cases[] = {{TROPHY_VORGATH_CUP, kPadRight, TROPHY_TONIC_CUP, "sfx_option_scroll_right"},
                 {TROPHY_TONIC_CUP, kPadLeft, TROPHY_VORGATH_CUP, "sfx_option_scroll_left"},
                 {TROPHY_SUPER_TONIC_CUP, kPadLeft, TROPHY_SUPER_VORGATH_CUP, "sfx_option_scroll_left"},
                 {TROPHY_SUPER_AEGIS_CUP, kPadRight, TROPHY_SUPER_VORGATH_CUP, "sfx_option_scroll_right"}};
    for (const auto& c : cases) {
        CupTrophyScene* page = Open(c.mFrom);
        // The press runs inside the count, so only a sound made during that frame is counted.
        EXPECT_EQ(1, CountSound(c.mpSound, [&] { Frame(c.mPad); })) << c.mFrom;
        EXPECT_EQ(c.mTo, page->mTrophy) << c.mFrom;
        // Browsing plays the slide "IN2" on the same page, so the page pointer stays good and the
        // stack does not grow.
        EXPECT_STREQ("IN2", page->m_pFEPresentation->m_pActiveSlide->m_szName);
        EXPECT_TRUE(HoldsPicture(page, TROPHY_TEXTURE_FILENAMES[c.mTo])) << c.mFrom;
        Menus()->Pop();
        Process();
    }
}

TEST_F(CupTrophySceneTest, ThePictureIsBlackUnlessTheCupIsHeld)
{
    CupTrophyScene* page = Open(TROPHY_TONIC_CUP);
    EXPECT_TRUE(HoldsPicture(page, "fe/trophies/cups_tonic"));
    // The picture itself is loaded even when the cup is not held. Black is the colour laid over
    // it, not a missing texture.
    EXPECT_TRUE(IsColour(Element<TLImageInstance>(page, "Trophy"), 0, 0, 0));
    Menus()->Pop();
    Process();
    // The setting makes the cup count as held. It is changed between the two pages, and the second
    // page is the one that shows its effect.
    Config::Global().Set("givealltrophies", true);
    page = Open(TROPHY_TONIC_CUP);
    EXPECT_TRUE(IsColour(Element<TLImageInstance>(page, "Trophy"), 255, 255, 255)) << "the library colour";
}

TEST_F(CupTrophySceneTest, AJustWonPageShowsEachUnlockInBitOrderThenTheBraggingRights)
{
    zkCapturePrints prints;
    // The two bits make 8 + 1024 = 1032. The gap between them shows that the bits which are not
    // set bring no popup of their own.
    Info()->mUnlockedTriggers = (1u << 3) | (1u << 10);
    Info()->mDisplayTrophy[0] = true;
    // The page is pushed by hand because Open would settle it, and the A press below has to fall
    // while the slide still plays.
    auto* page = dynamic_cast<CupTrophyScene*>(Menus()->Push(SCENE_CUP_TROPHY, SCREEN_FORWARD, false));
    page->CreateTrophyScene(TROPHY_TONIC_CUP, ButtonComponent::BS_A_ONLY, true);
    Process();
    // Opening the page uses up the pending display flag.
    EXPECT_FALSE(Info()->mDisplayTrophy[0]);
    EXPECT_FALSE(Element<TLComponentInstance>(page, "ARROWS")->m_bVisible);
    Frame(kPadA);
    EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_TROPHY}, Stack()) << "no input while the slide plays";
    Settle();
    Frame(kPadB);
    Frame(kPadRight);
    EXPECT_EQ(TROPHY_TONIC_CUP, page->mTrophy) << "a just-won page neither leaves by B nor changes trophy";
    EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_TROPHY}, Stack());

    const ePopupMenu expected[] = {POPUP_UNLOCKED_SUPER_CUPS, POPUP_UNLOCKED_FLOWER_CUP};
    Frame(kPadA);
    for (ePopupMenu kind : expected) {
        // This must stop the test on failure, because the cast below relies on the popup being the
        // top scene.
        ASSERT_EQ((std::vector<SceneList>{SCENE_CUP_TROPHY, SCENE_POPUP_MENU}), Stack()) << kind;
        auto* popup = static_cast<FEPopupMenu*>(Top());
        EXPECT_EQ(kind, popup->mType);
        // The option is accepted: the popup closes and its callback runs.
        popup->mRunCallBack = true;
        popup->mHighlightedOption = 0;
        // The two fields stand in for the player's choice and are set before the pop, since
        // closing the popup is what leads to the callback. After the first popup the stack holds
        // the second, and after the second it holds the bragging rights.
        Menus()->Pop();
        Process();
    }
    // The bragging rights replace the trophy page and are not stacked on it, so there is no page
    // to return to.
    EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_BRAG}, Stack());
    EXPECT_EQ(0u, Info()->mUnlockedTriggers);
    const std::string out = prints.Take();
    // Only errors that begin with "spoils" count here, so any other report does not fail this
    // test.
    EXPECT_EQ(0, zkCapturePrints::Count(out, "Error: spoils")) << out;
}

TEST_F(CupTrophySceneTest, AJustWonPageWithoutUnlocksGoesStraightToTheBraggingRights)
{
    CupTrophyScene* page = Open(TROPHY_FLOWER_CUP, ButtonComponent::BS_A_ONLY, true);
    ASSERT_NE(nullptr, page);
    // With no unlock waiting, one press both makes the accept sound and changes the scene within
    // the same frame.
    EXPECT_EQ(1, CountSound("sfx_accept", [&] { Frame(kPadA); }));
    EXPECT_EQ(std::vector<SceneList>{SCENE_CUP_BRAG}, Stack());
}

TEST_F(CupTrophySceneTest, APageOfNoCupIsReportedAndShowsTheTonicCup)
{
    zkCapturePrints prints;
    CupTrophyScene* page = Open(TROPHY_VETERAN_CUP);
    EXPECT_EQ(TROPHY_TONIC_CUP, page->mTrophy);
    Frame(kPadLeft);
    // The fallback sets the browsing range too: left from the tonic cup wraps to the Vorgath cup,
    // as on a page opened with a regular cup.
    EXPECT_EQ(TROPHY_VORGATH_CUP, page->mTrophy) << "browsing the regular cups";
    // The fault is reported once, when the page is set up, and not again on browsing.
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: the cup trophy page was given trophy 8"));
}
