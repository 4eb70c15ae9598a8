// A camera operator (or a camera on a stand) that a blast can blow apart: the stadium character itself is the
// intact model.
#pragma once

#include "global/src/world/ExplodableCategoryData.h"
#include "global/src/world/SidelineExplodableManager.h"

class SkinAnimatedNPC;

enum AnimatedModelExplodableCategory : s32 {
    EXPLODABLE_CAMERAGUY = 0,
    EXPLODABLE_STANDUPCAMERA = 1,
    NUM_ANIMATED_MODEL_EXPLODABLE_CATEGORIES = 2
};

class AnimatedModelExplodable : public SidelineExplodable {
public:
    // Loads the category's row when the current world does not have it yet; joins the manager's list and the
    // kind's own list (the caller keeps no pointer).
    AnimatedModelExplodable(AnimatedModelExplodableCategory category, SkinAnimatedNPC* npc);

    const ExplodableCategoryData* GetCategoryData() const override;
    // Shows or hides the character.
    void SetUnexplodedModelVisibility(bool visible) override;
    // The character's placement.
    const zkMatrix4& GetWorldMatrix() const override;

    // A new stadium: every row loads again with its first explodable. True.
    static bool LoadGeometry();
    // Deletes every explodable of this kind.
    static void CleanUp();

    static ExplodableCategoryData sCategoryData[NUM_ANIMATED_MODEL_EXPLODABLE_CATEGORIES];
    static bool bIsModelLoaded[NUM_ANIMATED_MODEL_EXPLODABLE_CATEGORIES];
    static SidelineExplodableList sAnimatedModelExplodableList;

    SkinAnimatedNPC* mpAnimatedNPC = nullptr; // not owned
    AnimatedModelExplodableCategory mCategory;
};
