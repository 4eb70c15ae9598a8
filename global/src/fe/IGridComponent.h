// The pickers of the captain-choice screens: a grid of icons inside one layout component, driven by a map menu
// whose items are the icons with their four neighbours (wrapping within a row and within a column), read from
// one controller's d-pad, and translated between the menu's item numbers and the game's ids. A grid on the right
// half of a screen is mirrored: left and right input swap.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/FEInput.h"

class FEMapMenu;
struct TLComponentInstance;
struct TLInstance;
struct TLSlide;

// One cell of a grid: the map-menu item number and the name of its icon instance.
struct CellItem {
    s32 mIconType;
    const char* mIconName;
};

// Whether a component's slide has played to its end; true without a slide.
bool IsSlidePlayedOut(const TLSlide* slide);

template <typename T>
class IGridComponent {
public:
    static constexpr s32 kMaxCells = 9;

    // Finds the highlight by name in the parent's active slide and creates the map menu over it (sounds on).
    IGridComponent(TLComponentInstance* parent, const char* highliteName, bool mirrored);
    virtual ~IGridComponent();
    IGridComponent(const IGridComponent&) = delete;
    IGridComponent& operator=(const IGridComponent&) = delete;

    virtual void BuildMapMenu() = 0;
    virtual void RebuildInstanceTable() = 0;
    virtual void Update(eFEINPUT_PAD pad) = 0;
    virtual void MoveHighlightToTarget(T target) = 0;
    virtual T GetSelectedItem() const = 0;

    // Finds the highlight anew in the parent's active slide and moves it onto the selected item.
    void RebindHighliteComponent(const char* name);

    TLInstance* mInstanceTable[kMaxCells] = {}; // by item number
    FEMapMenu* mMapMenu = nullptr;              // owned
    bool mHighliteVisibilityAtAnimEnd = false;
    TLComponentInstance* mParentComponent;
    TLComponentInstance* mHighliteComponent = nullptr;
    bool mIsMirrored;
    bool mHasChangedSinceLastUpdate = false;

protected:
    // The instance table from the parent's active slide, then one item per cell in cell order with its
    // neighbours, all active, cell 0's item selected. `cells` lists `rows` x `columns` cells row by row.
    void BuildCells(const CellItem* cells, s32 rows, s32 columns);
    // The icons looked up again in the parent's active slide and handed to the map menu.
    void RebindCells(const CellItem* cells, s32 count);
    // One move of the pad's d-pad (mirrored: left and right swap), the changed flag, the highlight shown once
    // the parent's slide has played out, and the map menu's update.
    void Navigate(eFEINPUT_PAD pad);
};
