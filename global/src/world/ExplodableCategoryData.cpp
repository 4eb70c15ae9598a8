// Loading a sideline explodable's model files into the current world.
#include "global/src/world/ExplodableCategoryData.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/WorldManager.h"

namespace {

// Loads one file with a drawable for every model; appends the model hashes to the row's list from `first`
// (at most up to its end) and gives their count. False when the file does not load.
bool LoadPieces(World& world, const char* name, u32* list, int first, int* count)
{
    *count = 0;
    if (!world.LoadGeometry(name, true, true)) {
        zkPrintf("Error: sideline model %s cannot be loaded\n", name);
        return false;
    }
    const int room = ExplodableCategoryData::kMaxFragmentModels - first;
    const int loaded = static_cast<int>(world.m_uNumModels);
    if (loaded > room)
        zkPrintf("Warning: sideline model %s holds %d pieces; the first %d are kept\n", name, loaded, room);
    *count = loaded < room ? loaded : room;
    for (int i = 0; i < *count; ++i)
        list[first + i] = world.m_pModels[i].id;
    return true;
}

} // namespace

u32 SidelineExplodableTextureLoadCallback(u32 texture)
{
    return texture;
}

bool ExplodableCategoryData::LoadGeometry()
{
    World* world = WorldManager::s_World;
    if (world == nullptr)
        return false;
    bool loaded = true;
    {
        const glxScopedLoadCallback callback(SidelineExplodableTextureLoadCallback);
        int stationary = 0;
        int flying = 0;
        mNumStationaryFragments = mNumFragmentModels = 0;
        mUnexplodedModel = 0;
        loaded = LoadPieces(*world, mBaseModelName, mFragmentModelList, 0, &stationary);
        mNumStationaryFragments = mNumFragmentModels = stationary;
        if (loaded) {
            loaded = LoadPieces(*world, mFragmentModelName, mFragmentModelList, stationary, &flying);
            mNumFragmentModels = stationary + flying;
        }
        if (loaded && mUnexplodedModelName != nullptr) {
            loaded = world->LoadGeometry(mUnexplodedModelName, true, false);
            if (loaded && world->m_uNumModels > 0) {
                mUnexplodedModel = world->m_pModels[0].id;
                if (DrawableObject* intact = world->FindDrawableObject(mUnexplodedModel)) {
                    intact->m_uObjectFlags &= ~eOF_VISIBLE;
                    intact->m_bRenderPlanarShadow = true;
                }
            } else if (!loaded) {
                zkPrintf("Error: sideline model %s cannot be loaded\n", mUnexplodedModelName);
            }
        }
    }
    // The pieces start hidden and translucent, each remembering where it was modelled relative to the object;
    // also after a failure, so the pieces loaded so far never show on an intact object.
    for (int i = 0; i < mNumFragmentModels; ++i) {
        DrawableObject* piece = world->FindDrawableObject(mFragmentModelList[i]);
        if (piece == nullptr) {
            mInitialTransforms[i].SetIdentity();
            continue;
        }
        piece->m_uObjectFlags &= ~eOF_VISIBLE;
        piece->m_uObjectCreationFlags |= eOC_TRANSLUCENCY_MASK;
        mInitialTransforms[i] = piece->GetWorldMatrix();
    }
    return loaded;
}
