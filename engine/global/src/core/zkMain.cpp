// Engine start-up.
#include "engine/global/src/core/zkMain.h"

#include "engine/global/src/core/zkTicker.h"

void zkInit()
{
    zkInitTicker();
}
