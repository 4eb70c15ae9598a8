// World stand-in.
#include "global/src/world/WorldManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/qorra/src/glPlat/glxUserData.h"

#include <algorithm>
#include <cstring>

World* WorldManager::s_World = nullptr;
bool World::sbIsHyperShootToScoreRenderingEnabled = false;

void WorldManager::UpdateWorld(float dt)
{
    zkCallTrace::Record("WorldManager::UpdateWorld", dt);
}

void WorldManager::RenderWorld()
{
    zkCallTrace::Record("WorldManager::RenderWorld");
}

void WorldManager::DestroyWorld()
{
    zkCallTrace::Record("WorldManager::DestroyWorld");
    if (s_World != nullptr)
        s_World->mDrawables.clear();
    s_World = nullptr;
}

LightObject* World::GetShadowLight(const zkVector3&, float)
{
    zkCallTrace::Record("World::GetShadowLight");
    return m_pShadowLight;
}

bool World::IsSphereInFrustum(const zkMatrix4& m, float radius) const
{
    const zkVector3& p = m.GetTranslation();
    for (const f32(&plane)[4] : m_frustumPlane)
        if (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] < -radius)
            return false;
    return true;
}

GLUserBlock* World::GetCustomSpecularData(const glModelPacket* packet, bool permanent) const
{
    if (m_pSpecularData == nullptr || packet == nullptr)
        return nullptr;
    // The block: a count, then the records.
    const u8* from = static_cast<const u8*>(glUserGetData(m_pSpecularData));
    u32 count;
    std::memcpy(&count, from, sizeof(count));
    const u32 size = static_cast<u32>(sizeof(u32) + count * sizeof(GLSpecularUserData));
    GLUserBlock* block = glUserAlloc(GLUD_Specular, size, permanent);
    if (block == nullptr)
        return nullptr;
    u8* to = static_cast<u8*>(glUserGetData(block));
    std::memcpy(to, from, size);
    const f32 gloss = static_cast<f32>(glGetTextureState(packet->state.texturestate, GLTS_GlossLevel));
    const f32 exponent = 8.0f + 128.0f * (1.0f - gloss / 63.0f);
    for (u32 i = 0; i < count; ++i)
        std::memcpy(to + sizeof(u32) + i * sizeof(GLSpecularUserData) + offsetof(GLSpecularUserData, exponent),
                    &exponent, sizeof(exponent));
    return block;
}

DrawableObject* World::FindDrawableObject(u32 hash) const
{
    for (auto it = mDrawables.rbegin(); it != mDrawables.rend(); ++it)
        if (it->first == hash)
            return it->second;
    return nullptr;
}

void World::AddDrawableObject(u32 hash, DrawableObject* object)
{
    if (object == nullptr ||
        std::any_of(mDrawables.begin(), mDrawables.end(), [object](const auto& e) { return e.second == object; }))
        return;
    object->m_uHashID = hash;
    object->m_pWorldContext = this;
    mDrawables.emplace_back(hash, object);
}

void World::RemoveDrawableObject(u32 hash)
{
    std::erase_if(mDrawables, [hash](const auto& entry) { return entry.first == hash; });
}
