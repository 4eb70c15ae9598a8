// The ten characters of a match: created from the match's settings, destroyed with the match.
#pragma once

#include "global/src/ai/cCharacter.h"

// Creating the characters creates the match's animation-tag interpreter; destroying them destroys it.
// (Stand-in: passive fielders and goalkeepers without models, skeleton or body.)
void CreateCharacters();
void DestroyCharacters();
