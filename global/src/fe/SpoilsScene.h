// The trophy room: a wrapping list of three entries (cup trophies, super-cup trophies, milestone trophies), each
// opening its trophy page for browsing in place of the room. B goes back to the main menu.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/MenuList.h"

struct TLComponentInstance;

class SpoilsScene : public BaseSceneHandler {
public:
    enum eSpoils : s32 { SPOILS_CUP = 0, SPOILS_SUPER_CUP = 1, SPOILS_MILESTONE = 2, SPOILS_NUM_CHOICES = 3 };

    SpoilsScene() = default;
    ~SpoilsScene() override;

    // Binds "MENU ITEM2" to "MENU ITEM4" and highlights the first quietly.
    void SceneCreated() override;
    // A, B, up or down (one a frame, in that order).
    void Update(f32 dt) override;

    // Replaces the room by the page of the choice: the tonic cup, the super tonic cup or the veteran trophy,
    // browsed with B only.
    void ShowSpoils(eSpoils choice);

    MenuList<TLComponentInstance> mMenuItems;
};
