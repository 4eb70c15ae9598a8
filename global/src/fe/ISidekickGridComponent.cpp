// The sidekick grid.
#include "global/src/fe/ISidekickGridComponent.h"

#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FEMapMenu.h"

// Gives a two by two icon grid its sidekick meaning: callers pass and receive sidekick ids, the
// map menu works in item numbers, and the lookup tables here convert between them. Building the
// menu, rebinding icons and reading the pad are left to the base class, which gets the cell list
// from here.
const char* const SidekickImageNames[NUM_SIDEKICKS] = {"choose_sidek_puffet", "choose_sidek_hobble",
                                                       "choose_sidek_bolter", "choose_sidek_fessel"};

namespace {

const CellItem SidekickCellItems[ISidekickGridComponent::kNumCells] = {
    {0, "choose_sidek_puffet"}, {1, "choose_sidek_bolter"}, {2, "choose_sidek_fessel"}, {3, "choose_sidek_hobble"}};

// By eSidekickID, and by item.
constexpr s32 kSidekickToItem[NUM_SIDEKICKS] = {0, 3, 1, 2};
constexpr eSidekickID kItemToSidekick[ISidekickGridComponent::kNumCells] = {SK_PUFFET, SK_BOLTERS, SK_FESSEL,
                                                                            SK_HOBBLE};

} // namespace

ISidekickGridComponent::ISidekickGridComponent(TLComponentInstance* parent, bool mirrored)
    : IGridComponent<eSidekickID>(parent, "highlight", mirrored)
{
}

s32 ISidekickGridComponent::SidekickToItem(s32 sidekick)
{
    return sidekick >= 0 && sidekick < NUM_SIDEKICKS ? kSidekickToItem[sidekick] : 0;
}

eSidekickID ISidekickGridComponent::ItemToSidekick(s32 item)
{
    return item >= 0 && item < kNumCells ? kItemToSidekick[item] : SK_PUFFET;
}

void ISidekickGridComponent::BuildMapMenu()
{
    BuildCells(SidekickCellItems, 2, 2);
}

void ISidekickGridComponent::RebuildInstanceTable()
{
    RebindCells(SidekickCellItems, kNumCells);
    mMapMenu->UpdateAllItems();
}

void ISidekickGridComponent::Update(eFEINPUT_PAD pad)
{
    Navigate(pad);
}

void ISidekickGridComponent::MoveHighlightToTarget(eSidekickID sidekick)
{
    mMapMenu->SetSelectedItem(SidekickToItem(sidekick));
}

eSidekickID ISidekickGridComponent::GetSelectedItem() const
{
    return ItemToSidekick(mMapMenu->GetSelectedItem());
}

void ISidekickGridComponent::SetVisibleInstanceTable(bool visible)
{
    // A cell whose table entry is null is skipped, so the remaining icons still change.
    for (s32 k = 0; k < kNumCells; ++k)
        if (mInstanceTable[k] != nullptr)
            mInstanceTable[k]->m_bVisible = visible;
}
