#pragma once
#include "engine/core/Types.h"
