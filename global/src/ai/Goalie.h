// The goalkeepers. (Stand-in: a passive goalkeeper recording its calls on the call trace until the goalkeeper AI
// lands.)
#pragma once

#include "global/src/ai/cPlayer.h"

#include <ode/ode.h>

class Event;
class PhysicsGoalie;

// The save a goalkeeper has chosen: the save-type bits and where its ball joint meets the ball (keeper's frame).
struct SaveData {
    u32 muSaveType = 0;
    zkVector3 mv3SavePos = {};
};

class Goalie : public cPlayer {
public:
    // The goalkeepers' game-event handler (mask 0x1, null parameter).
    static void EventHandler(Event* event, void* param);

    // What the ball's body asks of a goalkeeper. (Stand-in: the body and the answer are set by tests.)
    // The goalkeeper's physics body, or null when it has none.
    PhysicsGoalie* GetPhysicsGoalie() const { return mpPhysicsGoalie; }
    // Asked before a fast ball bounces off the goalkeeper: false when the goalkeeper takes the ball itself or
    // cannot play it.
    bool PreCollideWithBallCallback(dContact* contact);

    SaveData* mpSaveData = nullptr; // the chosen save, or null
    PhysicsGoalie* mpPhysicsGoalie = nullptr;
    bool mbStandInLetsBallBounce = true;
    // Releases the held ball on the pass animation's frame. (Stand-in: recorded.)
    void DoPassRelease();
    // The save against the shot just launched, or against a shoot-to-score shot. (Stand-in: recorded.)
    void InitActionSaveSetup(bool mayReposition);
    void InitActionSTSSetup();
};
