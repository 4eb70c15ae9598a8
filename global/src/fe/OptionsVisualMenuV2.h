// The visual options page: camera auto-zoom, zoom level and screen aspect of a VisualSettings record. While the
// camera zooms by itself the zoom row is hidden and skipped. In the in-game menu state it shows on the pause
// options' slide.
#pragma once

#include "global/src/db/GameSettings.h"
#include "global/src/fe/OptionsSubMenu.h"

class OptionsVisualMenuV2 : public OptionsSubMenu {
public:
    static constexpr s32 kNumRows = 3;
    static constexpr s32 kZoomRow = 1;

    OptionsVisualMenuV2(FEPresentation* presentation, ButtonComponent::ButtonState state, VisualSettings* settings);

    // The base update, then the zoom row shown or hidden by the camera row.
    void Update(f32 dt) override;
    void Save() override;
    void Revert() override;
    bool ChangesMade() override;

    VisualSettings* mSettings;
    VisualSettings mBackupSettings;

private:
    void ShowZoomRow(bool shown);
    TLComponentInstance* mZoomValue = nullptr;
};

// Whether the options pages run inside a match (the in-game menu state).
bool OptionsPageInGame();
