// The world's containers, lookups, lights and names, and the current world of WorldManager. The world file is
// read in WorldFile.cpp, the drawing and light blocks are in WorldRender.cpp.
#include "global/src/world/WorldManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "global/src/ai/GameStates.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/WorldAnimController.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <strings.h>

// Keeps a level's parts under name hashes and steps its animation each frame. Loading runs from
// WorldManager::LoadWorld through AdoptWorld, which ends the old world, into World::Load and its
// virtual steps. Registering or forgetting a drawable takes a new number from one program-wide
// counter, so a kept lookup can be checked by comparing numbers. The drawable maps hold plain
// pointers while a separate list owns some of the objects, so both have to be emptied together.
World* WorldManager::s_World = nullptr;
bool World::sbIsHyperShootToScoreRenderingEnabled = false;

namespace {

// The world WorldManager made or was given and deletes; null when the current world belongs to someone else.
World* s_ownedWorld = nullptr;

// The texture's handle when it is loaded, else `fallback`.
u32 TextureOr(const char* name, u32 fallback)
{
    const u32 handle = glGetTexture(name);
    return glTextureLoad(handle) ? handle : fallback;
}

// The last drawable generation given to any world.
u32 s_lastDrawableGeneration = 0;

u32 NextDrawableGeneration()
{
    // Skips 0 when the counter wraps: 0xFFFFFFFF is followed by 1, so no world ever has generation
    // 0.
    if (++s_lastDrawableGeneration == 0)
        ++s_lastDrawableGeneration;
    return s_lastDrawableGeneration;
}

} // namespace

World::World(const char* levelName)
    : m_pWorldAnimManager(std::make_unique<WorldAnimManager>()), m_drawableGeneration(NextDrawableGeneration())
{
    const char* name = levelName != nullptr ? levelName : "";
    // Cutting the name at 62 characters leaves room for the slash and the terminator in 64 bytes.
    // An empty name gives "/" and length 1.
    std::snprintf(m_WorldNamePrefix, sizeof(m_WorldNamePrefix), "%.62s/", name);
    m_WorldNameLength = static_cast<s32>(std::strlen(m_WorldNamePrefix));
    m_WorldLightRamp = glGetTexture("global/lightramp");
    m_ObjectLightRamp = m_WorldLightRamp;
    m_PlayerLightRamp = TextureOr("global/playerlightramp", m_WorldLightRamp);
    m_STSLightRamp = m_WorldLightRamp;
    m_PlayerNISLightRamp = glGetTexture("global/player_nis_lightramp");
}

World::~World()
{
    Clear();
}

// The registrations go before the owned drawables they may point at. The name prefix, ramps and
// model table stay, so the world can be filled again.
void World::Clear()
{
    m_drawableGeneration = NextDrawableGeneration();
    m_drawableMap.clear();
    m_hyperSTSDrawableMap.clear();
    m_ownedDrawables.clear();
    m_lightMap.clear();
    m_helperMap.clear();
    m_animControllerList.clear();
    m_pShadowLight = nullptr;
}

eTerrain World::GetTerrainType(const zkVector3&)
{
    return T_Grass;
}

void World::Update(f32 dt)
{
    for (const auto& controller : m_animControllerList)
        controller->Update(dt);
}

bool World::Load(bool forFrontEnd)
{
    const bool loaded = DoLoad();
    if (loaded && !forFrontEnd)
        DoInitialize();
    // Set after a failed load as well; the result of DoInitialize is not looked at.
    m_Locked = true;
    return loaded;
}

DrawableObject* World::FindDrawableObject(u32 hash) const
{
    // The last one added under the hash: the one before the first entry past it.
    const auto after = m_drawableMap.upper_bound(hash);
    if (after == m_drawableMap.begin())
        return nullptr;
    // Equal hashes keep their insertion order. With entries 5a, 5b and 9, looking up 5 stops at 9
    // and steps back to 5b; looking up 7 lands on 5b too, hence the key check below.
    const auto last = std::prev(after);
    return last->first == hash ? last->second : nullptr;
}

bool World::AddDrawableObject(u32 hash, DrawableObject* object)
{
    // Searches by pointer through the whole map, so an object already registered under another
    // hash is refused as well.
    if (object == nullptr || std::any_of(m_drawableMap.begin(), m_drawableMap.end(),
                                         [object](const auto& e) { return e.second == object; }))
        return false;
    object->m_uHashID = hash;
    object->m_pWorldContext = this;
    m_drawableMap.emplace(hash, object);
    m_drawableGeneration = NextDrawableGeneration();
    return true;
}

void World::RemoveDrawableObject(u32 hash)
{
    // Drops every drawable under the hash, not just the newest one. An owned drawable stays alive
    // in m_ownedDrawables until Clear.
    m_drawableMap.erase(hash);
    m_hyperSTSDrawableMap.erase(hash);
    m_drawableGeneration = NextDrawableGeneration();
}

void World::AddOwnedDrawable(u32 hash, std::unique_ptr<DrawableObject> object)
{
    if (object == nullptr || !AddDrawableObject(hash, object.get()))
        return;
    m_ownedDrawables.push_back(std::move(object));
}

// Unlike AddDrawableObject, this leaves the drawable's hash, its world and the generation alone,
// and does not look for duplicates.
void World::AddToHyperSTSDrawables(u32 hash, DrawableObject* object)
{
    if (object != nullptr)
        m_hyperSTSDrawableMap.emplace(hash, object);
}

HelperObject* World::FindHelperObject(u32 hash) const
{
    auto it = m_helperMap.find(hash);
    return it != m_helperMap.end() ? it->second.get() : nullptr;
}

void World::AddLight(std::unique_ptr<LightObject> light)
{
    if (light == nullptr)
        return;
    const u32 hash = light->m_uHashID;
    // A light with a hash already in the map replaces and deletes the earlier one.
    m_lightMap[hash] = std::move(light);
    NumberLights();
}

// Bits shift when a light sorts in between: hashes 10 and 30 hold bits 1 and 2, and adding 20
// gives it 2 and moves 30 to 4. A bit kept from before an AddLight may therefore name another
// light.
void World::NumberLights()
{
    u32 n = 0;
    for (auto& [hash, light] : m_lightMap) {
        // Shifting a 32-bit value by 32 or more is undefined, so the last bit given is 1u << 31.
        if (n < 32) {
            light->m_bit = 1u << n;
        } else {
            light->m_bit = 0;
            zkPrintf("Warning: light %08x is the world's light number %u; only 32 lights get a bit\n", hash, n + 1);
        }
        ++n;
    }
}

void World::AddAnimController(std::unique_ptr<WorldAnimController> controller)
{
    if (controller != nullptr)
        m_animControllerList.push_back(std::move(controller));
}

u32 World::GetHashIdForGenericName(const char* genericName)
{
    const size_t room = sizeof(m_WorldNamePrefix) - static_cast<size_t>(m_WorldNameLength);
    // Writes behind the prefix in the same buffer, over the name of the previous call;
    // m_WorldNameLength still marks where the prefix ends. For "The_Palace/" (11 characters) 53
    // bytes remain, so a generic name is cut after 52.
    std::snprintf(m_WorldNamePrefix + m_WorldNameLength, room, "%s", genericName != nullptr ? genericName : "");
    return zkStringLowerHash(m_WorldNamePrefix);
}

int World::CompareNameToGenericName(const char* name, const char* genericName) const
{
    if (name == nullptr || genericName == nullptr)
        return name == genericName ? 0 : 1;
    const size_t length = std::strlen(name);
    // The prefix is skipped by length, without comparing it. "The_Palace/ball01" becomes "ball01",
    // which equals the generic name "ball" over its 4 characters.
    const char* own = length >= static_cast<size_t>(m_WorldNameLength) ? name + m_WorldNameLength : name;
    return std::strncmp(own, genericName, std::strlen(genericName));
}

bool World::IsSphereInFrustum(const zkMatrix4& m, float radius) const
{
    const zkVector3& p = m.GetTranslation();
    // The normals point into the view and need unit length for this to be a distance. With radius
    // 5, a centre 3 behind a plane still reaches in, one 6 behind does not.
    for (const f32(&plane)[4] : m_frustumPlane)
        if (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] < -radius)
            return false;
    return true;
}

LightObject* World::GetShadowLight(const zkVector3& point, float)
{
    LightObject* best = nullptr;
    f32 bestDistance = 1e30f;
    for (auto& [hash, light] : m_lightMap) {
        if ((light->m_emitFlags & LF_SHADOW) == 0)
            continue;
        const zkVector3& p = light->m_worldPosition;
        const f32 dx = p.x - point.x, dy = p.y - point.y, dz = p.z - point.z;
        const f32 d = dx * dx + dy * dy + dz * dz;
        // Squared distances order the same as real ones. At equal distance the light with the
        // lower hash stays, as the map is walked in ascending order.
        if (d < bestDistance) {
            bestDistance = d;
            best = light.get();
        }
    }
    return best;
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
    // Copies the frame's block so that each packet can have its own exponent without changing the
    // shared one.
    std::memcpy(to, from, size);
    const f32 gloss = static_cast<f32>(glGetTextureState(packet->state.texturestate, GLTS_GlossLevel));
    // Gloss level 0 gives exponent 136 and 63 gives 8, so a higher level means a wider highlight.
    const f32 exponent = 8.0f + 128.0f * (1.0f - gloss / 63.0f);
    for (u32 i = 0; i < count; ++i)
        std::memcpy(to + sizeof(u32) + i * sizeof(GLSpecularUserData) + offsetof(GLSpecularUserData, exponent),
                    &exponent, sizeof(exponent));
    return block;
}

void World::HandleCameraSwitch()
{
    for (auto& [hash, drawable] : m_drawableMap)
        drawable->m_translucency = 1.0f;
}

bool WorldManager::LoadWorld(const char* levelName, bool forFrontEnd)
{
    // The new stadium is constructed before AdoptWorld destroys the old one, so both exist for a
    // moment. It is current while it loads and stays so after a failure, until the caller destroys
    // it.
    AdoptWorld(new BasicStadium(levelName));
    return s_World->Load(forFrontEnd);
}

void WorldManager::AdoptWorld(World* world)
{
    DestroyWorld();
    s_ownedWorld = world;
    s_World = world;
}

void WorldManager::UpdateWorld(float dt)
{
    if (dt == 0.0f || s_World == nullptr)
        return;
    const u32 state = zkTaskManager::m_pInstance != nullptr ? zkTaskManager::m_pInstance->m_CurrState : 0;
    // The replay states skip only Update, which steps the animation controllers; UpdateInReplay
    // runs in every state.
    if (state != GAMESTATE_REPLAY_PRESENTATION && state != GAMESTATE_DEBUG_REPLAY)
        s_World->Update(dt);
    s_World->UpdateInReplay(dt);
}

void WorldManager::RenderWorld()
{
    if (s_World != nullptr)
        s_World->Render();
}

void WorldManager::DestroyWorld()
{
    // A world put into s_World without AdoptWorld belongs to someone else, so it is emptied but
    // not deleted.
    if (s_World != nullptr && s_World == s_ownedWorld)
        delete s_ownedWorld;
    else if (s_World != nullptr)
        s_World->Clear();
    s_ownedWorld = nullptr;
    s_World = nullptr;
}
