// The audio or visual options page inside a match, over the pause options layout. B keeps the changes and
// returns to the pause menu, which skips its opening.
#pragma once

#include "engine/global/src/fe/FEInput.h"
#include "global/src/fe/overlay/BaseOverlayHandler.h"

#include <memory>

class OptionsSubMenu;

class PauseOptionsScene : public BaseOverlayHandler {
public:
    enum Mode : s32 { MODE_INVALID = -1, MODE_AUDIO = 0, MODE_VISUAL = 1, MODE_OLD = 2 };

    explicit PauseOptionsScene(Mode mode);
    ~PauseOptionsScene() override;

    // Makes the page of the mode over the user's settings; another mode makes none.
    void SceneCreated() override;
    // B returns to the pause menu; anything else goes to the page.
    void Update(f32 dt) override;

    Mode m_desiredMode;
    std::unique_ptr<OptionsSubMenu> m_pauseMenu;
    eFEINPUT_PAD m_controllingInput = FE_ALL_PADS;
};
