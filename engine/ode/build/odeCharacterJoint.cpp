// The character joint: an angular motor holding the body's spin at zero about world x, y and z, and a linear motor
// holding its velocity along the no-motion direction (kept in the body's frame) at zero. Both act on the one body
// against the static world, with unlimited force and no positional correction.
#include "engine/ode/build/odeExt_local.h"

#include <algorithm>
#include <cfloat>

struct dxJointCharacter {
    dJointID mAngular = nullptr;
    dJointID mLinear = nullptr;
    dBodyID mBody = nullptr;
    dVector3 mDirection = {0, 0, 0, 0};
    odeWorldRecord* mpWorld = nullptr;
};

namespace {

// Motors copy the world's CFM when made; the world's current value is given again after SetCFM.
void ApplyCFM(dxJointCharacter& j, dReal cfm)
{
    dJointSetAMotorParam(j.mAngular, dParamCFM, cfm);
    dJointSetAMotorParam(j.mAngular, dParamCFM2, cfm);
    dJointSetAMotorParam(j.mAngular, dParamCFM3, cfm);
    dJointSetLMotorParam(j.mLinear, dParamCFM, cfm);
}

// The linear motor's axis from the direction and the body's rotation. A zero axis would stop the library, so a
// zero direction leaves the motor without axes.
void ApplyDirection(dxJointCharacter& j)
{
    const dReal* d = j.mDirection;
    if (j.mBody == nullptr || (d[0] == 0 && d[1] == 0 && d[2] == 0)) {
        dJointSetLMotorNumAxes(j.mLinear, 0);
        return;
    }
    dVector3 world;
    dBodyVectorToWorld(j.mBody, d[0], d[1], d[2], world);
    dJointSetLMotorNumAxes(j.mLinear, 1);
    // Relative to body 1: the library stores the axis in the body's frame, so it turns with the body.
    dJointSetLMotorAxis(j.mLinear, 0, 1, world[0], world[1], world[2]);
}

} // namespace

dJointCharacterID dJointCreateCharacter(dWorldID world, dJointGroupID group)
{
    dxJointCharacter* j = new dxJointCharacter;
    j->mAngular = dJointCreateAMotor(world, group);
    dJointSetAMotorMode(j->mAngular, dAMotorUser);
    dJointSetAMotorNumAxes(j->mAngular, 3);
    const int vel[3] = {dParamVel, dParamVel2, dParamVel3};
    const int fmax[3] = {dParamFMax, dParamFMax2, dParamFMax3};
    for (int k = 0; k < 3; ++k) {
        dJointSetAMotorParam(j->mAngular, vel[k], 0);
        dJointSetAMotorParam(j->mAngular, fmax[k], FLT_MAX);
    }
    j->mLinear = dJointCreateLMotor(world, group);
    dJointSetLMotorNumAxes(j->mLinear, 0);
    dJointSetLMotorParam(j->mLinear, dParamVel, 0);
    dJointSetLMotorParam(j->mLinear, dParamFMax, FLT_MAX);
    if (odeWorldRecord* w = odeFindWorld(world)) {
        j->mpWorld = w;
        w->mCharacterJoints.push_back(j);
    }
    return j;
}

void dJointAttachCharacter(dJointCharacterID j, dBodyID body)
{
    j->mBody = body;
    dJointAttach(j->mAngular, body, nullptr);
    dJointAttach(j->mLinear, body, nullptr);
    if (body != nullptr) {
        // World axes (relative mode 0).
        dJointSetAMotorAxis(j->mAngular, 0, 0, 1, 0, 0);
        dJointSetAMotorAxis(j->mAngular, 1, 0, 0, 1, 0);
        dJointSetAMotorAxis(j->mAngular, 2, 0, 0, 0, 1);
    }
    ApplyDirection(*j);
}

void dJointSetCharacterNoMotionDirection(dJointCharacterID j, const dVector3 direction)
{
    j->mDirection[0] = direction[0];
    j->mDirection[1] = direction[1];
    j->mDirection[2] = direction[2];
    ApplyDirection(*j);
}

void dJointDestroyCharacter(dJointCharacterID j)
{
    if (j == nullptr)
        return;
    if (j->mpWorld != nullptr) {
        auto& list = j->mpWorld->mCharacterJoints;
        list.erase(std::remove(list.begin(), list.end(), j), list.end());
    }
    dJointDestroy(j->mAngular);
    dJointDestroy(j->mLinear);
    delete j;
}

void odeFreeCharacterJoints(odeWorldRecord& world)
{
    for (dxJointCharacter* j : world.mCharacterJoints)
        delete j;
    world.mCharacterJoints.clear();
}

void odeApplyCharacterJointCFM(odeWorldRecord& world)
{
    const dReal cfm = dWorldGetCFM(world.mWorld);
    for (dxJointCharacter* j : world.mCharacterJoints)
        ApplyCFM(*j, cfm);
}
