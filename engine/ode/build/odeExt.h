// The engine's additions to the rigid-body library, built on its public interface: process start-up, a world
// record of our own beside each library world (newest-first body list, kept accumulators, update modes, the
// non-finite guard and a private random seed), deferred destruction while a space collides, the character joint
// and the three extra geometry classes.
#pragma once

#include <ode/ode.h>

// Starts the library once per process (repeat calls do nothing) and registers the column, finite-plane and
// rounded-corner classes. The library is closed only when the process exits: closing it drops the user classes.
// Library messages go to zkPrintf ("Warning: ..."); its internal errors are printed ("Error: ...") and break.
void odeInitialise();

// A library world with this engine's defaults (CFM 0.00001, ERP 0.2, auto-disable thresholds 0.001 over 10 idle
// steps, 20 quick-step iterations with over-relaxation 1.3) and its own record: clear-accumulators switch 1, an
// empty body list, random seed 0.
dWorldID odeWorldCreate();
// Destroys the world with every body and joint still in it, and its record.
void odeWorldDestroy(dWorldID world);
// The world's CFM; the character joints made in it take the new value too (motors copy CFM when made).
void odeWorldSetCFM(dWorldID world, dReal cfm);

// A body in `world`, put at the head of the world's body list.
dBodyID odeBodyCreate(dWorldID world);
// Unlinks the body from its world's list and destroys it. While a space of the process collides (odeSpaceCollide)
// the body is disabled and unlinked at once and destroyed after the pass.
void odeBodyDestroy(dBodyID body);
// Destroys a geometry; deferred like odeBodyDestroy while a space collides (disabled and its data cleared at once).
void odeGeomDestroy(dGeomID geom);
// Runs the library's collision of `space` with the deferral above in force for the callback's duration.
void odeSpaceCollide(dSpaceID space, void* data, dNearCallback* callback);

// 1 (the default): every step clears the force and torque accumulators. 0: they keep their contents into the
// next step, the torque multiplied by the step.
void dWorldSetClearAccumulators(dWorldID world, int clear);
// 0 for either argument makes the step leave the body's position (or orientation) as it was; velocities still
// change. Both update after body creation.
void dBodySetUpdateMode(dBodyID body, int updatePosition, int updateRotation);
// The world's bodies, newest first; null after the last (and for a body the engine did not create).
dBodyID dWorldGetFirstBody(dWorldID world);
dBodyID dBodyGetNextBody(dBodyID body);

// One quick step of `dt` seconds with the additions: non-finite torque or angular velocity is repaired (message
// "Bad Angular Velocity Found!\n", both zeroed, orientation identity), any other non-finite body state is
// reported and the body put back to its last good state (after the last clean step, else its creation);
// contact-free update modes and kept accumulators as set above; the world's own random seed is swapped in, so
// stepping one world never changes another's outcome.
void odeWorldQuickStep(dWorldID world, dReal dt);
// Bodies repaired or reset by the world's last step (for tests and diagnostics).
int odeWorldLastRepairs(dWorldID world);

// The character joint: holds its body's angular velocity at zero and, when the no-motion direction is not zero,
// its velocity along R·direction (R the body's rotation) at zero. No positional correction.
struct dxJointCharacter;
typedef dxJointCharacter* dJointCharacterID;
// A character joint in `world` (and `group` when not null: then the group owns the library joints).
dJointCharacterID dJointCreateCharacter(dWorldID world, dJointGroupID group);
void dJointAttachCharacter(dJointCharacterID joint, dBodyID body);
// The direction in the body's frame; (0, 0, 0) leaves linear motion free.
void dJointSetCharacterNoMotionDirection(dJointCharacterID joint, const dVector3 direction);
void dJointDestroyCharacter(dJointCharacterID joint);

// The extra geometry classes (class numbers valid after odeInitialise).
extern int dColumnClassUser;
extern int dFinitePlaneClassUser;
extern int dRoundedCornerClassUser;

// An infinite vertical column (along world z) of `radius`.
dGeomID dCreateColumn(dSpaceID space, dReal radius);
void dGeomColumnGetParams(dGeomID column, dReal* radius);
// A plane piece in the geometry's local x-y plane, local z its normal. A one-sided plane always pushes a sphere
// to its front; an error-correction depth other than -1 drops contacts deeper than it.
dGeomID dCreateFinitePlane(dSpaceID space, dReal xMin, dReal xMax, dReal yMin, dReal yMax, bool isOneSided,
                           dReal errorCorrectionDepth);
// A concave quarter-circle wall of `radius` about the geometry's position, facing the quadrant of larger x
// (positiveX) or smaller x, larger y (positiveY) or smaller y.
dGeomID dCreateRoundedCorner(dSpaceID space, dReal radius, bool positiveX, bool positiveY);

// Nothing is cached by the additions; kept for callers that clear caches at teardown.
void dClearCachedData();
