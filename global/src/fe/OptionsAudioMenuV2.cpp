// Audio options page.
#include "global/src/fe/OptionsAudioMenuV2.h"

#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/OptionsVisualMenuV2.h"

namespace {

// Edits an AudioSettings record through four rows, whose order is shared by the row names, the
// value names, the initial values and the indices in Save. The constructor fills the rows from the
// record and keeps a backup with its checksum. Save copies the rows into the live record and
// applies it, Revert copies the backup over it, and ChangesMade compares the live record, not the
// rows, with the stored checksum.
const char* const kRows[OptionsAudioMenuV2::kNumRows] = {"MENU ITEM1", "MENU ITEM2", "MENU ITEM3", "MENU ITEM4"};
const char* const kValues[OptionsAudioMenuV2::kNumRows] = {"volume1", "volume2", "volume3", "mode"};

} // namespace

OptionsAudioMenuV2::OptionsAudioMenuV2(FEPresentation* presentation, ButtonComponent::ButtonState state,
                                       AudioSettings* settings)
    : OptionsSubMenu(presentation), mSettings(settings)
{
    const bool inGame = OptionsPageInGame();
    OpenPage(inGame ? "Slide1" : "Slide2", state);
    AddRows(kRows, kNumRows, RowFunction(SingleHighlite::OpenItem), RowFunction(SingleHighlite::CloseItem),
            SingleHighlite::TempDisableSound);
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP | MenuList<TLComponentInstance>::FLAG_SKIP_DISABLED;
    if (inGame) {
        // Disabled as well as hidden: together with FLAG_SKIP_DISABLED this keeps the cursor from
        // stopping on an invisible row.
        mMenuItems.mMenuItems[kModeRow].mDisabled = true;
        if (TLComponentInstance* row = mMenuItems.mMenuItems[kModeRow].mType)
            row->m_bVisible = false;
    }
    // The record's last-pushed values are part of its image: bring them in step first, so that a change set back
    // or a revert leaves the checksum as it was.
    if (mSettings != nullptr)
        mSettings->ApplySettings();
    // Without a record the page shows the default settings, while Save and Revert do nothing.
    const AudioSettings current = mSettings != nullptr ? *mSettings : AudioSettings();
    const s32 initial[kNumRows] = {current.MusicVolume, current.SFXVolume, current.VoiceVolume, current.Mode};
    for (s32 row = 0; row < kNumRows; ++row) {
        TLComponentInstance* value = FindRow(kValues[row]);
        // The mode list is built from the record in game too and its value is only hidden
        // afterwards.
        BuildSubMenuList(row, value, row == kModeRow, initial[row]);
        if (inGame && row == kModeRow && value != nullptr)
            value->m_bVisible = false;
    }
    mBackupSettings = current;
    mSettingsCRC = RecordChecksum(mBackupSettings);
}

void OptionsAudioMenuV2::PlayChangeSound(s32 row, s32)
{
    if (row == kVoiceRow)
        FEAudio::PlayRandomVoiceToggleSFX();
    else
        FEAudio::PlayAnimAudioEvent("sfx_option_scroll_left", false);
}

void OptionsAudioMenuV2::Save()
{
    if (mSettings == nullptr)
        return;
    // A row without values leaves its setting as it is.
    if (HasValues(0))
        mSettings->MusicVolume = GetValue(0);
    if (HasValues(1))
        mSettings->SFXVolume = GetValue(1);
    if (HasValues(2))
        mSettings->VoiceVolume = GetValue(2);
    if (HasValues(3))
        mSettings->Mode = static_cast<AudioSettings::eAudioMode>(GetValue(3));
    mSettings->ApplySettings();
}

void OptionsAudioMenuV2::Revert()
{
    if (mSettings == nullptr)
        return;
    *mSettings = mBackupSettings;
    // Copying the backup also restores the old last-pushed values, which no longer tell what the
    // sound system was last given. Hence every value is pushed by force.
    mSettings->ForceApplySettings();
}

bool OptionsAudioMenuV2::ChangesMade()
{
    return mSettings != nullptr && RecordChecksum(*mSettings) != mSettingsCRC;
}
