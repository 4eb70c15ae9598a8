// The benches: their rows, their clones and their helper points.
#include "global/src/world/StaticModelExplodable.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/WorldManager.h"

#include <cstdio>
#include <memory>

// Puts a bench at each matching helper point and gives it a clone of its category's intact model
// to show. The rows and their loaded flags are shared by a whole category, so its first bench
// loads the geometry and later ones reuse it. LoadGeometry must run before benches are made for a
// new stadium, or the flags would still vouch for the previous world's models.
// CreateExplodablesFromHelperObjects then fills the list that CleanUp empties.
ExplodableCategoryData StaticModelExplodable::sCategoryData[NUM_STATIC_MODEL_EXPLODABLE_CATEGORIES] = {
    {"environment/Sideline_Objects/bench1_base", "environment/Sideline_Objects/bench1_d",
     "environment/Sideline_Objects/bench1"},
    {"environment/Sideline_Objects/bench2_base", "environment/Sideline_Objects/bench2_d",
     "environment/Sideline_Objects/bench2"}};
bool StaticModelExplodable::bIsModelLoaded[NUM_STATIC_MODEL_EXPLODABLE_CATEGORIES] = {};
SidelineExplodableList StaticModelExplodable::sStaticModelExplodableList;
int StaticModelExplodable::sCloneCounter = 0;

StaticModelExplodable::StaticModelExplodable(StaticModelExplodableCategory category, const zkMatrix4& worldMatrix)
    : mCategory(category), mWorldMatrix(worldMatrix)
{
    ExplodableCategoryData& row = sCategoryData[mCategory];
    if (!bIsModelLoaded[mCategory])
        row.LoadGeometry(); // a row that fails keeps what it loaded; its pieces are all the bench has
    // Set even after a failed load, so a row is tried once per stadium and not again for each
    // bench.
    bIsModelLoaded[mCategory] = true;
    Initialize(row.mNumFragmentModels);
    World* world = WorldManager::s_World;
    DrawableObject* intact = world != nullptr && row.mUnexplodedModel != 0
                                 ? world->FindDrawableObject(row.mUnexplodedModel)
                                 : nullptr;
    if (intact == nullptr)
        return;
    // The loaded model only serves as the source for clones and stays hidden itself. The clone's
    // own visible flag is therefore set explicitly below, whatever Clone carries over.
    intact->m_uObjectFlags &= ~eOF_VISIBLE;
    std::unique_ptr<DrawableObject> clone(intact->Clone());
    if (clone == nullptr)
        return;
    char name[48];
    std::snprintf(name, sizeof(name), "UndestroyedModelClone_%d", sCloneCounter++);
    mCloneHash = zkStringHash(name);
    clone->m_matWorld = mWorldMatrix;
    clone->m_worldMatrixUpToDate = true;
    clone->m_uObjectFlags |= eOF_VISIBLE;
    // The raw pointer has to be taken before std::move empties the unique_ptr.
    mpUndestroyedModelDrawable = clone.get();
    world->AddOwnedDrawable(mCloneHash, std::move(clone));
}

const ExplodableCategoryData* StaticModelExplodable::GetCategoryData() const
{
    return &sCategoryData[mCategory];
}

void StaticModelExplodable::SetUnexplodedModelVisibility(bool visible)
{
    // The clone belongs to the world it was made in: touched only while that world still holds it.
    World* world = WorldManager::s_World;
    // The stored pointer is only compared here; it is used after the world has returned the same
    // object for mCloneHash.
    if (mpUndestroyedModelDrawable == nullptr || world == nullptr ||
        world->FindDrawableObject(mCloneHash) != mpUndestroyedModelDrawable)
        return;
    if (visible)
        mpUndestroyedModelDrawable->m_uObjectFlags |= eOF_VISIBLE;
    else
        mpUndestroyedModelDrawable->m_uObjectFlags &= ~eOF_VISIBLE;
}

bool StaticModelExplodable::LoadGeometry()
{
    // Only clears the flags; the loading itself happens in the constructor.
    for (bool& loaded : bIsModelLoaded)
        loaded = false;
    return true;
}

void StaticModelExplodable::CreateExplodablesFromHelperObjects()
{
    World* world = WorldManager::s_World;
    if (world == nullptr)
        return;
    const struct {
        const char* mName;
        StaticModelExplodableCategory mCategory;
    } kinds[] = {{"bench1", EXPLODABLE_BENCH1}, {"bench2", EXPLODABLE_BENCH2}};
    // When Append gives no node, that helper gets no bench and the loop goes on.
    for (const auto& [hash, helper] : world->GetHelpers())
        for (const auto& kind : kinds)
            if (world->CompareNameToGenericName(helper->m_szName, kind.mName) == 0)
                if (SidelineExplodableNode* node =
                        sStaticModelExplodableList.Append(SidelineExplodableNode::sSidelineExplodableNodeSlotPool))
                    node->mpExplodable = new StaticModelExplodable(kind.mCategory, helper->m_worldMatrix);
}

void StaticModelExplodable::CleanUp()
{
    SidelineExplodableManager::DeleteExplodables(sStaticModelExplodableList);
}
