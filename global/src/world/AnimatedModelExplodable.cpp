// The camera operators' explodables.
#include "global/src/world/AnimatedModelExplodable.h"

#include "global/src/world/SkinAnimatedNPC.h"

ExplodableCategoryData AnimatedModelExplodable::sCategoryData[NUM_ANIMATED_MODEL_EXPLODABLE_CATEGORIES] = {
    {"environment/Sideline_Objects/camera_base", "environment/Sideline_Objects/camera_d", nullptr},
    {"environment/Sideline_Objects/standupcamera_base", "environment/Sideline_Objects/standupcamera_d", nullptr}};
bool AnimatedModelExplodable::bIsModelLoaded[NUM_ANIMATED_MODEL_EXPLODABLE_CATEGORIES] = {};
SidelineExplodableList AnimatedModelExplodable::sAnimatedModelExplodableList;

AnimatedModelExplodable::AnimatedModelExplodable(AnimatedModelExplodableCategory category, SkinAnimatedNPC* npc)
    : mpAnimatedNPC(npc), mCategory(category)
{
    ExplodableCategoryData& row = sCategoryData[mCategory];
    if (!bIsModelLoaded[mCategory])
        row.LoadGeometry(); // a row that fails keeps what it loaded
    bIsModelLoaded[mCategory] = true;
    Initialize(row.mNumFragmentModels);
    if (SidelineExplodableNode* node =
            sAnimatedModelExplodableList.Append(SidelineExplodableNode::sSidelineExplodableNodeSlotPool))
        node->mpExplodable = this;
}

const ExplodableCategoryData* AnimatedModelExplodable::GetCategoryData() const
{
    return &sCategoryData[mCategory];
}

void AnimatedModelExplodable::SetUnexplodedModelVisibility(bool visible)
{
    if (mpAnimatedNPC != nullptr)
        mpAnimatedNPC->mbIsVisible = visible;
}

const zkMatrix4& AnimatedModelExplodable::GetWorldMatrix() const
{
    static const zkMatrix4 kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    return mpAnimatedNPC != nullptr ? mpAnimatedNPC->mWorldMatrix : kIdentity;
}

bool AnimatedModelExplodable::LoadGeometry()
{
    for (bool& loaded : bIsModelLoaded)
        loaded = false;
    return true;
}

void AnimatedModelExplodable::CleanUp()
{
    SidelineExplodableManager::DeleteExplodables(sAnimatedModelExplodableList);
}
