// Visual options page.
#include "global/src/fe/OptionsVisualMenuV2.h"

#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/ai/GameStates.h"

namespace {

// Maps three visual settings to selector rows and back. The constructor turns the record into
// starting slide indices, then keeps a copy and a checksum of what it read; later value changes
// reach the record through Save, which reverses the mapping. Each Update also matches the zoom row
// to the camera row. The row order camera, zoom, aspect is shared by the name tables, the starting
// values and the indices in Save.
const char* const MENU_ITEMS[OptionsVisualMenuV2::kNumRows] = {"MENU ITEM3", "MENU ITEM6", "MENU ITEM4"};

void Show(TLInstance* instance)
{
    if (instance != nullptr)
        instance->m_bVisible = true;
}

} // namespace

bool OptionsPageInGame()
{
    const zkTaskManager* tasks = zkTaskManager::m_pInstance;
    return tasks != nullptr && (tasks->m_CurrState & GAMESTATE_INGAME_MENU) != 0;
}

OptionsVisualMenuV2::OptionsVisualMenuV2(FEPresentation* presentation, ButtonComponent::ButtonState state,
                                         VisualSettings* settings)
    : OptionsSubMenu(presentation), mSettings(settings)
{
    OpenPage(OptionsPageInGame() ? "Slide2" : "Slide6", state);
    AddRows(MENU_ITEMS, kNumRows, RowFunction(SingleHighlite::OpenItem), RowFunction(SingleHighlite::CloseItem),
            SingleHighlite::TempDisableSound);
    // Skipping disabled rows is what lets up and down jump over the zoom row once ShowZoomRow has
    // disabled it.
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP | MenuList<TLComponentInstance>::FLAG_SKIP_DISABLED;
    // Without a record the page shows the default settings, and Save and Revert then do nothing.
    const VisualSettings current = mSettings != nullptr ? *mSettings : VisualSettings();
    const char* const values[kNumRows] = {"CAMERA", "ZOOM", "ASPECT"};
    // The zoom index is the integer part of ten times the level; the small allowance keeps a level saved as
    // i / 10 on index i whatever the float rounding.
    const s32 initial[kNumRows] = {current.mIsAutoZoomCamera ? 0 : 1,
                                   static_cast<s32>(current.mCameraZoomLevel * 10.0f + 1e-3f),
                                   current.mIsWidescreen ? 1 : 0};
    for (s32 row = 0; row < kNumRows; ++row) {
        TLComponentInstance* value = FindRow(values[row]);
        // The zoom row does not wrap, so a step beyond its lowest or highest level is refused; the
        // two-way rows go round.
        BuildSubMenuList(row, value, row != kZoomRow, initial[row]);
        // All rows start visible; with auto-zoom on, the first Update hides the zoom row again.
        Show(value);
        Show(mMenuItems.mMenuItems[row].mType);
        if (row == kZoomRow)
            mZoomValue = value;
    }
    mBackupSettings = current;
    mSettingsCRC = RecordChecksum(mBackupSettings);
}

void OptionsVisualMenuV2::ShowZoomRow(bool shown)
{
    if (TLComponentInstance* row = mMenuItems.mMenuItems[kZoomRow].mType)
        row->m_bVisible = shown;
    // Hiding alone would leave the row selectable, so the disabled flag always changes together
    // with the visibility.
    mMenuItems.mMenuItems[kZoomRow].mDisabled = !shown;
    if (mZoomValue != nullptr)
        mZoomValue->m_bVisible = shown;
}

void OptionsVisualMenuV2::Update(f32 dt)
{
    OptionsSubMenu::Update(dt);
    // Value 0 is auto-zoom and hides the row. A camera row without values gives -1, which keeps
    // the zoom row shown.
    const bool shown = GetValue(0) != 0;
    const TLComponentInstance* row = mMenuItems.mMenuItems[kZoomRow].mType;
    if (row != nullptr && row->m_bVisible != shown)
        ShowZoomRow(shown);
}

void OptionsVisualMenuV2::Save()
{
    if (mSettings == nullptr)
        return;
    // A row without values leaves its setting as it is.
    if (HasValues(0))
        mSettings->mIsAutoZoomCamera = GetValue(0) == 0;
    // Reverses the constructor's mapping: index 3 is stored as 0.3, which reopens as 3.001 cut to
    // 3.
    if (HasValues(1))
        mSettings->mCameraZoomLevel = static_cast<f32>(GetValue(1)) / 10.0f;
    if (HasValues(2))
        mSettings->mIsWidescreen = GetValue(2) != 0;
}

void OptionsVisualMenuV2::Revert()
{
    if (mSettings != nullptr)
        *mSettings = mBackupSettings;
}

bool OptionsVisualMenuV2::ChangesMade()
{
    return mSettings != nullptr && RecordChecksum(*mSettings) != mSettingsCRC;
}
