// The cheats options page: the custom power-up set and four match modifiers of a CheatSettings record, each
// offered once the player has earned it. A choice not earned yet shows one "off" value with the locked text and
// no arrows.
#pragma once

#include "global/src/db/GameSettings.h"
#include "global/src/fe/OptionsSubMenu.h"

class OptionsCheatsMenu : public OptionsSubMenu {
public:
    static constexpr s32 kNumRows = 5;

    OptionsCheatsMenu(FEPresentation* presentation, ButtonComponent::ButtonState state, CheatSettings* settings);

    void Save() override;
    void Revert() override;
    bool ChangesMade() override;

    // Row 0: off, then each earned set; opens on `current` when it is offered, else on off.
    void BuildCustomPowerupsList(TLComponentInstance* component, s32 current, FEPresentation* presentation);
    // Rows 1-4: off ("Slide2"), and on ("Slide1") when `available`; a locked row shows the locked text.
    void BuildLockableSubMenuList(s32 row, TLComponentInstance* component, FEPresentation* presentation,
                                  bool available, bool current);

    CheatSettings* mSettings;
    CheatSettings mBackupSettings;
};
