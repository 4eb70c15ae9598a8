// The captain grid.
#include "global/src/fe/ICaptainGridComponent.h"

#include "global/src/db/GameInfoManager.h"
#include "global/src/db/GameSettings.h"
#include "global/src/fe/FEMapMenu.h"

namespace {

// Translates between teams, map-menu items and grid cells for the captain icons, and keeps the
// super team's cell locked. Selection, validity and highlight moves go to mMapMenu by item number,
// so a team passes through kTeamToItem on the way in and through kItemToTeam on the way out. The
// cell tables decide only which icon sits where and which items exist in the current build.
constexpr s32 kSuperTeamItem = 8;

// The position in the table is the cell and the first number is the item: the fifth entry puts
// item 8 in the middle.
const CellItem NormalCaptainCellItems[9] = {
    {0, "choose_capt_zibbo"},  {4, "choose_capt_vessa"},   {1, "choose_capt_brumm"},
    {5, "choose_capt_tandro"}, {8, "choose_capt_super"},   {3, "choose_capt_quella"},
    {2, "choose_capt_gorrik"}, {6, "choose_capt_skelvin"}, {7, "choose_capt_jorvel"}};

// The trade-show build's four captains: Zibbo, Brumm, Gorrik and Quella.
const CellItem KioskCaptainCellItems[4] = {
    {0, "choose_capt_zibbo"}, {1, "choose_capt_brumm"}, {2, "choose_capt_gorrik"}, {3, "choose_capt_quella"}};

// By eTeamID, and by item.
constexpr s32 kTeamToItem[NUM_TEAMS] = {4, 1, 5, 0, 3, 6, 2, 7, 8};
// This table must remain the inverse of kTeamToItem; otherwise a highlight moved to one team would
// read back as another.
constexpr eTeamID kItemToTeam[9] = {TEAM_ZIBBO,  TEAM_BRUMM,   TEAM_GORRIK, TEAM_QUELLA, TEAM_VESSA,
                                    TEAM_TANDRO, TEAM_SKELVIN, TEAM_JORVEL, TEAM_MYSTERY};

} // namespace

ICaptainGridComponent::ICaptainGridComponent(TLComponentInstance* parent, bool mirrored)
    : IGridComponent<eTeamID>(parent, "highlight", mirrored), NUM_CAPTAIN_CELL_ITEMS(g_kiosk_Build ? 4 : 9)
{
    const CellItem* table = g_kiosk_Build ? KioskCaptainCellItems : NormalCaptainCellItems;
    for (s32 k = 0; k < NUM_CAPTAIN_CELL_ITEMS; ++k)
        CaptainCellItems[k] = table[k];
}

s32 ICaptainGridComponent::TeamToItem(s32 team)
{
    return team >= 0 && team < NUM_TEAMS ? kTeamToItem[team] : 0;
}

eTeamID ICaptainGridComponent::ItemToTeam(s32 item)
{
    return item >= 0 && item < 9 ? kItemToTeam[item] : TEAM_INVALID;
}

void ICaptainGridComponent::BuildMapMenu()
{
    const s32 side = g_kiosk_Build ? 2 : 3;
    BuildCells(CaptainCellItems, side, side);
}

void ICaptainGridComponent::RebuildInstanceTable()
{
    RebindCells(CaptainCellItems, NUM_CAPTAIN_CELL_ITEMS);
    UpdateSuperTeamIconState();
    mMapMenu->UpdateAllItems();
}

void ICaptainGridComponent::Update(eFEINPUT_PAD pad)
{
    UpdateSuperTeamIconState();
    Navigate(pad);
}

void ICaptainGridComponent::MoveHighlightToTarget(eTeamID team)
{
    mMapMenu->SetSelectedItem(TeamToItem(team));
}

eTeamID ICaptainGridComponent::GetSelectedItem() const
{
    // The item must belong to a cell in use: in the trade-show build items 4 to 8 have none and
    // give TEAM_INVALID.
    const s32 item = mMapMenu->GetSelectedItem();
    for (s32 k = 0; k < NUM_CAPTAIN_CELL_ITEMS; ++k)
        if (CaptainCellItems[k].mIconType == item)
            return ItemToTeam(item);
    return TEAM_INVALID;
}

bool ICaptainGridComponent::IsValid(eTeamID team) const
{
    return mMapMenu->IsItemActive(TeamToItem(team));
}

void ICaptainGridComponent::SetValid(eTeamID team, bool valid)
{
    mMapMenu->SetItemActive(TeamToItem(team), valid);
}

void ICaptainGridComponent::SetAllItemsActive()
{
    mMapMenu->SetAllItemsActive();
}

void ICaptainGridComponent::UpdateSuperTeamIconState()
{
    if (g_kiosk_Build)
        return;
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    const bool open = info != nullptr && info->IsSuperTeamUnlocked();
    // This can only switch the cell off. An open super team that the other side has taken
    // therefore stays inactive until SetAllItemsActive or SetValid brings it back.
    if (!open || !mMapMenu->IsItemActive(kSuperTeamItem))
        mMapMenu->SetItemActive(kSuperTeamItem, false);
}
