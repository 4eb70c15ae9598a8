// The gameplay options page: skill level, game length, power-ups, shoot-to-score, rumble and the villain's
// attacks of one GameplaySettings record (the user's, a cup's or the next friendly game's). The creator names a
// skill level that is not offered; the top level is never offered here.
#pragma once

#include "global/src/db/GameSettings.h"
#include "global/src/fe/OptionsSubMenu.h"

class OptionsGameplayMenuV2 : public OptionsSubMenu {
public:
    static constexpr s32 kNumRows = 6;
    static constexpr s32 kGameTimes[6] = {120, 180, 240, 300, 600, 900}; // seconds by value index

    OptionsGameplayMenuV2(FEPresentation* presentation, ButtonComponent::ButtonState state,
                          GameplaySettings* settings, s32 excludedSkillLevel);

    void Save() override;
    void Revert() override;
    bool ChangesMade() override;

    // Row 0: one value per slide "Slide<c>" standing for skill level c, the excluded and the top level disabled.
    void BuildSkillLevelMenu(TLComponentInstance* component, s32 level, s32 excluded);
    // A row closed: its "out" slide, and its "high" highlight out in the menu highlight colour.
    static void CloseItem(TLComponentInstance* item);

    GameplaySettings* mSettings;
    GameplaySettings mBackupSettings;
};
