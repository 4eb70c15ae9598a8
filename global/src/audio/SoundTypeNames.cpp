// The type-name tables of the effect players, made from the type lists.
#include "global/src/audio/SoundTypeList.h"

#define ZK_SFX_TYPE_NAME(name) #name,

const char* const gCharSoundTable[kNumCharSFXTypes] = {ZK_CHAR_SFX_TYPES(ZK_SFX_TYPE_NAME)};
const char* const gWorldSoundTable[kNumWorldSFXTypes] = {ZK_WORLD_SFX_TYPES(ZK_SFX_TYPE_NAME)};

#undef ZK_SFX_TYPE_NAME
