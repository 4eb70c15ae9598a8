// The options screen's save/load page: two entries, save and load. A switches card saving back on and, when the
// card may be used, leaves the options screen for the ask-save or ask-load screen, which comes back to options.
#pragma once

#include "global/src/fe/OptionsSubMenu.h"

class OptionsSaveLoad : public OptionsSubMenu {
public:
    OptionsSaveLoad(FEPresentation* presentation, ButtonComponent::ButtonState state);

    void Update(f32 dt) override;
    void Save() override {}
    void Revert() override {}
    bool ChangesMade() override { return false; }
};
