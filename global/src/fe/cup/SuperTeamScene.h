// The super team's reveal, shown after a cup match when the match against the super team comes next: a
// presentation that plays once, after which A opens the cup hub, which then saves the game.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"

class SuperTeamScene : public BaseSceneHandler {
public:
    // The button prompt shows A.
    void SceneCreated() override;
    // A on any pad, once the slide has played to its end, replaces this screen by SCENE_CUP_STANDINGS (whatever
    // the mode) with its autosave; earlier presses are ignored. No sound.
    void Update(f32 dt) override;
};
