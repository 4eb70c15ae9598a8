// The sidekick grid: the four sidekick icons in a 2 x 2 square.
#pragma once

#include "global/src/db/GameIDs.h"
#include "global/src/fe/IGridComponent.h"

// The sidekicks' icon names by eSidekickID.
extern const char* const SidekickImageNames[NUM_SIDEKICKS];

class ISidekickGridComponent : public IGridComponent<eSidekickID> {
public:
    static constexpr s32 kNumCells = 4;

    ISidekickGridComponent(TLComponentInstance* parent, bool mirrored);

    void BuildMapMenu() override;
    void RebuildInstanceTable() override;
    void Update(eFEINPUT_PAD pad) override;
    void MoveHighlightToTarget(eSidekickID sidekick) override;
    eSidekickID GetSelectedItem() const override;
    // Shows or hides the four icons.
    void SetVisibleInstanceTable(bool visible);

    // The map-menu item of a sidekick (unknown: item 0) and the sidekick of an item (unknown: SK_PUFFET).
    static s32 SidekickToItem(s32 sidekick);
    static eSidekickID ItemToSidekick(s32 item);
};
