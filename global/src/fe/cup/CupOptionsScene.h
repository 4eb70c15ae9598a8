// The gameplay options a new cup, super cup or custom tournament keeps for all its matches: the options screen's
// gameplay page on its own, over the current cup's settings record, with A to go on and B to go back.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/SceneList.h"

#include <memory>

class OptionsSubMenu;

class CupOptionsScene : public BaseSceneHandler {
public:
    CupOptionsScene(SceneList forwardScene, SceneList backScene);
    ~CupOptionsScene() override;

    // The gameplay page over the current cup's mCupSettings (the live record), without ROOKIE in a super cup and
    // LEGEND in a regular one; a tournament offers every level once the legend skill is open.
    void SceneCreated() override;
    // A saves the page and replaces this screen by the forward scene ("sfx_accept"); B replaces it by the back
    // scene ("sfx_back"), the values the rows already wrote kept; otherwise the page moves.
    void Update(f32 dt) override;

    std::unique_ptr<OptionsSubMenu> m_gameplayMenu;
    SceneList m_backScene;
    SceneList m_forwardScene;
};
