// Cheats options page.
#include "global/src/fe/OptionsCheatsMenu.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/db/GameInfoManager.h"

#include <cstdio>

namespace {

// Edits a CheatSettings record, with row 0 choosing one custom power-up set and rows 1 to 4 each
// switching a flag. The constructor asks the game information what has been earned and gives each
// row only the values the player may choose. A row left with "off" alone is dressed as locked
// after its list has started. Save writes the rows into the live record, and Revert puts back the
// copy taken when the page opened.
const char* const kRows[OptionsCheatsMenu::kNumRows] = {"MENU ITEM1", "MENU ITEM2", "MENU ITEM3", "MENU ITEM4",
                                                        "MENU ITEM5"};
// Switch i belongs to row i + 1, because row 0 is the custom set.
const char* const kSwitches[4] = {"ON/OFF3", "ON/OFF4", "ON/OFF5", "ON/OFF6"};
constexpr zkColour kLockedColour{{254, 238, 0, 255}};

// The named text of the component's active slide shows the locked label in the locked colour.
void ShowLocked(TLComponentInstance* component, const char* text)
{
    // Works on the slide that is active at the time of the call, so callers start the list first
    // and then dress the value as locked.
    if (component == nullptr)
        return;
    if (auto* label = FEFinder<TLTextInstance>::Find(component->GetActiveSlide(), text)) {
        label->SetStringId("CHEAT_LOCKED");
        label->SetAssetColour(kLockedColour);
    }
}

void HideArrows(TLComponentInstance* row)
{
    if (row == nullptr)
        return;
    if (auto* arrows = FEFinder<TLComponentInstance>::Find(row->GetActiveSlide(), "ARROWS"))
        arrows->m_bVisible = false;
}

// Whether the player has earned custom set `set` (1-5).
bool SetEarned(const GameInfoManager* info, s32 set)
{
    // Without game information no set counts as earned, and the row ends up locked.
    if (info == nullptr)
        return false;
    switch (set) {
    case CP_EXPLOSIVE: return info->IsCustomExplosiveUnlocked();
    case CP_FREEZING: return info->IsCustomFreezingUnlocked();
    case CP_PUCKS: return info->IsCustomPucksUnlocked();
    case CP_GIANT: return info->IsCustomGiantUnlocked();
    case CP_ENCHANCEMENT: return info->IsCustomEnhanceUnlocked();
    default: return false;
    }
}

} // namespace

OptionsCheatsMenu::OptionsCheatsMenu(FEPresentation* presentation, ButtonComponent::ButtonState state,
                                     CheatSettings* settings)
    : OptionsSubMenu(presentation), mSettings(settings)
{
    OpenPage("Slide5", state);
    // The rows must exist before the lists are built, since the builders reach into mMenuItems to
    // hide the arrows of a locked row.
    AddRows(kRows, kNumRows, RowFunction(SingleHighlite::OpenItem), RowFunction(SingleHighlite::CloseItem),
            SingleHighlite::TempDisableSound);
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP;
    const CheatSettings current = mSettings != nullptr ? *mSettings : CheatSettings();
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    BuildCustomPowerupsList(FindRow("CHOICES"), current.mCustomPowerups, m_pres);
    // The order here must match kSwitches and flags below. For i = 2 the tilt unlock decides
    // whether row 3, "ON/OFF5", can be switched on, and mCheatTBD1Enabled is its present value.
    const bool available[4] = {info != nullptr && info->IsGlassJawGoalieUnlocked(),
                               info != nullptr && info->IsUnlimtedPowerupsUnlocked(),
                               info != nullptr && info->IsTiltCheatUnlocked(),
                               info != nullptr && info->IsAllSTSCheatUnlocked()};
    const bool flags[4] = {current.mStunnedGoalies, current.mInfinitePowerups, current.mCheatTBD1Enabled,
                           current.mCheatTBD2Enabled};
    for (s32 i = 0; i < 4; ++i)
        BuildLockableSubMenuList(i + 1, FindRow(kSwitches[i]), m_pres, available[i], flags[i]);
    // The backup holds the record as it was on opening; its checksum is what ChangesMade later
    // compares with.
    mBackupSettings = current;
    mSettingsCRC = RecordChecksum(mBackupSettings);
}

void OptionsCheatsMenu::BuildCustomPowerupsList(TLComponentInstance* component, s32 current, FEPresentation*)
{
    SlideMenuList* list = NewList(0, component);
    if (list == nullptr)
        return;
    // "Off" goes in first, so index 0 exists even when nothing has been earned.
    list->AddValue(zkStringLowerHash("Slide1"), CP_OFF);
    s32 initial = 0;
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    char name[24];
    // Set n is shown by slide n + 1, as "Slide1" is taken by "off". List positions close up over
    // sets not earned: with only sets 1 and 3 earned, set 3 uses "Slide4" but sits at position 2,
    // so a current value of 3 opens the list at 2.
    for (s32 set = CP_EXPLOSIVE; set < CP_LAST; ++set) {
        if (!SetEarned(info, set))
            continue;
        std::snprintf(name, sizeof name, "Slide%d", static_cast<int>(set + 1));
        list->AddValue(zkStringLowerHash(name), set);
        if (set == current)
            initial = list->mNumItemsAdded - 1;
    }
    list->Start(initial);
    // More than one value means at least one set is earned, and the list may wrap. With "off"
    // alone there is nothing to step to, so the row is shown as locked.
    if (list->mNumItemsAdded > 1) {
        list->mFlags = MenuList<SlideMenuItem>::FLAG_WRAP;
        return;
    }
    ShowLocked(component, "EXPLOSIVE");
    HideArrows(mMenuItems.mMenuItems[0].mType);
}

void OptionsCheatsMenu::BuildLockableSubMenuList(s32 row, TLComponentInstance* component, FEPresentation*,
                                                 bool available, bool current)
{
    SlideMenuList* list = NewList(row, component);
    if (list == nullptr)
        return;
    // The value 0 for "off" is added before 1 for "on", so a value and its position are the same
    // number.
    list->AddValue(zkStringLowerHash("Slide2"), 0);
    s32 start = 0;
    if (available) {
        list->AddValue(zkStringLowerHash("Slide1"), 1);
        list->mFlags = MenuList<SlideMenuItem>::FLAG_WRAP;
        start = current ? 1 : 0;
    }
    // A locked row starts on "off" even when the record has the flag set.
    list->Start(start);
    if (available)
        return;
    ShowLocked(component, "OFF");
    // The row may lie beyond the rows added or have no component; either way only the arrows are
    // left alone.
    TLComponentInstance* rowComponent = row < mMenuItems.mNumItemsAdded ? mMenuItems.mMenuItems[row].mType : nullptr;
    if (rowComponent != nullptr) {
        // The arrows go in both of the row's slides, so that the locked row shows none whether it is
        // highlighted or not.
        rowComponent->SetActiveSlide("IN");
        HideArrows(rowComponent);
        // "OUT" comes last, so the row is left in its closed state.
        rowComponent->SetActiveSlide("OUT");
        HideArrows(rowComponent);
    }
}

void OptionsCheatsMenu::Save()
{
    if (mSettings == nullptr)
        return;
    // A row without values (its component missing) leaves its setting as it is, rather than reading -1 as on.
    if (HasValues(0))
        mSettings->mCustomPowerups = static_cast<CustomPowerups>(GetValue(0));
    // Pointers in the same order as flags in the constructor; a changed order would write a switch
    // into the wrong setting. A locked row holds only 0, so saving it clears its flag.
    bool* const flags[4] = {&mSettings->mStunnedGoalies, &mSettings->mInfinitePowerups,
                            &mSettings->mCheatTBD1Enabled, &mSettings->mCheatTBD2Enabled};
    for (s32 i = 0; i < 4; ++i)
        if (HasValues(i + 1))
            *flags[i] = GetValue(i + 1) != 0;
    mSettings->OnSettingsUpdated();
}

void OptionsCheatsMenu::Revert()
{
    if (mSettings == nullptr)
        return;
    *mSettings = mBackupSettings;
    // The whole record is replaced, so its update function is told again, just as after a save.
    mSettings->OnSettingsUpdated();
}

bool OptionsCheatsMenu::ChangesMade()
{
    // Compares the live record with its checksum on opening. A switch turned on, saved and turned
    // off again therefore counts as no change, and neither does a page without a record.
    return mSettings != nullptr && RecordChecksum(*mSettings) != mSettingsCRC;
}
