// The sound ids the game plays by number: the character players' and the world players' types (made from the
// type lists, whose names the property tables use), the dialogue kinds a character picks variants of, the crowd's
// reactions, and how a stop picks among a type's tracked sounds.
#pragma once

#include "global/src/audio/SoundTypeList.h"

#define ZK_SFX_TYPE_ENUM(name) name,
enum eCharSFX : unsigned { ZK_CHAR_SFX_TYPES(ZK_SFX_TYPE_ENUM) NUM_CHARSFX };
enum eWorldSFX : unsigned { ZK_WORLD_SFX_TYPES(ZK_SFX_TYPE_ENUM) NUM_WORLDSFX };
#undef ZK_SFX_TYPE_ENUM

static_assert(NUM_CHARSFX == kNumCharSFXTypes && NUM_WORLDSFX == kNumWorldSFXTypes, "one list each");

// The kinds of voice line and footstep a character picks a random variant of.
enum CharDialogueType : unsigned {
    CHAR_DIALOGUE_ATTACK = 0,
    CHAR_DIALOGUE_GET_HIT,
    CHAR_DIALOGUE_HIT,
    CHAR_DIALOGUE_PAIN,
    CHAR_DIALOGUE_ELECTROCUTE,
    CHAR_DIALOGUE_WAVE,
    CHAR_DIALOGUE_EXERT,
    CHAR_DIALOGUE_KICK,
    CHAR_CLAP,
    CHAR_FOOTSTEP_WALK,
    CHAR_FOOTSTEP_RUN,
};

// Which tracked sound of a type a stop ends.
enum eSFXStopFlag : unsigned { SFX_STOP_ALL = 0, SFX_STOP_FIRST = 1, SFX_STOP_OLDEST = 2 };

// The crowd's reactions, each a set of variants.
enum CrowdReactionType : unsigned {
    CROWD_REACTION_OH_BIG = 0,
    CROWD_REACTION_OH_SMALL,
    CROWD_REACTION_YEAH_SMALL,
    CROWD_REACTION_BOO_SMALL,
    CROWD_REACTION_BOO_BIG,
};
