// The pause menus of a match. The regular one offers resume, side choice, audio and visual options, the match
// statistics and quit; the lesson one the lesson list, resume and quit. The menu watches for an unplugged playing
// controller (it then gives way to the side choice), is driven by one controller or all, and plays its closing
// slide before the match resumes. After the final whistle it serves the post-game flow: quit goes to the
// bragging rights and B closes it at once.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/global/src/fe/FEInput.h"
#include "global/src/fe/MenuList.h"

struct TLComponentInstance;

enum ScreenContext : s32 { SC_UNKNOWN = -1, SC_REGULAR_PAUSE = 0, SC_101_PAUSE = 1, SC_LAST = 2 };
using PauseContext = ScreenContext;

class PauseMenuScene : public BaseSceneHandler {
public:
    enum TransitionType : s32 { TRANSITION_INVALID = 0, TRANSITION_TO_UNPAUSE = 1 };

    explicit PauseMenuScene(ScreenContext context);
    ~PauseMenuScene() override;

    // Binds the entries of the context; the first is highlighted quietly.
    void SceneCreated() override;
    void Update(f32 dt) override;
    // The regular menu's highlight: the entry opens; a disabled one shows the locked label.
    void OpenItem(TLComponentInstance* item);
    // Starts the closing slide; TRANSITION_TO_UNPAUSE resumes the match when it ends.
    void TransitionOut(TransitionType type);

    void OnSelectRESUME(TLComponentInstance* item = nullptr);
    void OnSelectCHOOSESIDES(TLComponentInstance* item = nullptr);
    void OnSelectAUDIOOPTIONS(TLComponentInstance* item = nullptr);
    void OnSelectVISUALOPTIONS(TLComponentInstance* item = nullptr);
    void OnSelectSTATISTICS(TLComponentInstance* item = nullptr);
    void OnSelectQUIT(TLComponentInstance* item = nullptr);
    void OnSelectLESSONS(TLComponentInstance* item = nullptr);
    // The quit question's answers: yes leaves the match (a cup or tournament records the forfeit), no closes it.
    void OnSelectPopupYESFORFEIT();
    static void OnSelectPopupNOFORFEIT() {}
    // The forfeit of the match quit from `pad`, then back to the menus.
    static void Forfeit(eFEINPUT_PAD pad);

    ScreenContext mContext;
    bool mGameIsOver = false;
    eFEINPUT_PAD mQuittingController = FE_ALL_PADS;
    MenuList<TLComponentInstance> mMenuItems;
    TransitionType mTransitionTo = TRANSITION_INVALID;
    bool mIsInTransition = false;
    bool mStartAnimAtEnd = false;

    // The pad that drives the menu (FE_ALL_PADS: any).
    static eFEINPUT_PAD mControllingInput;

private:
    // A playing controller was unplugged this frame: the menu gave way to the side choice.
    bool HandleUnpluggedController();
    void HandleInput();
};
