// The captain grid: nine captain icons in a 3 x 3 square with the super team in the middle (four in a 2 x 2
// square in the trade-show build, without the super team). The super team's cell stays inactive until the super
// team is open.
#pragma once

#include "global/src/db/GameIDs.h"
#include "global/src/fe/IGridComponent.h"

class ICaptainGridComponent : public IGridComponent<eTeamID> {
public:
    ICaptainGridComponent(TLComponentInstance* parent, bool mirrored);

    void BuildMapMenu() override;
    // The icons of the parent's current slide, the super-team lock, every item recoloured.
    void RebuildInstanceTable() override;
    // The super-team lock, then one d-pad move.
    void Update(eFEINPUT_PAD pad) override;
    void MoveHighlightToTarget(eTeamID team) override;
    // TEAM_INVALID when no cell holds the selected item.
    eTeamID GetSelectedItem() const override;

    bool IsValid(eTeamID team) const;
    void SetValid(eTeamID team, bool valid);
    void SetAllItemsActive();
    // Outside the trade-show build the super team's item stays active only while the super team is open.
    void UpdateSuperTeamIconState();

    // The map-menu item of a team (unknown: item 0) and the team of an item (unknown: TEAM_INVALID).
    static s32 TeamToItem(s32 team);
    static eTeamID ItemToTeam(s32 item);

    CellItem CaptainCellItems[kMaxCells];
    s32 NUM_CAPTAIN_CELL_ITEMS;
};
