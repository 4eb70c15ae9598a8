// The options screen: a main list of five pages (audio, visual, gameplay, cheats, save/load) and at most one
// open page, which gets the frame. Leaving a page whose settings changed asks whether to keep or undo the
// changes; leaving the screen saves the user record to the card when any of it changed since the screen opened.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/MenuList.h"
#include "global/src/fe/OptionsMenuState.h"

#include <memory>

class OptionsSubMenu;
struct TLComponentInstance;

class OptionsScene : public BaseSceneHandler {
public:
    enum ePopupResult : s32 { PR_DO_NOTHING = 0, PR_APPLY_CHANGES = 1, PR_REVERT_CHANGES = 2 };
    static constexpr s32 kNumEntries = 5;

    // Takes the checksum of the user record as it is now; installs the popups' sub-menu hook.
    OptionsScene();
    ~OptionsScene() override;

    void SceneCreated() override;
    void Update(f32 dt) override;
    // Closes the open page and opens the page of `state` (MS_MAIN: none).
    void ChangeMenuState(eMenuState state);
    // The apply-or-revert popup's answers, kept for the options screen's next update.
    static void ApplyChangesCB();
    static void RevertChangesCB();

    std::unique_ptr<OptionsSubMenu> m_subMenu;
    eMenuState m_curMenuState = MS_INVALID;
    MenuList<TLComponentInstance> mMenuItems;
    ePopupResult mPopupResult = PR_DO_NOTHING;
    u32 mUserInfoCRC = 0;

private:
    void UpdateForMain();
    void UpdateForSubOptionMenus(f32 dt);
    // The open page is done: closed, back to the main list (after a successful card load the record is the
    // card's, so its checksum is taken again).
    void CloseSubMenu();
    static u32 UserInfoChecksum();
    static void StorePopupResult(ePopupResult result);
};
