// The grids' shared map-menu handling.
#include "global/src/fe/IGridComponent.h"

#include "engine/global/src/fe/FEFinder.h"
#include "global/src/db/GameIDs.h"
#include "global/src/fe/FEMapMenu.h"
#include "global/src/pad/PadActions.h"

// Ties a grid of icons to a map menu that moves a highlight over it, and keeps both usable when
// the parent component changes slide. The constructor creates the menu, BuildCells fills it with
// icons and their neighbours, and Navigate turns pad input into moves and records whether the
// selection changed. After a slide change, RebindCells and RebindHighliteComponent look the
// instances up again by name in the new active slide. A missing slide counts as played out, so a
// highlight waiting for the animation's end is not held back.
bool IsSlidePlayedOut(const TLSlide* slide)
{
    return slide == nullptr || slide->m_fCurrentTime >= slide->m_fStartTime + slide->m_fDuration;
}

namespace {

TLSlide* ActiveSlide(TLComponentInstance* component)
{
    return component != nullptr ? component->GetActiveSlide() : nullptr;
}

} // namespace

template <typename T>
IGridComponent<T>::IGridComponent(TLComponentInstance* parent, const char* highliteName, bool mirrored)
    : mParentComponent(parent), mIsMirrored(mirrored)
{
    mHighliteComponent = FEFinder<TLComponentInstance>::Find(ActiveSlide(parent), highliteName);
    mMapMenu = new FEMapMenu(mHighliteComponent, true);
}

template <typename T>
IGridComponent<T>::~IGridComponent()
{
    // The menu is created in the constructor and owned by the grid.
    delete mMapMenu;
}

template <typename T>
void IGridComponent<T>::RebindHighliteComponent(const char* name)
{
    mHighliteComponent = FEFinder<TLComponentInstance>::Find(ActiveSlide(mParentComponent), name);
    // The menu holds its own pointer to the highlight, so both copies must change together.
    mMapMenu->m_highlighter = mHighliteComponent;
    mMapMenu->UpdateHighlighter();
}

template <typename T>
void IGridComponent<T>::BuildCells(const CellItem* cells, s32 rows, s32 columns)
{
    const s32 n = rows * columns;
    TLSlide* slide = ActiveSlide(mParentComponent);
    for (s32 k = 0; k < n; ++k)
        mInstanceTable[cells[k].mIconType] = FEFinder<TLInstance>::Find(slide, cells[k].mIconName);
    *mMapMenu = FEMapMenu(mHighliteComponent, true);
    // Neighbours wrap within the row and within the column. In a grid of 3 rows and 4 columns,
    // cell 3 has 2 on its left, 0 on its right, 11 above and 7 below.
    for (s32 k = 0; k < n; ++k) {
        const s32 column = k % columns;
        const s32 left = column == 0 ? k + columns - 1 : k - 1;
        const s32 right = column == columns - 1 ? k - columns + 1 : k + 1;
        // Adding n keeps the top row from giving a negative remainder: for cell 0 above, -4
        // becomes 8.
        const s32 up = (k - columns + n) % n;
        const s32 down = (k + columns) % n;
        mMapMenu->AddItem(cells[k].mIconType, mInstanceTable[cells[k].mIconType], cells[left].mIconType,
                          cells[right].mIconType, cells[up].mIconType, cells[down].mIconType, true);
    }
    // Selects the first cell, so the grid must have at least one.
    mMapMenu->SetSelectedItem(cells[0].mIconType);
}

template <typename T>
void IGridComponent<T>::RebindCells(const CellItem* cells, s32 count)
{
    TLSlide* slide = ActiveSlide(mParentComponent);
    for (s32 k = 0; k < count; ++k) {
        TLInstance* icon = FEFinder<TLInstance>::Find(slide, cells[k].mIconName);
        mInstanceTable[cells[k].mIconType] = icon;
        // Swaps the icon without adding the item again, so the neighbours need not be passed.
        mMapMenu->ChangeItem(cells[k].mIconType, icon);
    }
}

template <typename T>
void IGridComponent<T>::Navigate(eFEINPUT_PAD pad)
{
    const s32 before = mMapMenu->GetSelectedItem();
    // Cleared on entry, so the flag describes this call alone.
    mHasChangedSinceLastUpdate = false;
    if (g_pFEInput != nullptr) {
        if (g_pFEInput->IsAutoPressed(pad, PAD_DPAD_LEFT, true)) {
            // In a mirrored grid left and right trade places; up and down are unaffected.
            if (mIsMirrored)
                mMapMenu->MoveRight(true);
            else
                mMapMenu->MoveLeft(true);
        } else if (g_pFEInput->IsAutoPressed(pad, PAD_DPAD_RIGHT, true)) {
            if (mIsMirrored)
                mMapMenu->MoveLeft(true);
            else
                mMapMenu->MoveRight(true);
        } else if (g_pFEInput->IsAutoPressed(pad, PAD_DPAD_UP, true)) {
            mMapMenu->MoveUp(true);
        } else if (g_pFEInput->IsAutoPressed(pad, PAD_DPAD_DOWN, true)) {
            mMapMenu->MoveDown(true);
        }
    }
    if (mMapMenu->GetSelectedItem() != before)
        mHasChangedSinceLastUpdate = true;
    // A one-time request: the highlight is shown once the parent's slide has ended, and the flag
    // is then dropped.
    if (mHighliteVisibilityAtAnimEnd && IsSlidePlayedOut(ActiveSlide(mParentComponent))) {
        mHighliteVisibilityAtAnimEnd = false;
        if (mHighliteComponent != nullptr)
            mHighliteComponent->m_bVisible = true;
    }
    mMapMenu->Update(0.0f);
}

template class IGridComponent<eTeamID>;
template class IGridComponent<eSidekickID>;
