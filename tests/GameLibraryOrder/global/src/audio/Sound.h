#pragma once
#include "global/src/ai/Match.h"
