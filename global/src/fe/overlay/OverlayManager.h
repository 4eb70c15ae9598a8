// The in-match scene stack: the overlays (score display, captions, goal banner, demo banner, summary, lesson
// ticker) and the in-game menus while a match is loaded. Besides the stack it shows and hides the overlays by
// game state, slides the score display in and out around kick-offs, shots to score and slow motion, and reacts
// to goals, kick-offs and the end of the match.
#pragma once

#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/overlay/InGameTextOverlay.h"

struct Event;
class BaseOverlayHandler;
class FEInGameMessengerManager;

class OverlayManager : public BaseGameSceneManager, public zkSingleton<OverlayManager> {
public:
    ~OverlayManager() override;

    // The base push; the in-game text overlay is also kept as a shortcut.
    BaseSceneHandler* Push(SceneList scene, ScreenMovement movement, bool replaceTop) override;

    // Forwards to the in-game text overlay once it has been pushed.
    void SetCurrentTextOverlaySlide(OverlaySlideName slide);
    // Shows or hides the loaded overlay of `scene` when `force` is set or its mask shares a bit with the current
    // game state. In the demo mode only the score display is handled.
    void SetVisible(SceneList scene, bool visible, bool force);
    // On every game-state change: overlays hidden by the new state remember whether they were visible and are
    // shown again when a state in their mask returns. In-game menus are not touched.
    void HandleStateTransition(u32 from, u32 to);
    // The timed slide of the score display; its delay runs only in play.
    void Update(f32 dt);
    void DestroyMessengerManager();

    // The loaded handler of `scene`, found by its package's name hash; null when none is loaded.
    static BaseSceneHandler* FindLoadedHandler(SceneList scene);

    // Game-event handler (every mask bit, null parameter).
    static void FEEventHandler(Event* event, void* param);

    // Requests the console reset that ends a trade-show demo (installed by the shell; null: nothing).
    static void (*s_pRequestConsoleReset)();

    InGameTextOverlay* mInGameTextOverlay = nullptr; // not owned
    bool mIsHUDSlideIn = false;
    bool mDoHUDSlideIn = false;
    f32 mHUDDelay = 0.0f; // seconds left before the timed slide; 0 when none
    FEInGameMessengerManager* mIGMessengerManager = nullptr;

private:
    void SlideHUDIn();
    void SlideHUDOut();
};
