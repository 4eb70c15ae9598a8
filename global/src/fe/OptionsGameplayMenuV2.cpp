// Gameplay options page.
#include "global/src/fe/OptionsGameplayMenuV2.h"

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/qorra/src/pad/PlatPad.h"
#include "global/src/fe/FENames.h"

namespace {

// Edits a GameplaySettings record through six rows: skill level, game length and four on/off
// choices. The constructor turns each setting into a value index, and Save turns the indices back,
// so the two conversions must stay in step. Save and Revert also pass the rumble choice on to the
// pad code. The backup taken on opening serves Revert, and its checksum serves ChangesMade.
const char* const kRows[OptionsGameplayMenuV2::kNumRows] = {"MENU ITEM1", "MENU ITEM2", "MENU ITEM3",
                                                             "MENU ITEM4", "MENU ITEM5", "MENU ITEM6"};

// The value index of a game length; a length outside the table opens on the first.
s32 GameTimeIndex(s32 seconds)
{
    // For example 300 seconds gives index 3, while 200 is not in the table and gives 0, the
    // 120-second game.
    for (s32 i = 0; i < 6; ++i)
        if (OptionsGameplayMenuV2::kGameTimes[i] == seconds)
            return i;
    return 0;
}

// On/off rows: value 0 is on.
s32 FlagIndex(bool on)
{
    // The order is the reverse of the usual 0 for off, which is why Save tests each of these rows
    // with == 0.
    return on ? 0 : 1;
}

} // namespace

OptionsGameplayMenuV2::OptionsGameplayMenuV2(FEPresentation* presentation, ButtonComponent::ButtonState state,
                                             GameplaySettings* settings, s32 excludedSkillLevel)
    : OptionsSubMenu(presentation), mSettings(settings)
{
    OpenPage("Slide3", state);
    // Rows close with this class's own CloseItem, which also resets the colour of the highlight.
    AddRows(kRows, kNumRows, RowFunction(SingleHighlite::OpenItem), RowFunction(CloseItem),
            SingleHighlite::TempDisableSound);
    mMenuItems.mFlags = MenuList<TLComponentInstance>::FLAG_WRAP;
    const GameplaySettings current = mSettings != nullptr ? *mSettings : GameplaySettings();
    BuildSkillLevelMenu(FindRow("SKILLLEVEL"), current.SkillLevel, excludedSkillLevel);
    BuildSubMenuList(1, FindRow("GAME TIME"), true, GameTimeIndex(current.GameTime));
    BuildSubMenuList(2, FindRow("PUPS"), true, FlagIndex(current.PowerUps));
    BuildSubMenuList(3, FindRow("S2S"), true, FlagIndex(current.Shoot2Score));
    BuildSubMenuList(4, FindRow("RUMBLE"), true, FlagIndex(current.RumbleEnabled));
    BuildSubMenuList(5, FindRow("VORGATH"), true, FlagIndex(current.VorgathAttackEnabled));
    mBackupSettings = current;
    mSettingsCRC = RecordChecksum(mBackupSettings);
}

void OptionsGameplayMenuV2::BuildSkillLevelMenu(TLComponentInstance* component, s32 level, s32 excluded)
{
    SlideMenuList* list = NewList(0, component);
    if (list == nullptr)
        return;
    // Slide c stands for skill level c.
    AddSlideValues(list, 1);
    // The disabled marks are set before the list starts. The excluded level is compared with the
    // slide's number, not with its position in the list.
    for (s32 i = 0; i < list->mNumItemsAdded; ++i) {
        const s32 c = list->mMenuItems[i].mType->mUserEnumType;
        list->mMenuItems[i].mDisabled = c == excluded || c == LEGEND;
    }
    // Levels count from 1 and positions from 0, so level 3 opens the list at position 2.
    list->Start(level - 1);
    list->mFlags = MenuList<SlideMenuItem>::FLAG_WRAP | MenuList<SlideMenuItem>::FLAG_SKIP_DISABLED;
}

void OptionsGameplayMenuV2::CloseItem(TLComponentInstance* item)
{
    if (item == nullptr)
        return;
    // Each slide change is followed by an update of zero time before anything inside the component
    // is looked up. The glow gets its colour last, once "high" is on its "out" slide.
    item->SetActiveSlide("out");
    item->Update(0.0f);
    auto* high = FEFinder<TLComponentInstance>::Find(item->GetActiveSlide(), "high");
    if (high == nullptr)
        return;
    high->SetActiveSlide("out");
    high->Update(0.0f);
    if (auto* glow = FEFinder<TLImageInstance>::Find(high->GetActiveSlide(), "may_highlite"))
        glow->SetAssetColour(
            zkColour{{MenuHighliteColour[0], MenuHighliteColour[1], MenuHighliteColour[2], MenuHighliteColour[3]}});
}

void OptionsGameplayMenuV2::Save()
{
    if (mSettings == nullptr)
        return;
    // A row without values (its component missing from the layout) leaves its setting as it is.
    GameplaySettings record;
    // The new record is built aside while the old one is still read for rows without values. It
    // begins with defaults and replaces the old one whole, so a field added to GameplaySettings
    // must be filled in here too, or saving would reset it.
    const GameplaySettings& old = *mSettings;
    record.SkillLevel = HasValues(0) ? static_cast<eSkillLevel>(GetValue(0)) : old.SkillLevel;
    const s32 time = GetValue(1);
    // A row without values keeps the old length, an index from 0 to 5 is looked up (4 gives 600
    // seconds), and an index outside the table falls back to 120.
    record.GameTime = !HasValues(1) ? old.GameTime : time >= 0 && time < 6 ? kGameTimes[time] : 120;
    record.PowerUps = HasValues(2) ? GetValue(2) == 0 : old.PowerUps;
    record.Shoot2Score = HasValues(3) ? GetValue(3) == 0 : old.Shoot2Score;
    record.RumbleEnabled = HasValues(4) ? GetValue(4) == 0 : old.RumbleEnabled;
    record.VorgathAttackEnabled = HasValues(5) ? GetValue(5) == 0 : old.VorgathAttackEnabled;
    *mSettings = record;
    mSettings->OnSettingsUpdated();
    // The pad flag has the opposite sense: it is true when rumble is off.
    cPlatPad::m_bDisableRumble = !mSettings->RumbleEnabled;
}

void OptionsGameplayMenuV2::Revert()
{
    if (mSettings == nullptr)
        return;
    *mSettings = mBackupSettings;
    mSettings->OnSettingsUpdated();
    // The pad flag lives outside the record, so restoring the record alone would leave rumble as
    // last chosen.
    cPlatPad::m_bDisableRumble = !mSettings->RumbleEnabled;
}

bool OptionsGameplayMenuV2::ChangesMade()
{
    return mSettings != nullptr && RecordChecksum(*mSettings) != mSettingsCRC;
}
