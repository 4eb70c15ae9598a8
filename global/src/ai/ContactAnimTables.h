// The fielders' contact-animation tables: for a pass received (standing or on the run, on the ground or in the
// air) and for a one-timer, the clip that meets the ball, the frame at which it touches it and the incoming angles
// it covers; and the falls' get-up frames. Shared by the match and by the class-set generator, whose clips must
// reach those frames.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// One row of a contact-animation table: the animation, the frame at which it touches the ball, the angle range.
struct LooseBallContactAnimInfo {
    s32 nAnimID = 0;
    float fAnimContactFrame = 0.0f;
    u16 aIncomingAngleMin = 0;
    u16 aIncomingAngleMax = 0xFFFF;
};

struct ContactTable {
    const LooseBallContactAnimInfo* rows;
    int count;
};

// The receive tables, by standing (idle) or on the run (lead) and by ground or air (volley).
extern const ContactTable g_IdleGroundContactAnims;
extern const ContactTable g_IdleVolleyContactAnims;
extern const ContactTable g_LeadGroundContactAnims;
extern const ContactTable g_LeadVolleyContactAnims;
// The one-timer tables, the same way.
extern const ContactTable g_OneTimerIdleGroundContactAnims;
extern const ContactTable g_OneTimerIdleVolleyContactAnims;
extern const ContactTable g_OneTimerLeadGroundContactAnims;
extern const ContactTable g_OneTimerLeadVolleyContactAnims;

// All eight, receive tables first.
extern const ContactTable* const g_AllContactTables[8];

// The reactions that put a fielder on the ground, with the frame by which it is back on its feet (negative: the
// clip's own frame count, it lies until the clip ends).
struct GetUpFrame {
    s32 anim;
    float frame;
};
extern const GetUpFrame g_GetUpFrames[18];
