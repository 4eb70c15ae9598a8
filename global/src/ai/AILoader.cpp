// AI loader stand-in: the ball and the characters.
#include "global/src/ai/AILoader.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cCharacter.h"

AILoader TheAILoader;

bool AILoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheAILoader");
    CreateBall();
    CreateCharacters();
    return true;
}
