// Character drawable stand-in.
#include "global/src/render/DrawableCharacter.h"

bool DrawableCharacter::sSTSLighting = false;
