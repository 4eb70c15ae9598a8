// The enumerations the match, its players and its ball share.
#pragma once

#include "engine/global/src/core/zkTypes.h"
