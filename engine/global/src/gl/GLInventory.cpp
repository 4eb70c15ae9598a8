// The render-asset inventory.
#include "engine/global/src/gl/GLInventory.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/qorra/src/glPlat/glplat.h"

// One resource level's assets, keyed by name hash. Ownership differs by map: skin data is a raw
// block, models are only referenced, and the other four hold objects the level destroys.
struct GLInventory::Level {
    Map<void> m_pSkinData;
    Map<glModel> m_pModels;
    Map<GLShadowVolume> m_pShadowVolumes;
    Map<GLTextureAnim> m_pTextureAnims;
    Map<GLVertexAnim> m_pVertexAnims;
    Map<GLMaterialList> m_pMaterialLists;
};

namespace {

GLInventory s_inventory;

// Visitor for the tree's Walk, which passes the address of the stored pointer. Null values are
// harmless, as glDeleteObject ignores them.
template <typename V>
struct Destroyer {
    void Destroy(const u32&, V** value) { glDeleteObject(*value); }
};

struct Freer {
    void Free(const u32&, void** value) { zkFree(*value); }
};

template <typename V>
struct Advancer {
    f32 dt;
    void Advance(const u32&, V** value)
    {
        // A null value can be entered under a hash, so it is skipped here.
        if (*value != nullptr)
            (*value)->Update(dt);
    }
};

} // namespace

GLInventory* glInventory = &s_inventory;

GLInventory::~GLInventory()
{
    Delete();
}

void GLInventory::Create()
{
    GLInventory& inv = *glInventory;
    // Emptying first lets a second call start afresh without leaking the earlier level array.
    inv.Delete();
    inv.m_pLevels = static_cast<Level*>(zkMalloc(sizeof(Level) * kLevels, 8, false));
    for (s32 i = 0; i < kLevels; ++i)
        new (&inv.m_pLevels[i]) Level();
    inv.m_bCreated = true; // the level stays: a resource mark may come before the inventory is made
}

void GLInventory::Delete()
{
    m_bCreated = false;
    if (m_pLevels == nullptr)
        return;
    // Assets must go before the maps are destroyed, because the maps hold bare pointers and do not
    // free what these point to. The current level number is left alone, and a second call finds no
    // levels and returns.
    for (s32 i = 0; i < kLevels; ++i) {
        ReleaseLevel(i);
        m_pLevels[i].~Level();
    }
    zkFree(m_pLevels);
    m_pLevels = nullptr;
}

void GLInventory::ResourceMark()
{
    // Levels run from 0 to 15, so a mark at level 15 is refused and the number stays at 15.
    if (m_nLevel + 1 >= kLevels) {
        zkPrintf("Error: render-asset inventory has no level left\n");
        return;
    }
    ++m_nLevel;
}

void GLInventory::ResourceRelease(s32 level)
{
    if (level < 0 || level > m_nLevel) {
        zkPrintf("Error: render-asset inventory cannot release to level %d from level %d\n", level, m_nLevel);
        return;
    }
    // The target level keeps its assets: going from level 5 to 3 releases 5, then 4, and leaves 3
    // current. Before Create the number still falls, while ReleaseLevel finds nothing to do.
    while (m_nLevel != level)
        ReleaseLevel(m_nLevel--);
}

void GLInventory::ReleaseLevel(s32 level)
{
    if (m_pLevels == nullptr || level < 0 || level >= kLevels)
        return;
    Level& l = m_pLevels[level];
    Freer freer;
    // For the owned kinds, Walk frees the values first and Clear then drops the entries, since the
    // pointers could no longer be reached the other way round. Clear also keeps later lookups from
    // finding freed assets.
    l.m_pSkinData.Walk(&freer, &Freer::Free);
    l.m_pSkinData.Clear();
    l.m_pModels.Clear();
    Destroyer<GLShadowVolume> volumes;
    l.m_pShadowVolumes.Walk(&volumes, &Destroyer<GLShadowVolume>::Destroy);
    l.m_pShadowVolumes.Clear();
    Destroyer<GLTextureAnim> textureAnims;
    l.m_pTextureAnims.Walk(&textureAnims, &Destroyer<GLTextureAnim>::Destroy);
    l.m_pTextureAnims.Clear();
    Destroyer<GLVertexAnim> vertexAnims;
    l.m_pVertexAnims.Walk(&vertexAnims, &Destroyer<GLVertexAnim>::Destroy);
    l.m_pVertexAnims.Clear();
    Destroyer<GLMaterialList> lists;
    l.m_pMaterialLists.Walk(&lists, &Destroyer<GLMaterialList>::Destroy);
    l.m_pMaterialLists.Clear();
}

template <typename V>
bool GLInventory::Add(Map<V>& map, u32 hash, V* value)
{
    // The tree answers null when the hash was new. On false the inventory has not taken the value,
    // so it still belongs to the caller.
    return map.Add(hash, value) == nullptr;
}

bool GLInventory::AddModel(u32 hash, glModel* model)
{
    // The null test comes first, so an add before Create is refused instead of indexing a missing
    // array. The other Add methods follow the same pattern.
    return m_pLevels != nullptr && Add(m_pLevels[m_nLevel].m_pModels, hash, model);
}

bool GLInventory::AddSkinData(u32 hash, void* skinData)
{
    return m_pLevels != nullptr && Add(m_pLevels[m_nLevel].m_pSkinData, hash, skinData);
}

bool GLInventory::AddMaterialList(u32 hash, GLMaterialList* list)
{
    return m_pLevels != nullptr && Add(m_pLevels[m_nLevel].m_pMaterialLists, hash, list);
}

bool GLInventory::AddTextureAnim(u32 hash, GLTextureAnim* anim)
{
    return m_pLevels != nullptr && Add(m_pLevels[m_nLevel].m_pTextureAnims, hash, anim);
}

bool GLInventory::AddVertexAnim(u32 hash, GLVertexAnim* anim)
{
    return m_pLevels != nullptr && Add(m_pLevels[m_nLevel].m_pVertexAnims, hash, anim);
}

bool GLInventory::AddShadowVolume(u32 hash, GLShadowVolume* volume)
{
    return m_pLevels != nullptr && Add(m_pLevels[m_nLevel].m_pShadowVolumes, hash, volume);
}

// Shared search behind the getters; pick chooses which map of a level to look in. With a hash at
// levels 1 and 3 and level 3 current, the value from 3 is returned; after a release to 2, the one
// from 1 shows again.
template <typename V, typename Pick>
V* GLInventory::Find(u32 hash, Pick pick)
{
    if (m_pLevels == nullptr)
        return nullptr;
    for (s32 level = m_nLevel; level >= 0; --level) {
        V** value = nullptr;
        // A null stored under the hash does not end the search, so an older level can still supply
        // the asset.
        if (pick(m_pLevels[level]).Find(hash, &value) && *value != nullptr)
            return *value;
    }
    return nullptr;
}

glModel* GLInventory::GetModel(u32 hash)
{
    // The explicit reference return type matters: without it the lambda would return a copy of the
    // map.
    return Find<glModel>(hash, [](Level& l) -> Map<glModel>& { return l.m_pModels; });
}

GLMaterialList* GLInventory::GetMaterialList(u32 hash)
{
    return Find<GLMaterialList>(hash, [](Level& l) -> Map<GLMaterialList>& { return l.m_pMaterialLists; });
}

GLTextureAnim* GLInventory::GetTextureAnim(u32 hash)
{
    return Find<GLTextureAnim>(hash, [](Level& l) -> Map<GLTextureAnim>& { return l.m_pTextureAnims; });
}

GLVertexAnim* GLInventory::GetVertexAnim(u32 hash)
{
    return Find<GLVertexAnim>(hash, [](Level& l) -> Map<GLVertexAnim>& { return l.m_pVertexAnims; });
}

GLShadowVolume* GLInventory::GetShadowVolume(u32 hash)
{
    return Find<GLShadowVolume>(hash, [](Level& l) -> Map<GLShadowVolume>& { return l.m_pShadowVolumes; });
}

void* GLInventory::GetSkinData(u32 hash)
{
    return Find<void>(hash, [](Level& l) -> Map<void>& { return l.m_pSkinData; });
}

GLSkinMesh* GLInventory::MakeSkinMesh(u32 hash)
{
    // The two lookups are independent, so the skin data and the model may come from different
    // levels.
    return glx_MakeSkinMesh(GetSkinData(hash), GetModel(hash));
}

void GLInventory::Update(f32 dt)
{
    zkCallTrace::Record("GLInventory::Update", dt);
    if (m_pLevels == nullptr)
        return;
    Advancer<GLTextureAnim> textures{dt};
    Advancer<GLVertexAnim> vertices{dt};
    // Whole levels are walked, not looked up by hash, so an animation shadowed by a newer one of
    // the same hash keeps advancing too.
    for (s32 level = m_nLevel; level >= 0; --level)
        m_pLevels[level].m_pTextureAnims.Walk(&textures, &Advancer<GLTextureAnim>::Advance);
    for (s32 level = m_nLevel; level >= 0; --level)
        m_pLevels[level].m_pVertexAnims.Walk(&vertices, &Advancer<GLVertexAnim>::Advance);
}
