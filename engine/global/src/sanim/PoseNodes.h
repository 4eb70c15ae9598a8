// The pose-tree nodes' slot pools. After a teardown every block of them is freed, which requires that no node
// is still alive. (Stand-in: the pools only, until skeletal animation lands.)
#pragma once

#include "engine/global/src/core/zkSlotPool.h"

class cPN_SAnimController {
public:
    static SlotPoolBase m_SAnimControllerSlotPool;
    u8 mStorage[96];
};

class cPN_Blender {
public:
    static SlotPoolBase m_BlenderSlotPool;
    u8 mStorage[64];
};

class cPN_SingleAxisBlender {
public:
    static SlotPoolBase m_SingleAxisBlenderSlotPool;
    u8 mStorage[64];
};

class cPN_Feather {
public:
    static SlotPoolBase m_FeatherSlotPool;
    u8 mStorage[48];
};

// Frees every block of the four pools.
void FreePoseNodeSlotPools();
