// The screen transition manager: the transitions read from the transitions script, registered by name, and the
// one that runs. Its client creates it, hands it the script, starts transitions by a piece of their name, polls
// the cut flag and calls Render once a frame. Main thread only.
#pragma once

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/core/zkSingleton.h"
#include "engine/global/src/core/zkVector.h"
#include "engine/global/src/transitions/ScreenTransition.h"

class ScreenTransitionManager : public zkSingleton<ScreenTransitionManager> {
public:
    using Name = BasicString<char, Detail::TempStringAllocator>;

    ScreenTransitionManager();
    ~ScreenTransitionManager();
    ScreenTransitionManager(const ScreenTransitionManager&) = delete;
    ScreenTransitionManager& operator=(const ScreenTransitionManager&) = delete;

    // Reads a whole script of `size` bytes and registers each transition it defines. The text is only read.
    // Faults in the text are reported ("Error: ") and the rest is read.
    void AddTransitions(const char* text, u32 size);
    // Registers `transition` (owned from now on) under `name`. A name already registered keeps its first
    // transition; the new one is destroyed, but the name is listed again, so it is picked twice as often.
    void AddTransitionToMap(const char* name, ScreenTransition* transition);
    // Starts one transition, chosen with the shared seed among the names containing `pattern`, cancelling the
    // running one without telling the callback. Nothing happens when no name matches.
    void EnableRandomTransition(const char* pattern);
    // The frame's update and drawing of the running transition, `dt` in seconds. When it finishes it is cancelled,
    // the callback is told and nothing is drawn.
    void Render(f32 dt);
    // Cancels the running transition, if any, and tells the callback.
    void CancelAllTransitions();
    // CancelAllTransitions, then destroys every registered transition (and forgets the loaded models).
    void DeleteAllTransitions();

    ScreenTransition* m_pActiveTransition = nullptr;
    zkAVLTree<u32, ScreenTransition*> m_TransitionMap;
    eGLView m_eView = GLV_Transitions;
    ScreenTransitionCallback* m_pCallback = nullptr;
    f32 m_fCurrentTime = 0.0f;
    f32 m_fCurrentLength = 0.0f;
    Vector<Name> m_Transitions;
    bool m_Cut = false;
};
