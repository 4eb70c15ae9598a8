// Fixed-size types used everywhere: the platform's own (u8 … f64), so the engine and the platform share one set.
#pragma once

#include "platform/base/PlatformTypes.h"
