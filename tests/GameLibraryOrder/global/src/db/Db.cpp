#include "global/src/db/Db.h"
#include "global/src/fe/Names.h"
// #include "global/src/main/Main.h" (a comment)
