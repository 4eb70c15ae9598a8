// A bench beside the field that a blast can blow apart: placed by a world helper point, shown through its own
// clone of the category's intact model.
#pragma once

#include "global/src/world/ExplodableCategoryData.h"
#include "global/src/world/SidelineExplodableManager.h"

class DrawableObject;

enum StaticModelExplodableCategory : s32 {
    EXPLODABLE_BENCH1 = 0,
    EXPLODABLE_BENCH2 = 1,
    NUM_STATIC_MODEL_EXPLODABLE_CATEGORIES = 2
};

class StaticModelExplodable : public SidelineExplodable {
public:
    // Loads the category's row when the current world does not have it yet, and shows a clone of the intact
    // model at `worldMatrix`, registered with the world as "UndestroyedModelClone_<n>" (n counts every bench
    // of the run).
    StaticModelExplodable(StaticModelExplodableCategory category, const zkMatrix4& worldMatrix);

    const ExplodableCategoryData* GetCategoryData() const override;
    // Shows or hides the clone (nothing when the bench has none or its world is gone).
    void SetUnexplodedModelVisibility(bool visible) override;
    const zkMatrix4& GetWorldMatrix() const override { return mWorldMatrix; }

    // A new stadium: every row loads again with its first bench. True.
    static bool LoadGeometry();
    // A bench for every helper of the current world named "bench1..." or "bench2..." after the world's prefix,
    // in ascending name-hash order.
    static void CreateExplodablesFromHelperObjects();
    // Deletes every bench.
    static void CleanUp();

    static ExplodableCategoryData sCategoryData[NUM_STATIC_MODEL_EXPLODABLE_CATEGORIES];
    static bool bIsModelLoaded[NUM_STATIC_MODEL_EXPLODABLE_CATEGORIES];
    static SidelineExplodableList sStaticModelExplodableList;
    // Numbers the clones; never reset, so their names stay unique over several stadium loads.
    static int sCloneCounter;

    DrawableObject* mpUndestroyedModelDrawable = nullptr; // owned by the world
    u32 mCloneHash = 0;
    StaticModelExplodableCategory mCategory;
    zkMatrix4 mWorldMatrix;
};
