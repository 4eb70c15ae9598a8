// Menu character models.
#include "global/src/fe/FEAnimModelManager.h"

#include "engine/global/src/sanim/SAnim.h"

// Deletes the models through their virtual destructor and calls Destroy on each non-null clip
// before emptying the inventory.
FEAnimModelManager::~FEAnimModelManager()
{
    for (FEBasic3dModel*& model : mLoadedModels) {
        delete model;
        model = nullptr;
    }
    for (AnimEntry& entry : mAnimInventory)
        if (entry.mpAnim != nullptr)
            entry.mpAnim->Destroy();
    mAnimInventory.clear();
}
