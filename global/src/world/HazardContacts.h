// What the two field hazards share: how a contact of their trigger sphere names a victim, and the direction of a
// ground vector as a 16-bit angle.
#pragma once

#include "engine/global/src/math/math.h"

class PhysicsObject;
class cFielder;

// The fielder (never a goalkeeper) a hazard's sphere reached through `other`: a character's body or bone names
// that character; the ball names its owner, and a loose ball loses its pass target and shot in progress; a puck or
// a slick is marked for destruction and names nobody. `impact` (may be null) is set when the contact is heard: a
// ball faster than 10, or a puck not yet marked.
cFielder* HazardVictim(PhysicsObject* other, bool* impact);

// atan2(dy, dx) as a 16-bit angle (0 along +x, 0x4000 along +y).
u16 HazardAngleOf(float dx, float dy);
