// Pause menu stand-in.
#include "global/src/fe/PauseMenuScene.h"

eFEINPUT_PAD PauseMenuScene::mControllingInput = FE_ALL_PADS;
