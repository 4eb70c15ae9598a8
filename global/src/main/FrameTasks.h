// The frame tasks of the application shell. Each does the least its neighbours need until its subsystem's
// work joins it.
#pragma once

#include "engine/global/src/core/zkTaskManager.h"

// Gives the frame's tasks a common shape: each derives from zkTask, answers a label from GetName
// and does its frame work in Run. Begin Frame, End Frame and Dispatch Events have their bodies in
// the source file; the other tasks run empty. None of the Run methods uses its time step.
enum eModelSkinMethod { eModelSkin_Rigid = 0, eModelSkin_Blend = 1, eModelSkin_Both = 2 };

class ResetTask : public zkTask {
public:
    void Run(float) override {}
    const char* GetName() override { return "Reset"; }
};

class TransitionTask : public zkTask {
public:
    void Run(float) override {}
    const char* GetName() override { return "Transition Manager"; }
};

class BeginFrameTask : public zkTask {
public:
    void Run(float) override;
    const char* GetName() override { return "Begin Frame"; }
    // Character skinning in play and in replays.
    static eModelSkinMethod s_GameplaySkin;
    // Starts as Blend while play starts as Both; the two are separate, writable and shared by the
    // whole program, so changing one leaves the other alone.
    static eModelSkinMethod s_ReplaySkin;
};

class PlatPadUpdateTask : public zkTask {
public:
    void Run(float) override {}
    const char* GetName() override { return "Plat Pad"; }
};

class FixedUpdateTask : public zkTask {
public:
    // Empty, so the class as declared here advances no simulation.
    void Run(float) override {}
    const char* GetName() override { return "Game Fixed Update"; }
};

class WorldUpdateTask : public zkTask {
public:
    void Run(float) override {}
    const char* GetName() override { return "World"; }
};

class GameRenderTask : public zkTask {
public:
    void Run(float) override {}
    const char* GetName() override { return "Game Render"; }
};

class ParticleUpdateTask : public zkTask {
public:
    void Run(float) override {}
    const char* GetName() override { return "Particle Update"; }
};

class FrontEndTask : public zkTask {
public:
    void Run(float) override {}
    const char* GetName() override { return "Front End"; }
};

class TweakerTask : public zkTask {
public:
    void Run(float) override {}
    const char* GetName() override { return "Tweaker"; }
};

class EndFrameTask : public zkTask {
public:
    // Defined out of line, so this header needs no graphics include.
    void Run(float) override;
    const char* GetName() override { return "End Frame"; }
};

class DispatchEventsTask : public zkTask {
public:
    void Run(float) override;
    const char* GetName() override { return "Dispatch Events"; }
};
