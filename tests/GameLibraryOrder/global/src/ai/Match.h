#pragma once
#include "global/src/db/Db.h"
