// The audio options page: music, effects and voice volume and the output mode of an AudioSettings record, each
// change heard at once. In the in-game menu state it shows on the pause options' slide without the output mode.
#pragma once

#include "global/src/db/GameSettings.h"
#include "global/src/fe/OptionsSubMenu.h"

class OptionsAudioMenuV2 : public OptionsSubMenu {
public:
    static constexpr s32 kNumRows = 4;
    static constexpr s32 kVoiceRow = 2;
    static constexpr s32 kModeRow = 3;

    OptionsAudioMenuV2(FEPresentation* presentation, ButtonComponent::ButtonState state, AudioSettings* settings);

    // Writes the values and pushes them to the sound system.
    void Save() override;
    // Puts the record back and pushes every value again.
    void Revert() override;
    bool ChangesMade() override;

    AudioSettings* mSettings;
    AudioSettings mBackupSettings;

protected:
    // The voice row plays a voice at the new level; every other row the left scroll sound.
    void PlayChangeSound(s32 row, s32 direction) override;
};
