// Pose-node pools stand-in.
#include "engine/global/src/sanim/PoseNodes.h"

#include "engine/global/src/core/zkCallTrace.h"

SlotPoolBase cPN_SAnimController::m_SAnimControllerSlotPool;
SlotPoolBase cPN_Blender::m_BlenderSlotPool;
SlotPoolBase cPN_SingleAxisBlender::m_SingleAxisBlenderSlotPool;
SlotPoolBase cPN_Feather::m_FeatherSlotPool;

void FreePoseNodeSlotPools()
{
    zkCallTrace::Record("FreePoseNodeSlotPools");
    SlotPoolBase::BaseFreeBlocks(&cPN_SAnimController::m_SAnimControllerSlotPool,
                                 SlotPoolEntrySize<cPN_SAnimController>());
    SlotPoolBase::BaseFreeBlocks(&cPN_Blender::m_BlenderSlotPool, SlotPoolEntrySize<cPN_Blender>());
    SlotPoolBase::BaseFreeBlocks(&cPN_SingleAxisBlender::m_SingleAxisBlenderSlotPool,
                                 SlotPoolEntrySize<cPN_SingleAxisBlender>());
    SlotPoolBase::BaseFreeBlocks(&cPN_Feather::m_FeatherSlotPool, SlotPoolEntrySize<cPN_Feather>());
}
