// The gameplay options of the next friendly game, opened over the captain choice: the gameplay page over the
// game database's per-game record, which is in force for the next game. B keeps the changes and returns.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"

#include <memory>

class OptionsGameplayMenuV2;

class QuickGameplayOptionsScene : public BaseSceneHandler {
public:
    // Takes the front-end input for itself.
    QuickGameplayOptionsScene();
    ~QuickGameplayOptionsScene() override;

    // The first opening starts the per-game record from the user's settings.
    void SceneCreated() override;
    void Update(f32 dt) override;

    std::unique_ptr<OptionsGameplayMenuV2> m_gameplayMenu;
};
