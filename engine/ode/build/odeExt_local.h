// The records the additions keep beside the library's worlds and bodies (shared by the layer's source files).
#pragma once

#include "engine/ode/build/odeExt.h"

#include <vector>

struct odeWorldRecord;

struct odeBodyRecord {
    dBodyID mBody = nullptr;
    odeWorldRecord* mpWorld = nullptr;
    odeBodyRecord* mpNext = nullptr; // toward older bodies
    odeBodyRecord* mpPrev = nullptr;
    bool mbKeepPosition = false;
    bool mbKeepRotation = false;
    // The state after the last clean step (at creation: the origin, at rest, unrotated).
    dReal mGoodPosition[3] = {0, 0, 0};
    dReal mGoodQuaternion[4] = {1, 0, 0, 0};
    dReal mGoodLinearVel[3] = {0, 0, 0};
    dReal mGoodAngularVel[3] = {0, 0, 0};
};

// What a step puts back on a body that keeps its position, rotation or accumulators.
struct odeStepSave {
    dReal mPosition[3];
    dQuaternion mQuaternion;
    dReal mForce[3];
    dReal mTorque[3];
};

struct odeWorldRecord {
    dWorldID mWorld = nullptr;
    odeBodyRecord* mpFirst = nullptr; // newest body
    int mClearAccumulators = 1;
    unsigned long mRandSeed = 0;
    int mLastRepairs = 0;
    std::vector<dxJointCharacter*> mCharacterJoints;
    std::vector<odeStepSave> mStepSaves; // one per body during a step; kept so a step allocates nothing
};

// The record of a world made by odeWorldCreate, or null.
odeWorldRecord* odeFindWorld(dWorldID world);
// Frees the character joint records of a world being destroyed (the library destroys the joints themselves).
void odeFreeCharacterJoints(odeWorldRecord& world);
// Gives the world's character joints its current CFM.
void odeApplyCharacterJointCFM(odeWorldRecord& world);
// Registers the three geometry classes; odeInitialise calls it once.
void odeRegisterGeometryClasses();
