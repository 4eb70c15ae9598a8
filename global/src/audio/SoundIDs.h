// The sound ids the game plays by number: character sounds, world sounds of the stadium's general and crowd
// sets, voice-line types and how a character sound follows its character. (Stand-in: the ids in use so far, until
// the audio lands.)
#pragma once

enum eCharSFX : unsigned {
    CHARSFX_SUPER_RIGHT_LEG_SERVO = 1,
    CHARSFX_SUPER_LEFT_LEG_SERVO,
    CHARSFX_TURN,
    CHARSFX_THROW,
    CHARSFX_HIT_SLIDE,
    CHARSFX_JUMP,
    CHARSFX_LAND,
    CHARSFX_BODYFALL,
    CHARSFX_BODYFALL_BONECRUNCH,
    CHARSFX_KICK_ATTEMPT,
    CHARSFX_SLIDE,
    CHARSFX_NIS_SPIN_LOOP,
    CHARSFX_EFFORTS_HEAD_SHAKE,
    CHARSFX_GNARLO_HIT_NET,
    CHARSFX_EFFORTS_PERFECT_PASS,
    CHARSFX_GEN_STOS_JUMP,
    CHARSFX_GEN_STOS_FLOAT,
    CHARSFX_EFFORTS_STS_JUMP_01,
    CHARSFX_EFFORTS_STS_FLOAT_01,
    CHARSFX_EFFORTS_STS_KICK_01,
    CHARSFX_HEAD_POP,
    CHARSFX_PWRUP_AEGIS_IN_EFFECT,
    CHARSFX_PWRUP_MUSH_IN_EFFECT,
    CHARSFX_SUPER_KICK_WINDUP,
    CHARSFX_SHOT_WINDUP,
    CHARSFX_EFFORTS_SHOT_WINDUP,
    CHARSFX_PUCK_FREEZE_HIT,
    CHARSFX_PUCK_FREEZE_END,
    CHARSFX_EFFORTS_DAZED,
    CHARSFX_EFFORTS_KICK_SUPER,
    CHARSFX_ELECTROCUTED,
    CHARSFX_HIT_BODY,
    CHARSFX_HIT_BODY_BONE,
};

enum eWorldSFX : unsigned {
    BALLSFX_SLAP = 1,
    BALLSFX_CATCH_MOUTH,
    BALLSFX_THROW,
    BALLSFX_PASS,
    BALLSFX_PASS_VOLLEY,
    BALLSFX_PASS_VOLLEY_FLY,
    BALLSFX_PASS_PERFECT_FLY,
    BALLSFX_PASS_RECEIVE,
    BALLSFX_DRIBBLE,
    BALLSFX_CHEST,
    BALLSFX_KICK,
    BALLSFX_KICK_HARD,
    BALLSFX_KICK_ONETIMER,
    BALLSFX_KICK_S2S_REG,
    BALLSFX_KICK_S2S_FLAME,
    BALLSFX_KICK_S2S_CAPT,
    BALLSFX_HEADER,
    STADSFX_BALL_HITS_POST,
    CROWDSFX_EVENT_ANT_SMALL,
    CROWDSFX_EVENT_ANT_BIG,
    WORLDSFX_FILTER_START, // the slow-motion muffle
    WORLDSFX_HUD_TOGGLE_UP,   // the power-up slots swapped, sounded up and down in turn
    WORLDSFX_HUD_TOGGLE_DOWN,
};

enum CharDialogueType : unsigned {
    CHAR_DIALOGUE_ATTACK = 1,
    CHAR_DIALOGUE_PAIN,
    CHAR_DIALOGUE_WAVE,
    CHAR_DIALOGUE_HIT,
    CHAR_DIALOGUE_GET_HIT,
    CHAR_DIALOGUE_EXERT,
    CHAR_DIALOGUE_KICK,
    CHAR_DIALOGUE_ELECTROCUTE,
};

// How a character sound's position is updated: from the physics object or from the character's vectors.
enum ePosUpdateMethod : unsigned { POS_UPDATE_NONE = 0, PHYSOBJ = 1, VECTORS = 2 };

// Which tracked sound of a type a stop ends.
enum eSFXStopFlag : unsigned { SFX_STOP_ALL = 0, SFX_STOP_FIRST = 1, SFX_STOP_OLDEST = 2 };

// The crowd's reactions.
enum CrowdReactionType : unsigned { CROWD_REACTION_OH_SMALL = 1, CROWD_REACTION_YEAH_SMALL = 2 };
