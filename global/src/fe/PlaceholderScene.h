// The handler of a scene whose screen is not built yet: it shows its number and name in the "Title" text of its
// package on the "Panel" image (both hidden for the in-match overlays, which must not cover the match), says so
// once per number and run, and lets B close an in-game menu so that a match can go on. It is visible in every
// game state. Screens still to come derive from it under their own names.
#pragma once

#include "global/src/fe/SceneList.h"
#include "global/src/fe/overlay/BaseOverlayHandler.h"

struct TLInstance;
struct TLTextInstance;

class PlaceholderScene : public BaseOverlayHandler {
public:
    explicit PlaceholderScene(SceneList scene);

    void SceneCreated() override;
    // In-game menus (ids 50-58): B asks the front end to close the menu.
    void Update(f32 dt) override;

    // Forgets which numbers have been reported (tests).
    static void ResetWarnings();

    SceneList mScene;
    TLInstance* mpPanel = nullptr;     // "Panel"; null when the package lacks it
    TLTextInstance* mpTitle = nullptr; // "Title"
    char16_t mTitleText[48] = {};      // "<id> <name>", shown by mpTitle
};
