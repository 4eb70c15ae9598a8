// A transition sequence: colour blends, scripted and model transitions played one after another, each starting
// when the one before has finished or, with an overlap ("early"), shortly before. A member may start a sound, and
// the sequence raises the manager's cut flag once, at its cut point.
#pragma once

#include "engine/global/src/transitions/ScreenTransition.h"

class TransitionScript;

// Plays a world sound effect by name; installed by the game at start-up. None installed: sounds are skipped.
using TransitionSoundFn = void (*)(const char* name);

class TransitionSequence : public ScreenTransition {
public:
    // More member lines than this in one block are dropped, with a report.
    static constexpr int kMaxMembers = 20;
    enum : u8 { kWaiting = 0, kPlaying = 1, kDone = 2 };

    TransitionSequence() = default;
    ~TransitionSequence() override;
    TransitionSequence(const TransitionSequence&) = delete;
    TransitionSequence& operator=(const TransitionSequence&) = delete;

    // Reads the block's lines up to "end".
    void Initialize(TransitionScript& script);

    // Starts each member in turn (an overlapped one while the one before still plays) and raises the cut flag
    // on the frame that crosses the cut point.
    void Update(f32 dt) override;
    // The playing members, later ones over earlier ones.
    void Render(eGLView view) override;
    // Every member done (a sequence without members at once).
    bool IsFinished() override;
    f32 Time() const override { return 0.0f; }
    // Every member waiting and rewound; the first playing (its sound is not played).
    void Reset() override;
    void Cancel() override;
    // The members' lengths less their overlaps (seconds).
    f32 GetTransitionLength() override;
    void DoSanityCheck() override;

    static inline TransitionSoundFn s_pfnPlaySound = nullptr;

    ScreenTransition** m_pTransitions = nullptr;
    u16 m_nNumTransitions = 0;
    u8* m_pPlaying = nullptr;
    f32* m_pEarly = nullptr;
    char** m_pSound = nullptr;
    f32 m_Time = 0.0f;
    f32 m_CutAt = -1.0f;
};
