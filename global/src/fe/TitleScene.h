// The title screen: Start or A opens the main menu (after its first second); nobody touching it for the key
// "fe_demo_mode_time_out" seconds (60) starts the attract-mode demo between two random computer teams.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"

class TitleScene : public BaseSceneHandler {
public:
    static constexpr f32 kInputDelay = 1.0f;      // seconds before the title takes input
    static constexpr f32 kDefaultTimeOut = 60.0f; // "fe_demo_mode_time_out" when missing

    // Starts the title music.
    void SceneCreated() override;
    // The time-out is tested before the buttons: both in one frame start the demo.
    void Update(f32 dt) override;

    // Sets up a demo match (random teams, sidekicks and stadium, no controller on a side) in the game
    // information and replaces the title by the type-0 loading screen.
    static void StartDemo();

    f32 m_fTimeElapsed = 0.0f;
};
