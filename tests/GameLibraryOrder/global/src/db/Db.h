#pragma once
#include "global/src/pad/Pad.h"
