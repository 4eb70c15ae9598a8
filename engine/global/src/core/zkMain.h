// The engine's own start-up, the first call of the game's start-up.
#pragma once

void zkInit();
