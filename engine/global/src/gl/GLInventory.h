// The render-asset inventory: loaded models, skin data, material lists, texture and vertex animations and
// shadow volumes, found by name hash. Assets live in 16 levels that follow the render memory's resource marks;
// lookups search from the newest level down, so a later level can shadow an earlier asset of the same hash.
#pragma once

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkTypes.h"

#include <new>
#include <utility>

class glModel;
class GLTextureAnim;
class GLVertexAnim;
class GLMaterialList;
class GLSkinMesh;

// A shadow volume of a loaded model; the inventory destroys them through this destructor.
class GLShadowVolume {
public:
    virtual ~GLShadowVolume() {}
};

// Objects the inventory takes ownership of are made with glNewObject and destroyed with glDeleteObject.
template <typename T, typename... Args>
T* glNewObject(Args&&... args)
{
    return new (zkMalloc(sizeof(T), 8, false)) T(std::forward<Args>(args)...);
}
template <typename T>
void glDeleteObject(T* object)
{
    if (object != nullptr) {
        object->~T();
        zkFree(object);
    }
}

class GLInventory {
public:
    static constexpr s32 kLevels = 16;

    GLInventory() = default;
    ~GLInventory();
    GLInventory(const GLInventory&) = delete;
    GLInventory& operator=(const GLInventory&) = delete;

    // Makes the global inventory usable (once at start-up; again empties it). The current level is kept, so
    // that marks taken before it stay in step.
    static void Create();
    // Releases the assets of every level.
    void Delete();
    // Level bookkeeping, driven by the render memory's mark and release; a level beyond the sixteenth or a
    // release to a level above the current one is refused with an "Error: " line.
    void ResourceMark();
    void ResourceRelease(s32 level);
    // Frees the level's skin data (zkFree), forgets its models (resource memory) and destroys its
    // shadow volumes, animations and material lists.
    void ReleaseLevel(s32 level);

    // Enter a value at the current level; false (the earlier value kept) when the hash is already there.
    bool AddModel(u32 hash, glModel* model);
    bool AddSkinData(u32 hash, void* skinData);
    bool AddMaterialList(u32 hash, GLMaterialList* list);
    bool AddTextureAnim(u32 hash, GLTextureAnim* anim);
    bool AddVertexAnim(u32 hash, GLVertexAnim* anim);
    bool AddShadowVolume(u32 hash, GLShadowVolume* volume);

    // The first non-null value from the current level down; null when none.
    glModel* GetModel(u32 hash);
    GLMaterialList* GetMaterialList(u32 hash);
    GLTextureAnim* GetTextureAnim(u32 hash);
    GLVertexAnim* GetVertexAnim(u32 hash);
    GLShadowVolume* GetShadowVolume(u32 hash);
    void* GetSkinData(u32 hash);
    // The back end's skinned mesh of the skin data and model under the hash (either half may be null).
    GLSkinMesh* MakeSkinMesh(u32 hash);
    // Advances every texture animation, then every vertex animation, of the levels from the current one down.
    void Update(f32 dt);

    s32 GetLevel() const { return m_nLevel; }

private:
    template <typename V>
    using Map = zkAVLTree<u32, V*>;
    struct Level;

    template <typename V>
    static bool Add(Map<V>& map, u32 hash, V* value);
    template <typename V, typename Pick>
    V* Find(u32 hash, Pick pick);

    Level* m_pLevels = nullptr; // kLevels levels while created
    s32 m_nLevel = 0;
    bool m_bCreated = false;
};

extern GLInventory* glInventory;
