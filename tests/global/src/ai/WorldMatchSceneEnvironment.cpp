// This executable's match tests run in the real world's scene.
#include "tests/global/src/world/WorldMatchSceneEnvironment.h"
