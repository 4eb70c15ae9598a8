// The front end's container of animated character models for the menus. It lives while the front end is up and
// releases whatever it holds when destroyed; no screen places a model in it yet, and its placement aid for
// developers is off.
#pragma once

#include "engine/global/src/core/zkSingleton.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/platmath/platvmath.h"

#include <string>
#include <vector>

class cSAnim;
class glModel;

// A model shown by the menus (records kept in a ring).
class FEBasic3dModel {
public:
    virtual ~FEBasic3dModel() {}

    FEBasic3dModel* next = nullptr;
    FEBasic3dModel* prev = nullptr;
    bool mIsValid = false;
    bool mVisible = false;
    bool mIsCopy = false;
    u32 mTargetView = 0; // eGLView
    zkVector3 mPosition = {};
    zkVector3 mRotation = {};
};

// A static model.
class FEGLModel : public FEBasic3dModel {
public:
    glModel* pGLModel = nullptr; // not owned: the graphics bundle's
};

// A skinned, animated character.
class FEAnimModel : public FEBasic3dModel {
public:
    s32 mCharacterClass = -1;
    void* pInventorySHierarchy = nullptr;
    cSAnim* pCurrentAnimation = nullptr; // one of the manager's clips
    void* pAnimController = nullptr;
    void* pPoseAccumulator = nullptr;
    void* pSkinMesh = nullptr;
    u32 mNormalTextureID = 0;
    u32 mSwapTextureID = 0;
};

class FEAnimModelManager : public zkSingleton<FEAnimModelManager> {
public:
    static constexpr s32 kMaxModels = 22;

    struct AnimEntry {
        cSAnim* mpAnim = nullptr; // owned: destroyed with the manager
        std::string mName;
    };

    FEAnimModelManager() = default;
    // Destroys every model held and every clip of the inventory.
    virtual ~FEAnimModelManager();
    FEAnimModelManager(const FEAnimModelManager&) = delete;
    FEAnimModelManager& operator=(const FEAnimModelManager&) = delete;

    void Initialize() {}
    // Nothing while the placement aid is off (always, in the game).
    void Update(float) {}

    FEBasic3dModel* mLoadedModels[kMaxModels] = {}; // owned; null when empty
    void* mLightData = nullptr;
    void* mSpecularData = nullptr;
    void* mFEAnimModelTweakList = nullptr;
    FEBasic3dModel* mCurrentTweakModel = nullptr;
    std::vector<AnimEntry> mAnimInventory;
    bool mTweak3dModels = false;
};
