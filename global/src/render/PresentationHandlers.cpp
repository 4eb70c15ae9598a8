// Presentation-side stand-ins.
#include "global/src/render/PresentationHandlers.h"

#include "engine/global/src/core/zkCallTrace.h"

// Records the call on zkCallTrace and ignores the position.
void StadiumCameraFlashes(const zkVector3&)
{
    zkCallTrace::Record("StadiumCameraFlashes");
}
