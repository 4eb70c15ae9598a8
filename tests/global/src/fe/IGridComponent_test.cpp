// The captain and sidekick grids on the default disc's captain-choice layout: the neighbour map of the 3 x 3 and
// 2 x 2 squares (wrapping within rows and columns), mirrored input, the super-team lock after every update, the
// mappings between items and ids both ways, the highlight shown once the parent's slide has played, and the
// trade-show build's four captains.
#include "global/src/fe/ICaptainGridComponent.h"
#include "global/src/fe/ISidekickGridComponent.h"

#include "global/src/db/GameSettings.h"
#include "global/src/fe/FEMapMenu.h"
#include "tests/global/src/fe/ChooserFixtures.h"

namespace {

using namespace chooser;

// These tests build captain and sidekick grids on named components of a compiled layout and check
// them through their map menus. A grid takes its parent component, and BuildMapMenu then creates
// the menu that holds the items, their neighbours and the selection. A direction passes from the
// pads through Update to a new selected item, which GetSelectedItem reports as a team or sidekick
// id rather than an item number. The parents belong to mDecoded, so the grids must not outlive it.
class IGridComponentTest : public ChooserTest {
protected:
    void SetUp() override
    {
        ChooserTest::SetUp();
        mDecoded = DecodeFile(CompileLayout(DiscLayout(g_kiosk_Build ? "choose_captains_kiosk_v3" : "choose_captains_v3")));
        ASSERT_NE(nullptr, mDecoded.mPackage) << mDecoded.mWhy;
    }
    TLComponentInstance* Parent(const char* name)
    {
        return FEFinder<TLComponentInstance>::Find(mDecoded.mPackage->GetPresentation()->m_pActiveSlide, "Layer",
                                                   name);
    }
    // The neighbours (left, right, up, down) of an item.
    static std::vector<s32> Neighbours(const FEMapMenu& menu, s32 item)
    {
        // The search goes by ItemID because an item's number is not its place in the grid: item 4,
        // for instance, sits in the second cell.
        for (s32 i = 0; i < menu.m_numItems; ++i)
            if (menu.m_items[i].ItemID == item)
                return {menu.m_items[i].Left, menu.m_items[i].Right, menu.m_items[i].Up, menu.m_items[i].Down};
        // An empty list never equals four expected neighbours, so an item that is absent fails the
        // comparison.
        return {};
    }
    // One frame of a d-pad move on pad 1, then the grid updated with nothing pressed.
    template <typename Grid>
    void Move(Grid& grid, u32 direction)
    {
        Input({{0, direction}});
        // This is the only update of a move, so on return mHasChangedSinceLastUpdate still
        // describes it; Release merely clears the pads.
        grid.Update(FE_PAD1_ID);
        Release();
    }

    Decoded mDecoded;
};

// Raises the flag for one scope and lowers it in the destructor, so a test that returns early on a
// failed assertion does not leave it set. The destructor writes false, not the value it found.
class ScopedKiosk {
public:
    ScopedKiosk() { g_kiosk_Build = true; }
    ~ScopedKiosk() { g_kiosk_Build = false; }
};

} // namespace

TEST_F(IGridComponentTest, NeighboursWrapWithinTheRowAndTheColumn)
{
    ICaptainGridComponent captains(Parent("CAPTAIN_CHOOSER_LEFT"), false);
    // The case table below copies mMapMenu, so both menus have to be built before it.
    captains.BuildMapMenu();
    ISidekickGridComponent sidekicks(Parent("CHOOSE_SIDEKICKS_LEFT"), false);
    sidekicks.BuildMapMenu();
    // Items by cell: 0 4 1 / 5 8 3 / 2 6 7.
    const struct {
        const char* mpWhat;
        const FEMapMenu* mpMenu;
        s32 mItem;
        // The order is left, right, up, down. Item 0 is at the top left: left wraps to 1 at the
        // row's end, right is 4, up wraps to 2 in the bottom row and down is 5. In the 2 x 2 grid,
        // left and right meet in the same item.
        std::vector<s32> mNeighbours;
    } cases[] = {
        {"top left: left to the row's end, up to the bottom row", captains.mMapMenu, 0, {1, 4, 2, 5}},
        {"top right: right to the row's start", captains.mMapMenu, 1, {4, 0, 7, 3}},
        {"middle", captains.mMapMenu, 8, {5, 3, 4, 6}},
        {"bottom right: down to the top row", captains.mMapMenu, 7, {6, 2, 3, 1}},
        {"sidekicks top left", sidekicks.mMapMenu, 0, {1, 1, 2, 2}},
        {"sidekicks bottom right", sidekicks.mMapMenu, 3, {2, 2, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mNeighbours, Neighbours(*c.mpMenu, c.mItem)) << c.mpWhat;
    EXPECT_EQ(9, captains.mMapMenu->m_numItems);
    EXPECT_EQ(TEAM_ZIBBO, captains.GetSelectedItem()) << "cell 0 selected";
    for (s32 item = 0; item < 9; ++item)
        EXPECT_NE(nullptr, captains.mInstanceTable[item]) << item;
}

TEST_F(IGridComponentTest, DPadMovesAndMirroredGridsSwapLeftAndRight)
{
    // The trophy opens the super team, so the centre cell is not locked while the moves are
    // checked.
    GiveTrophy(TROPHY_VORGATH_CUP);
    ICaptainGridComponent left(Parent("CAPTAIN_CHOOSER_LEFT"), false);
    left.BuildMapMenu();
    ICaptainGridComponent right(Parent("CAPTAIN_CHOOSER_RIGHT"), true);
    right.BuildMapMenu();
    const struct {
        const char* mpWhat;
        ICaptainGridComponent* mpGrid;
        eTeamID mFrom;
        u32 mDirection;
        // The targets follow from the cells. TEAM_ZIBBO is item 0 and TEAM_VESSA item 4 to its
        // right, so a mirrored grid answers left with TEAM_VESSA, and right wraps to TEAM_BRUMM,
        // item 1.
        eTeamID mTo;
    } cases[] = {
        {"right from the last column wraps", &left, TEAM_BRUMM, kRight, TEAM_ZIBBO},
        {"left from the first column wraps", &left, TEAM_ZIBBO, kLeft, TEAM_BRUMM},
        {"up from the top row wraps", &left, TEAM_VESSA, kUp, TEAM_SKELVIN},
        {"down from the bottom row wraps", &left, TEAM_SKELVIN, kDown, TEAM_VESSA},
        {"mirrored: left moves right", &right, TEAM_ZIBBO, kLeft, TEAM_VESSA},
        {"mirrored: right moves left", &right, TEAM_ZIBBO, kRight, TEAM_BRUMM},
    };
    for (const auto& c : cases) {
        c.mpGrid->MoveHighlightToTarget(c.mFrom);
        Move(*c.mpGrid, c.mDirection);
        EXPECT_EQ(c.mTo, c.mpGrid->GetSelectedItem()) << c.mpWhat;
        EXPECT_TRUE(c.mpGrid->mHasChangedSinceLastUpdate) << c.mpWhat;
        // An update with nothing pressed has to clear the flag, otherwise one move would be
        // reported again on later frames.
        c.mpGrid->Update(FE_PAD1_ID);
        EXPECT_FALSE(c.mpGrid->mHasChangedSinceLastUpdate) << c.mpWhat << ": no move, no change";
    }
    // The last case on this grid left it on TEAM_VESSA, so this is a plain step to TEAM_BRUMM
    // without a wrap.
    EXPECT_EQ(1, Heard("sfx_option_scroll_right", [&] { Move(left, kRight); }));
}

TEST_F(IGridComponentTest, TheSuperTeamStaysLockedUntilItIsOpen)
{
    ICaptainGridComponent grid(Parent("CAPTAIN_CHOOSER_LEFT"), false);
    grid.BuildMapMenu();
    grid.Update(FE_PAD1_ID);
    EXPECT_FALSE(grid.IsValid(TEAM_MYSTERY));
    // This activates the locked team too, and it stays active until the next update or rebuild
    // puts the lock back.
    grid.SetAllItemsActive();
    EXPECT_TRUE(grid.IsValid(TEAM_MYSTERY));
    grid.Update(FE_PAD1_ID);
    EXPECT_FALSE(grid.IsValid(TEAM_MYSTERY)) << "locked again by the update";
    grid.SetAllItemsActive();
    // No update runs here, which shows that the rebuild applies the lock by itself.
    grid.RebuildInstanceTable();
    EXPECT_FALSE(grid.IsValid(TEAM_MYSTERY)) << "and by a rebuild";
    EXPECT_TRUE(grid.IsValid(TEAM_ZIBBO));

    GiveTrophy(TROPHY_VORGATH_CUP);
    grid.SetAllItemsActive();
    grid.Update(FE_PAD1_ID);
    EXPECT_TRUE(grid.IsValid(TEAM_MYSTERY)) << "open: stays active";
    // The update only ever takes the super team away. Once the team is open the update leaves its
    // state alone, so an item made inactive on purpose is not switched on again.
    grid.SetValid(TEAM_MYSTERY, false);
    grid.Update(FE_PAD1_ID);
    EXPECT_FALSE(grid.IsValid(TEAM_MYSTERY)) << "open but made inactive: stays inactive";
}

TEST_F(IGridComponentTest, TargetsAndSelectionsRoundTripEveryId)
{
    ICaptainGridComponent captains(Parent("CAPTAIN_CHOOSER_LEFT"), false);
    captains.BuildMapMenu();
    for (int team = 0; team < NUM_TEAMS; ++team) {
        captains.MoveHighlightToTarget(static_cast<eTeamID>(team));
        // The grid's GetSelectedItem returns a team id; the one on mMapMenu, used below, returns
        // the item number.
        EXPECT_EQ(team, captains.GetSelectedItem()) << team;
    }
    captains.MoveHighlightToTarget(TEAM_INVALID);
    EXPECT_EQ(0, captains.mMapMenu->GetSelectedItem()) << "unknown team: item 0";
    EXPECT_EQ(TEAM_ZIBBO, captains.GetSelectedItem());

    ISidekickGridComponent sidekicks(Parent("CHOOSE_SIDEKICKS_LEFT"), false);
    sidekicks.BuildMapMenu();
    for (int sk = 0; sk < NUM_SIDEKICKS; ++sk) {
        sidekicks.MoveHighlightToTarget(static_cast<eSidekickID>(sk));
        EXPECT_EQ(sk, sidekicks.GetSelectedItem()) << sk;
    }
    // SK_MYSTERY has no item of its own and falls back to the first sidekick, as item 9 does. The
    // captain mapping differs: an item out of range becomes TEAM_INVALID.
    sidekicks.MoveHighlightToTarget(SK_MYSTERY);
    EXPECT_EQ(SK_PUFFET, sidekicks.GetSelectedItem());
    EXPECT_EQ(SK_PUFFET, ISidekickGridComponent::ItemToSidekick(9));
    EXPECT_EQ(TEAM_INVALID, ICaptainGridComponent::ItemToTeam(9));
}

TEST_F(IGridComponentTest, TheHighlightShowsOnceTheParentsSlideHasPlayed)
{
    TLComponentInstance* parent = Parent("CHOOSE_SIDEKICKS_LEFT");
    ISidekickGridComponent grid(parent, false);
    grid.BuildMapMenu();
    parent->SetActiveSlide("IN");
    grid.RebindHighliteComponent("HIGHLIGHT");
    ASSERT_NE(nullptr, grid.mHighliteComponent);
    // The highlight starts hidden with a request pending, which is the state that Update resolves
    // once the slide has ended.
    grid.mHighliteComponent->m_bVisible = false;
    grid.mHighliteVisibilityAtAnimEnd = true;
    grid.Update(FE_PAD1_ID);
    EXPECT_FALSE(grid.mHighliteComponent->m_bVisible) << "\"IN\" still playing";
    // The parent is advanced by hand, far enough to finish "IN"; the grid notices at its next
    // update.
    parent->Update(0.5f);
    grid.Update(FE_PAD1_ID);
    EXPECT_TRUE(grid.mHighliteComponent->m_bVisible);
    // The request is cleared once served, so later updates do not force the highlight visible
    // again.
    EXPECT_FALSE(grid.mHighliteVisibilityAtAnimEnd);
    // The highlight stands on the selected icon.
    grid.MoveHighlightToTarget(SK_HOBBLE);
    EXPECT_EQ(grid.mInstanceTable[3]->GetPosition()->x, grid.mHighliteComponent->GetPosition()->x);
}

TEST_F(IGridComponentTest, TheTradeShowGridHasFourCaptainsAndNoSuperTeam)
{
    // SetUp chose the layout before this object existed, so the flag acts on the grid built below
    // and not on which layout is loaded.
    ScopedKiosk kiosk;
    ICaptainGridComponent grid(Parent("CAPTAIN_CHOOSER_LEFT"), false);
    grid.BuildMapMenu();
    EXPECT_EQ(4, grid.NUM_CAPTAIN_CELL_ITEMS);
    EXPECT_EQ(4, grid.mMapMenu->m_numItems);
    EXPECT_EQ((std::vector<s32>{1, 1, 2, 2}), Neighbours(*grid.mMapMenu, 0));
    for (eTeamID team : {TEAM_ZIBBO, TEAM_BRUMM, TEAM_GORRIK, TEAM_QUELLA}) {
        grid.MoveHighlightToTarget(team);
        EXPECT_EQ(team, grid.GetSelectedItem()) << team;
    }
    // TEAM_QUELLA is still selected from the end of the loop. A known team without a cell leaves
    // the selection alone, while TEAM_INVALID in the full grid sends it to item 0.
    grid.MoveHighlightToTarget(TEAM_MYSTERY);
    EXPECT_EQ(TEAM_QUELLA, grid.GetSelectedItem()) << "no cell holds item 8: the selection stays";
    // The update that locks the super team must not touch these four items.
    grid.Update(FE_PAD1_ID);
    for (s32 item = 0; item < 4; ++item)
        EXPECT_TRUE(grid.mMapMenu->IsItemActive(item)) << item;
}
