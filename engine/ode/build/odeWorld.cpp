// Process start-up of the rigid-body library, the world and body records, deferred destruction during
// collision, and the world step with its guards.
#include "engine/ode/build/odeExt_local.h"

#include "engine/global/src/core/zkDebug.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

// Never destroyed: worlds may outlive static destruction at exit.
std::unordered_map<dWorldID, odeWorldRecord*>& s_worlds = *new std::unordered_map<dWorldID, odeWorldRecord*>;
// Finds the record of a body made in a tracked world. An entry goes when odeBodyDestroy or
// odeWorldDestroy deletes the record it points to.
std::unordered_map<dBodyID, odeBodyRecord*>& s_bodies = *new std::unordered_map<dBodyID, odeBodyRecord*>;

// While a space collides the library has it locked: destruction waits for the end of the pass.
int s_collideDepth = 0;
// Bodies waiting here have already lost their record; only the library's object is left to
// destroy.
std::vector<dBodyID>& s_pendingBodies = *new std::vector<dBodyID>;
std::vector<dGeomID>& s_pendingGeoms = *new std::vector<dGeomID>;

void PrintLibraryReport(const char* kind, int number, const char* fmt, va_list args)
{
    // Longer messages are cut to 255 characters, as vsnprintf bounds the write and ends the text
    // with a zero.
    char text[256];
    vsnprintf(text, sizeof(text), fmt, args);
    zkPrintf("%s: rigid-body library %d: %s\n", kind, number, text);
}
void OnLibraryMessage(int number, const char* fmt, va_list args)
{
    PrintLibraryReport("Warning", number, fmt, args);
}
void OnLibraryError(int number, const char* fmt, va_list args)
{
    PrintLibraryReport("Error", number, fmt, args);
    zkBreak();
}

void CloseLibrary()
{
    dCloseODE();
}

// False for infinities as well as for values that are not numbers.
bool Finite(const dReal* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// Repairs or resets a body whose state is not finite; true when it had to.
bool GuardBody(odeBodyRecord& rec)
{
    const dBodyID b = rec.mBody;
    bool repaired = false;
    // Bad spin is handled first and costs only the rotation: the body loses its torque and angular
    // velocity and returns to the unrotated pose, but keeps its position and linear motion.
    if (!Finite(dBodyGetTorque(b), 3) || !Finite(dBodyGetAngularVel(b), 3)) {
        zkPrintf("Bad Angular Velocity Found!\n");
        dBodySetTorque(b, 0, 0, 0);
        dBodySetAngularVel(b, 0, 0, 0);
        const dQuaternion identity = {1, 0, 0, 0};
        dBodySetQuaternion(b, identity);
        repaired = true;
    }
    // Looks at the body after the repair above. If this part fails too, the whole last good state
    // is restored and its quaternion replaces the identity just set.
    if (!Finite(dBodyGetPosition(b), 3) || !Finite(dBodyGetQuaternion(b), 4) || !Finite(dBodyGetLinearVel(b), 3) ||
        !Finite(dBodyGetForce(b), 3)) {
        zkPrintf("Error: a rigid body's position, orientation, velocity or force is not a finite number; the body "
                 "goes back to its last good state\n");
        dBodySetPosition(b, rec.mGoodPosition[0], rec.mGoodPosition[1], rec.mGoodPosition[2]);
        dBodySetQuaternion(b, rec.mGoodQuaternion);
        dBodySetLinearVel(b, rec.mGoodLinearVel[0], rec.mGoodLinearVel[1], rec.mGoodLinearVel[2]);
        dBodySetAngularVel(b, rec.mGoodAngularVel[0], rec.mGoodAngularVel[1], rec.mGoodAngularVel[2]);
        // Accumulators are not part of the good state, so they restart from zero.
        dBodySetForce(b, 0, 0, 0);
        dBodySetTorque(b, 0, 0, 0);
        repaired = true;
    }
    return repaired;
}

// Call it only right after GuardBody, which ensures the values are finite. Otherwise a bad state
// would be stored as the one to fall back on.
void KeepGoodState(odeBodyRecord& rec)
{
    const dReal* p = dBodyGetPosition(rec.mBody);
    const dReal* q = dBodyGetQuaternion(rec.mBody);
    const dReal* v = dBodyGetLinearVel(rec.mBody);
    const dReal* w = dBodyGetAngularVel(rec.mBody);
    for (int i = 0; i < 3; ++i) {
        rec.mGoodPosition[i] = p[i];
        rec.mGoodLinearVel[i] = v[i];
        rec.mGoodAngularVel[i] = w[i];
    }
    for (int i = 0; i < 4; ++i)
        rec.mGoodQuaternion[i] = q[i];
}

// Takes the record out of its world's list without touching its own links, so it must be deleted
// or relinked afterwards. A record with no predecessor is the head, and the world's first pointer
// moves on instead.
void Unlink(odeBodyRecord* rec)
{
    if (rec->mpPrev != nullptr)
        rec->mpPrev->mpNext = rec->mpNext;
    else
        rec->mpWorld->mpFirst = rec->mpNext;
    if (rec->mpNext != nullptr)
        rec->mpNext->mpPrev = rec->mpPrev;
}

// What one body carries across the library's step.
void Copy3(dReal* out, const dReal* in)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

} // namespace

// Starts the library once per process. Functions that make worlds or extension geometries call it
// first, so callers need no start-up step of their own.
void odeInitialise()
{
    static bool s_started = false;
    if (s_started)
        return;
    // Set before the work begins, so a nested call returns at once.
    s_started = true;
    // Must come before the other library calls here; the geometry classes can be registered only
    // once the library is running.
    dInitODE2(0);
    dSetMessageHandler(OnLibraryMessage);
    dSetErrorHandler(OnLibraryError);
    dSetDebugHandler(OnLibraryError);
    odeRegisterGeometryClasses();
    std::atexit(CloseLibrary);
}

// A world made directly through the library has no record and gives null. Callers then fall back
// to plain library behaviour or do nothing.
odeWorldRecord* odeFindWorld(dWorldID world)
{
    const auto it = s_worlds.find(world);
    return it == s_worlds.end() ? nullptr : it->second;
}

dWorldID odeWorldCreate()
{
    odeInitialise();
    const dWorldID world = dWorldCreate();
    // Worlds start without gravity; a caller that wants it has to set it.
    dWorldSetGravity(world, 0, 0, 0);
    dWorldSetERP(world, 0.2);
    dWorldSetCFM(world, 0.00001);
    dWorldSetAutoDisableLinearThreshold(world, 0.001);
    dWorldSetAutoDisableAngularThreshold(world, 0.001);
    // A body counts as idle after 10 quiet steps; the time of 0 below leaves the step count alone
    // to decide. These calls set the limits but do not switch auto-disabling on.
    dWorldSetAutoDisableSteps(world, 10);
    dWorldSetAutoDisableTime(world, 0);
    dWorldSetQuickStepNumIterations(world, 20);
    dWorldSetQuickStepW(world, 1.3);
    dWorldSetContactMaxCorrectingVel(world, dInfinity);
    dWorldSetContactSurfaceLayer(world, 0);
    odeWorldRecord* rec = new odeWorldRecord;
    rec->mWorld = world;
    // The map holds the only lasting pointer to the record, which odeWorldDestroy deletes.
    s_worlds[world] = rec;
    return world;
}

void odeWorldDestroy(dWorldID world)
{
    odeWorldRecord* rec = odeFindWorld(world);
    if (rec != nullptr) {
        for (odeBodyRecord* b = rec->mpFirst; b != nullptr;) {
            // The link is read before the record that holds it is deleted.
            odeBodyRecord* next = b->mpNext;
            s_bodies.erase(b->mBody);
            delete b;
            b = next;
        }
        odeFreeCharacterJoints(*rec);
        s_worlds.erase(world);
        delete rec;
    }
    // Also destroys the world's remaining bodies and joints, which is why the loop above drops
    // only their records.
    dWorldDestroy(world);
}

void odeWorldSetCFM(dWorldID world, dReal cfm)
{
    dWorldSetCFM(world, cfm);
    // The character joints are given the new value explicitly; without this they would keep the
    // CFM they were last given.
    if (odeWorldRecord* rec = odeFindWorld(world))
        odeApplyCharacterJointCFM(*rec);
}

dBodyID odeBodyCreate(dWorldID world)
{
    const dBodyID body = dBodyCreate(world);
    if (odeWorldRecord* w = odeFindWorld(world)) {
        odeBodyRecord* rec = new odeBodyRecord;
        rec->mBody = body;
        rec->mpWorld = w;
        // New records go in at the head, so walks over the list run from the newest body to the
        // oldest.
        rec->mpNext = w->mpFirst;
        if (w->mpFirst != nullptr)
            w->mpFirst->mpPrev = rec;
        w->mpFirst = rec;
        s_bodies[body] = rec;
    }
    return body;
}

void odeBodyDestroy(dBodyID body)
{
    if (body == nullptr)
        return;
    if (const auto it = s_bodies.find(body); it != s_bodies.end()) {
        // Unlinking reads the record's neighbours and world, so it has to come before the delete.
        // The record goes at once even if the body must wait, and later steps and walks no longer
        // see it.
        Unlink(it->second);
        delete it->second;
        s_bodies.erase(it);
    }
    if (s_collideDepth > 0) {
        // For the rest of the pass, callbacks that still meet this body find null user data
        // instead of a pointer to an owner that may be gone.
        dBodySetData(body, nullptr);
        dBodyDisable(body);
        s_pendingBodies.push_back(body);
        return;
    }
    dBodyDestroy(body);
}

void odeGeomDestroy(dGeomID geom)
{
    if (geom == nullptr)
        return;
    if (s_collideDepth > 0) {
        dGeomSetData(geom, nullptr);
        // A disabled geometry is skipped by the rest of the collision pass.
        dGeomDisable(geom);
        s_pendingGeoms.push_back(geom);
        return;
    }
    dGeomDestroy(geom);
}

void odeSpaceCollide(dSpaceID space, void* data, dNearCallback* callback)
{
    ++s_collideDepth;
    dSpaceCollide(space, data, callback);
    // A callback may collide nested spaces through this function. Only the outermost call empties
    // the queues, since the outer space is still locked until then.
    if (--s_collideDepth > 0)
        return;
    // Bodies first: destroying a body detaches its geometries, which may then go.
    std::vector<dBodyID> bodies;
    // Swapping into a local leaves the shared queue empty before anything is destroyed, so the
    // loop never runs over a list that could change.
    bodies.swap(s_pendingBodies);
    for (dBodyID b : bodies)
        dBodyDestroy(b);
    std::vector<dGeomID> geoms;
    geoms.swap(s_pendingGeoms);
    for (dGeomID g : geoms)
        dGeomDestroy(g);
}

void dWorldSetClearAccumulators(dWorldID world, int clear)
{
    if (odeWorldRecord* rec = odeFindWorld(world))
        rec->mClearAccumulators = clear;
}

// Zero means that odeWorldQuickStep puts the old position or rotation back after stepping; the
// velocities still change. Bodies without a record are not affected.
void dBodySetUpdateMode(dBodyID body, int updatePosition, int updateRotation)
{
    if (const auto it = s_bodies.find(body); it != s_bodies.end()) {
        it->second->mbKeepPosition = updatePosition == 0;
        it->second->mbKeepRotation = updateRotation == 0;
    }
}

dBodyID dWorldGetFirstBody(dWorldID world)
{
    const odeWorldRecord* rec = odeFindWorld(world);
    return rec != nullptr && rec->mpFirst != nullptr ? rec->mpFirst->mBody : nullptr;
}

// Continues the walk toward older bodies and gives null at the end or for a body without a record.
// A loop that destroys bodies must fetch the next one first.
dBodyID dBodyGetNextBody(dBodyID body)
{
    const auto it = s_bodies.find(body);
    if (it == s_bodies.end() || it->second->mpNext == nullptr)
        return nullptr;
    return it->second->mpNext->mBody;
}

// Counts repairs, not bodies: a body repaired both before and after the step adds 2.
int odeWorldLastRepairs(dWorldID world)
{
    const odeWorldRecord* rec = odeFindWorld(world);
    return rec != nullptr ? rec->mLastRepairs : 0;
}

void odeWorldQuickStep(dWorldID world, dReal dt)
{
    odeWorldRecord* w = odeFindWorld(world);
    if (w == nullptr) {
        dWorldQuickStep(world, dt);
        return;
    }
    w->mLastRepairs = 0;
    std::vector<odeStepSave>& saves = w->mStepSaves;
    saves.clear();
    for (odeBodyRecord* b = w->mpFirst; b != nullptr; b = b->mpNext) {
        // The library stops on a non-finite number inside its step, so nothing non-finite may enter it.
        if (GuardBody(*b))
            ++w->mLastRepairs;
        // Saved after the guard, so whatever is put back later is finite.
        odeStepSave s;
        Copy3(s.mPosition, dBodyGetPosition(b->mBody));
        dBodyCopyQuaternion(b->mBody, s.mQuaternion);
        Copy3(s.mForce, dBodyGetForce(b->mBody));
        Copy3(s.mTorque, dBodyGetTorque(b->mBody));
        saves.push_back(s);
    }

    // The library has one random seed for the whole process, and its quick step draws from it.
    // Swapping in the world's own seed keeps its sequence independent of other worlds and callers,
    // and the outer seed is restored afterwards.
    const unsigned long outerSeed = dRandGetSeed();
    dRandSetSeed(w->mRandSeed);
    dWorldQuickStep(world, dt);
    w->mRandSeed = dRandGetSeed();
    dRandSetSeed(outerSeed);

    // Saves are matched to bodies by position alone, so the body list must not change between the
    // two walks.
    size_t i = 0;
    for (odeBodyRecord* b = w->mpFirst; b != nullptr; b = b->mpNext, ++i) {
        const odeStepSave& s = saves[i];
        if (b->mbKeepPosition)
            dBodySetPosition(b->mBody, s.mPosition[0], s.mPosition[1], s.mPosition[2]);
        if (b->mbKeepRotation)
            dBodySetQuaternion(b->mBody, s.mQuaternion);
        // The library always clears what it stepped; kept accumulators are put back, the torque times the step.
        if (w->mClearAccumulators == 0 && dBodyIsEnabled(b->mBody)) {
            dBodySetForce(b->mBody, s.mForce[0], s.mForce[1], s.mForce[2]);
            dBodySetTorque(b->mBody, s.mTorque[0] * dt, s.mTorque[1] * dt, s.mTorque[2] * dt);
        }
        // Runs after the kept values are put back and before the state is recorded, so the
        // recorded state includes them and is checked.
        if (GuardBody(*b))
            ++w->mLastRepairs;
        KeepGoodState(*b);
    }
}

void dClearCachedData() {}
