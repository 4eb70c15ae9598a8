// The AI loader: the ball, its prediction world and the ten characters of the match.
#include "global/src/ai/AILoader.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/physics/PhysicsFakeBall.h"

AILoader TheAILoader;

bool AILoader::StartLoad(LoadingManager*)
{
    zkCallTrace::Record("TheAILoader");
    CreateBall();
    FakeBallWorld::Init(g_pBall);
    CreateCharacters();
    return true;
}
