// Options pages' common part and value lists.
#include "global/src/fe/OptionsSubMenu.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>

// Builds and drives the rows and value lists that the options pages share. A page opens its slide,
// adds its rows, then gives each row a SlideMenuList whose items pair a slide hash with a number.
// One row index serves both mMenuItems and mSlideMenuLists, so both must be filled in the same
// order. Update turns pad presses into row moves or value moves, and a value move that succeeds
// goes straight to the derived page's Save. Rows and buttons are looked up on the active slide, so
// the slide has to be chosen first.
SlideMenuList::~SlideMenuList()
{
    for (s32 i = 0; i < mNumItemsAdded; ++i)
        delete mMenuItems[i].mType;
}

void SlideMenuList::AddValue(u32 slideHash, s32 value)
{
    auto* item = new SlideMenuItem;
    item->mSlideMenuHash = slideHash;
    item->mComponentInstance = mComponentInstance;
    item->mUserEnumType = value;
    // An item that AddItem turns down is not in the list, where the destructor would find it, so
    // it is deleted here.
    if (!AddItem(item, {}, Function(SetSlide)))
        delete item;
}

s32 SlideMenuList::GetValue() const
{
    const SlideMenuItem* item = GetCurrentElement();
    return item != nullptr ? item->mUserEnumType : -1;
}

void SlideMenuList::Start(s32 index)
{
    if (mNumItemsAdded <= 0)
        return;
    // The index is set directly instead of through a move, so both callbacks are called by hand:
    // the old item's before the index changes, the new one's after. With 11 values, an index of 12
    // opens on item 0.
    if (mCurrentIndex >= 0 && mCurrentIndex < mNumItemsAdded)
        mMenuItems[mCurrentIndex].mCallbacks[MenuItem<SlideMenuItem>::UNHIGHLIGHT](mMenuItems[mCurrentIndex].mType);
    // An index outside the list (a value the page cannot show) opens on the first value.
    mCurrentIndex = index >= 0 && index < mNumItemsAdded ? index : 0;
    MenuItem<SlideMenuItem>& now = mMenuItems[mCurrentIndex];
    now.mCallbacks[MenuItem<SlideMenuItem>::HIGHLIGHT](now.mType);
}

void SlideMenuList::SetSlide(SlideMenuItem* item)
{
    if (item != nullptr && item->mComponentInstance != nullptr) {
        item->mComponentInstance->SetActiveSlide(item->mSlideMenuHash);
        item->mComponentInstance->Update(0.0f);
    }
}

OptionsSubMenu::OptionsSubMenu(FEPresentation* presentation) : m_pres(presentation) {}

OptionsSubMenu::~OptionsSubMenu()
{
    // The loop variable is a reference to the array's pointer, so the entry itself is cleared
    // after the delete.
    for (SlideMenuList*& list : mSlideMenuLists) {
        delete list;
        list = nullptr;
    }
}

void OptionsSubMenu::ShowSlide(const char* slide)
{
    if (m_pres == nullptr)
        return;
    m_pres->SetActiveSlide(slide);
    m_pres->Update(0.0f);
}

void OptionsSubMenu::OpenPage(const char* slide, ButtonComponent::ButtonState state)
{
    ShowSlide(slide);
    SetButtonState(state);
    // Has to follow SetButtonState, which sets the label to "continue" each time it runs.
    if (state == ButtonComponent::BS_A_AND_B)
        SetAButtonLOC(kAcceptLabel);
}

TLComponentInstance* OptionsSubMenu::FindRow(const char* name) const
{
    TLSlide* slide = m_pres != nullptr ? m_pres->m_pActiveSlide : nullptr;
    TLComponentInstance* row = FEFinder<TLComponentInstance>::Find(slide, "Layer", name);
    if (row == nullptr)
        zkPrintf("Error: options page: no \"%s\" under \"Layer\" of slide \"%s\"\n", name,
                 slide != nullptr ? slide->m_szName : "");
    return row;
}

void OptionsSubMenu::AddRows(const char* const* names, s32 count, const RowFunction& open,
                             const RowFunction& close, void (*quiet)())
{
    // The position in `names` is meant to be the row number everywhere: ChangeValue takes the
    // current index of mMenuItems to pick the value list.
    for (s32 i = 0; i < count; ++i) {
        TLComponentInstance* row = FindRow(names[i]);
        mMenuItems.AddItem(row, {}, open, close);
        if (i == 0) {
            // Comes before open, because the first row is highlighted by the page opening and not
            // by a move of the player.
            quiet();
            open(row);
        } else {
            close(row);
        }
    }
}

void OptionsSubMenu::SetButtonState(ButtonComponent::ButtonState state)
{
    TLSlide* slide = m_pres != nullptr ? m_pres->m_pActiveSlide : nullptr;
    // Looked up again on each call because the component belongs to the slide active now; after a
    // change of slide the old pointer would refer to the previous slide's buttons.
    m_buttons = FEFinder<TLComponentInstance>::Find(slide, "Layer", "buttons");
    ButtonComponent::SetState(m_buttons, state);
    m_currentButtonState = state;
    SetAButtonLOC(kContinueLabel);
}

void OptionsSubMenu::SetAButtonLOC(u32 locId)
{
    // m_buttons is bound by SetButtonState, so a label set before that call has no effect.
    if (m_buttons == nullptr)
        return;
    if (auto* label = FEFinder<TLTextInstance>::Find(m_buttons->GetActiveSlide(), "accept")) {
        label->m_LocStrId = locId;
        label->m_OverloadFlags |= TLT_USE_LOC_STRING;
    }
}

SlideMenuList* OptionsSubMenu::NewList(s32 row, TLComponentInstance* component)
{
    if (row < 0 || row >= kMaxLists)
        return nullptr;
    delete mSlideMenuLists[row];
    // Cleared before the component is checked: the early return below must leave null, which
    // HasValues tests, and not a pointer to the deleted list.
    mSlideMenuLists[row] = nullptr;
    // A row whose value component is missing keeps no list: its setting is left as it is.
    if (component == nullptr)
        return nullptr;
    mSlideMenuLists[row] = new SlideMenuList(component);
    return mSlideMenuLists[row];
}

void OptionsSubMenu::AddSlideValues(SlideMenuList* list, s32 offset)
{
    char name[24];
    // Finds the values by trying the names in turn and stops at the first one that leaves no
    // active slide, so the slides must be numbered without gaps. Three slides with offset 0 give
    // the values 0, 1, 2; with offset 1 they give 1, 2, 3.
    for (s32 i = 0; i < MenuList<SlideMenuItem>::kMaxItems; ++i) {
        std::snprintf(name, sizeof name, "Slide%d", static_cast<int>(i + 1));
        list->mComponentInstance->SetActiveSlide(name);
        const TLSlide* slide = list->mComponentInstance->GetActiveSlide();
        if (slide == nullptr)
            break;
        list->AddValue(slide->m_hashID, i + offset);
    }
}

void OptionsSubMenu::FillSubMenuList(SlideMenuList* list, bool wrap, s32 initial)
{
    AddSlideValues(list, 0);
    // Adding the values switches the component through its slides, so Start must come afterwards
    // to put the chosen one on show.
    list->Start(initial);
    if (wrap)
        list->mFlags = MenuList<SlideMenuItem>::FLAG_WRAP;
}

void OptionsSubMenu::BuildSubMenuList(s32 row, TLComponentInstance* component, bool wrap, s32 initial)
{
    if (SlideMenuList* list = NewList(row, component))
        FillSubMenuList(list, wrap, initial);
}

s32 OptionsSubMenu::GetValue(s32 row) const
{
    return HasValues(row) ? mSlideMenuLists[row]->GetValue() : -1;
}

void OptionsSubMenu::GoBack()
{
    // The slide comes first, since SetButtonState searches the active slide for the buttons. The A
    // label ends as "continue" although both buttons show, because OpenPage is not used here.
    ShowSlide("Slide1");
    SetButtonState(ButtonComponent::BS_A_AND_B);
}

void OptionsSubMenu::PlayChangeSound(s32, s32 direction)
{
    FEAudio::PlayAnimAudioEvent(direction < 0 ? "sfx_option_scroll_left" : "sfx_option_scroll_right", false);
}

void OptionsSubMenu::ChangeValue(s32 direction)
{
    const s32 row = mMenuItems.mCurrentIndex;
    if (!HasValues(row))
        return;
    SlideMenuList* list = mSlideMenuLists[row];
    const MenuResult moved = direction < 0 ? list->MovePrevious() : list->MoveNext();
    // Only a real move plays the change sound and saves. Any other result, such as a step past the
    // end of a list that does not wrap, leaves the record alone and plays the deny sound.
    if (moved == RES_OK) {
        PlayChangeSound(row, direction);
        Save();
    } else {
        FEAudio::PlayAnimAudioEvent("sfx_deny", false);
    }
}

void OptionsSubMenu::Update(f32)
{
    if (g_pFEInput == nullptr)
        return;
    if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_UP, true))
        mMenuItems.MovePrevious();
    else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_DOWN, true))
        mMenuItems.MoveNext();
    else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_LEFT, true))
        ChangeValue(-1);
    else if (g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_RIGHT, true))
        ChangeValue(+1);
}
