// The world file reader (objects, lights, both helper forms, the level's physics elements), the creation of the
// world objects' drawables and the loading of a level's geometry.
#include "global/src/world/WorldManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/global/src/physics/CharacterPhysicsData.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "global/src/world/FlareHandler.h"
#include "global/src/world/WorldFileFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// A name field of `size` bytes, cut inside the field.
void ReadName(char* out, size_t outSize, const u8* p, u32 size)
{
    // One character is kept for the closing zero, so a 60-byte field fits whole into a buffer of
    // 61 even when it has no zero of its own.
    const size_t n = std::min<size_t>(outSize - 1, size);
    size_t length = 0;
    while (length < n && p[length] != 0)
        ++length;
    std::memcpy(out, p, length);
    out[length] = '\0';
}

// Takes 64 bytes, sixteen big-endian floats in file order. It has no length to check against, so
// the caller must have checked the record size.
zkMatrix4 ReadMatrix(const u8* p)
{
    zkMatrix4 m;
    for (u32 i = 0; i < 16; ++i)
        m.e[i] = ReadBEF32(p + 4 * i);
    return m;
}

// Has to pass before a reader uses its fixed offsets, because those reads go through bare
// pointers. A longer record passes too, and its extra bytes are ignored.
bool LongEnough(const zkChunk& c, u32 need, const char* kind, const char* what)
{
    if (c.DataSize() >= need)
        return true;
    zkPrintf("Error: %s: a %s record holds %u bytes, it needs %u\n", what, kind, c.DataSize(), need);
    return false;
}

// `text` after the first `marker` in it (case as written), cut at its first '_' and to `size` - 1 characters; false
// when the marker is not there.
bool TextAfter(const char* text, const char* marker, char* out, size_t size)
{
    // With the marker "fx_persistent_" the text "fx_persistent_smoke_01" leaves "smoke_01", which
    // the cut below shortens to "smoke". The cut works on the copy, so the text itself stays
    // whole.
    const char* at = std::strstr(text, marker);
    if (at == nullptr)
        return false;
    std::snprintf(out, size, "%s", at + std::strlen(marker));
    if (char* cut = std::strchr(out, '_'))
        *cut = '\0';
    return true;
}

// Starts a persistent stadium effect of the group at the position, tagged as persistent.
void StartPersistentEffect(const char* group, const zkVector3& position)
{
    const EffectsGroup* g = fxGetGroup(group);
    // An unknown group is passed over quietly, so a missing effect does not fail the level.
    if (g == nullptr)
        return;
    if (EmissionController* c = EmissionManager::Create(g, 0)) {
        c->SetPosition(position);
        c->m_uUserData = kPersistentEffectTag;
    }
}

} // namespace

bool World::LoadObjectData(const char* levelName)
{
    char path[256];
    // A null name is read as an empty one, giving "art/.wld", because "%s" must not get a null
    // pointer.
    std::snprintf(path, sizeof(path), "art/%s.wld", levelName != nullptr ? levelName : "");
    zkPrintf("Loading world object file: %s\n", path);
    u32 size = 0;
    void* block = zkLoadEntireFile(path, &size, 32, AllocateEnd);
    if (block == nullptr) {
        zkPrintf("Error: Failed to load world object data '%s'\n", path);
        return false;
    }
    // The block is freed right after this call, so whatever the readers keep has to be a copy and
    // not a pointer into it.
    const bool ok = LoadObjectDataFromMemory(static_cast<u8*>(block), size, path);
    zkFree(block);
    return ok;
}

// Walks the chunks inside the first outer chunk and hands each to the reader for its type. The
// first record that fails ends the walk, and what earlier records created is not undone here.
bool World::LoadObjectDataFromMemory(u8* block, u32 size, const char* what)
{
    zkChunkWalk top(block, size, what);
    zkChunk outer;
    if (!top.Next(&outer)) {
        zkPrintf("Error: %s holds no world chunk\n", what);
        return false;
    }
    zkChunkWalk walk(outer, what);
    zkChunk c;
    bool ok = true;
    while (ok && walk.Next(&c)) {
        switch (c.Type()) {
        case kWldObjectChunk:
            ok = ReadObjectRecord(c, what);
            break;
        case kWldLightChunk:
            ok = ReadLightRecord(c, what);
            break;
        case kWldHelperChunk:
            ok = ReadHelperRecord(c, what);
            break;
        case kWldHelper2Chunk:
            // Checked here because CreateHelperObjFromChunk returns nothing and could not report a
            // short record.
            ok = LongEnough(c, kWldHelper2RecordSize, "helper", what);
            if (ok)
                CreateHelperObjFromChunk(c);
            break;
        case kWldPhysicsChunk: {
            // Read into a fresh object that replaces m_pPhysicsData only on success, so a bad
            // chunk leaves the earlier data in place.
            auto data = std::make_unique<CharacterPhysicsData>();
            ok = LoadCharacterPhysicsElements(c.mpHeader, static_cast<u32>(c.mpEnd - c.mpHeader), what, data.get());
            if (ok)
                m_pPhysicsData = std::move(data);
            break;
        }
        // An unknown chunk type is skipped and does not count as damage.
        default:
            break;
        }
    }
    // A damaged chunk also ends the loop, just as the normal end does, so the walk must be asked
    // which of the two it was.
    if (walk.Damaged())
        ok = false;
    if (!ok)
        zkPrintf("Error: world object file %s is damaged; the level is not loaded\n", what);
    // Runs after a failure too, so the lights read up to then are numbered.
    NumberLights();
    return ok;
}

bool World::ReadObjectRecord(const zkChunk& c, const char* what)
{
    if (!LongEnough(c, kWldObjectRecordSize, "object", what))
        return false;
    const u8* p = c.mpData;
    WorldObjectData data;
    // The fields sit at fixed offsets from 128 on, and the word at 136 is passed over. The
    // record's offset vector is not filled here, so m_v3Offset keeps the value WorldObjectData
    // starts with.
    data.m_uHashID = ReadBE32(p + 128);
    data.m_uModelID = ReadBE32(p + 132);
    data.m_uShadowHashID = ReadBE32(p + 140);
    data.m_uObjectCreationFlags = ReadBE32(p + 144);
    data.m_uRenderLayer = ReadBE32(p + 148);
    data.m_fRadius = ReadBEF32(p + 152);
    data.m_worldMatrix = ReadMatrix(p + kWldObjectMatrixAt);
    return HandleObjectCreation(&data);
}

bool World::ReadLightRecord(const zkChunk& c, const char* what)
{
    if (!LongEnough(c, kWldLightRecordSize, "light", what))
        return false;
    const u8* p = c.mpData;
    auto light = std::make_unique<LightObject>();
    light->m_uHashID = ReadBE32(p + 64);
    // A value that is not a number also ends up marked LF_NOLIGHT, because the test below asks for
    // "not at least 0.01" and such a value fails every comparison.
    light->m_fIntensity = ReadBEF32(p + 68);
    light->m_fFarAttenuationStart = ReadBEF32(p + 72);
    light->m_fFarAttenuationEnd = ReadBEF32(p + 76);
    for (u32 i = 0; i < 3; ++i)
        light->m_colour[i] = ReadBEF32(p + 80 + 4 * i);
    light->m_colour[3] = 0.0f;
    light->m_emitFlags = ReadBE32(p + 92);
    // Only the place is taken from the matrix; its rotation is dropped.
    light->m_worldPosition = ReadMatrix(p + kWldLightMatrixAt).GetTranslation();
    // Below this a light is a placed marker, not a source.
    if (!(light->m_fIntensity >= 0.01f))
        light->m_emitFlags |= LF_NOLIGHT;
    const u32 hash = light->m_uHashID;
    // A later light with the same hash replaces the earlier one.
    m_lightMap[hash] = std::move(light);
    return true;
}

bool World::ReadHelperRecord(const zkChunk& c, const char* what)
{
    if (!LongEnough(c, kWldHelperRecordSize, "helper", what))
        return false;
    const u8* p = c.mpData;
    auto helper = std::make_unique<HelperObject>();
    ReadName(helper->m_szName, sizeof(helper->m_szName), p, 64);
    helper->m_uHashID = ReadBE32(p + 64);
    helper->m_worldMatrix = ReadMatrix(p + kWldHelperMatrixAt);
    char group[257];
    if (TextAfter(helper->m_szName, "fx_persistent_", group, sizeof(group))) {
        // Such a helper only starts its effect. It is not stored, so it cannot be found in
        // m_helperMap afterwards.
        StartPersistentEffect(group, helper->m_worldMatrix.GetTranslation());
        return true;
    }
    const u32 hash = helper->m_uHashID;
    m_helperMap[hash] = std::move(helper);
    return true;
}

// Goes through the stored helpers and starts an effect for those whose name holds the marker.
// Nothing records which were started, so a second call with the same marker starts them again.
void World::StartHelperEffects(const char* marker) const
{
    char group[256];
    for (const auto& [hash, helper] : m_helperMap)
        if (TextAfter(helper->m_szName, marker, group, sizeof(group)))
            StartPersistentEffect(group, helper->m_worldMatrix.GetTranslation());
}

void World::CreateHelperObjFromChunk(const zkChunk& c)
{
    if (c.DataSize() < kWldHelper2RecordSize)
        return;
    const u8* p = c.mpData;
    char name[61];
    ReadName(name, sizeof(name), p, 60);
    auto helper = std::make_unique<HelperObject>();
    helper->m_uHashID = ReadBE32(p + 60);
    helper->m_worldMatrix = ReadMatrix(p + kWldHelper2MatrixAt);
    const char* slash = std::strchr(name, '/');
    // The part after the first slash matters only to camera flashes: "stand/fx_camera_flash_03" is
    // stored as "fx_camera_flash_03", while other stored names keep their prefix.
    const char* own = slash != nullptr ? slash + 1 : nullptr;
    static const char kFlash[] = "fx_camera_flash";
    char flare[65];
    // Compares without regard to case, and only the length of kFlash without its closing zero, so
    // a numbered ending still matches.
    if (own != nullptr && strncasecmp(own, kFlash, sizeof(kFlash) - 1) == 0) {
        std::snprintf(helper->m_szName, sizeof(helper->m_szName), "%s", own);
    } else if (TextAfter(name, "flare_", flare, sizeof(flare))) {
        // The first letter after "flare_" decides: "flare_halo_2" leaves "halo" and makes a halo.
        // Another letter, or nothing at all, makes a glow.
        if (flare[0] == 'h' || flare[0] == 'H')
            FlareHandler::Instance()->AddHalo(helper->m_worldMatrix);
        else
            FlareHandler::Instance()->AddGlow(helper->m_worldMatrix);
        // Flares are handed to the FlareHandler alone and get no entry in m_helperMap.
        return;
    } else {
        std::snprintf(helper->m_szName, sizeof(helper->m_szName), "%s", name);
    }
    const u32 hash = helper->m_uHashID;
    m_helperMap[hash] = std::move(helper);
}

// Picks the drawable class from the creation flags, fills it in and gives it to the world. Records
// from the world file and models from LoadGeometry both come through here. False means only that
// there was no data.
bool World::HandleObjectCreation(const WorldObjectData* data)
{
    if (data == nullptr)
        return false;
    glModel* model = glInventory != nullptr ? glInventory->GetModel(data->m_uModelID) : nullptr;
    if (model == nullptr)
        return true; // a placed object whose model is not loaded is left out
    u32 flags = data->m_uObjectCreationFlags;
    // One packet with this texconfig bit is enough to make the whole object shiny; a Fresnel
    // object is left as its flags say.
    if ((flags & eOC_FRESNEL) == 0)
        for (u32 i = 0; i < model->numPackets; ++i)
            if ((model->packets[i].state.texconfig & 0x10) != 0)
                flags |= eOC_SHINY;
    // glInventory cannot be null here, since the model was found through it.
    GLShadowVolume* shadow = glInventory->GetShadowVolume(data->m_uShadowHashID);
    std::unique_ptr<DrawableObject> drawable;
    // The order of the tests settles mixed flags: skinned wins over animated, and animated over
    // shadow volume, so an object flagged as both skinned and animated becomes a
    // DrawableSkinModel.
    if ((flags & eOC_SKINNED) != 0) {
        auto d = std::make_unique<DrawableSkinModel>();
        d->m_pModel = model;
        d->m_pShadowVolume = shadow;
        d->m_uObjectFlags |= eOF_DYNAMIC;
        drawable = std::move(d);
    } else if ((flags & eOC_ANIMATED) != 0) {
        auto d = std::make_unique<DrawableTmModel>();
        d->m_pModel = model;
        d->m_pShadowVolume = shadow;
        d->m_uObjectFlags |= eOF_DYNAMIC;
        drawable = std::move(d);
    } else if ((flags & eOC_SHADOW_VOLUME) != 0) {
        // The shadow looked up above is not passed on to this kind; it gets only the model.
        auto d = std::make_unique<DrawableShadow>();
        d->m_pModel = model;
        d->m_uObjectFlags &= ~eOF_DYNAMIC;
        drawable = std::move(d);
    } else {
        auto d = std::make_unique<DrawableModel>();
        d->m_pModel = model;
        d->m_pShadowVolume = shadow;
        d->m_bVertexAnimated = glInventory->GetVertexAnim(model->id) != nullptr;
        d->m_uObjectFlags &= ~eOF_DYNAMIC;
        drawable = std::move(d);
    }
    drawable->m_uObjectFlags |= eOF_VISIBLE;
    drawable->m_uHashID = data->m_uHashID;
    // Stores the local flags, which may have gained eOC_SHINY above, not the ones in the record.
    drawable->m_uObjectCreationFlags = flags;
    drawable->m_uRenderLayer = data->m_uRenderLayer;
    drawable->m_matWorld = data->m_worldMatrix;
    drawable->m_worldMatrixUpToDate = true;
    drawable->m_fBoundingRadius = data->m_fRadius;
    drawable->m_v3Offset = data->m_v3Offset;
    // Ownership moves to the world here and the local pointer is empty afterwards, so the fields
    // have to be filled in before this call.
    AddOwnedDrawable(data->m_uHashID, std::move(drawable));
    return true;
}

// Loads the textures and then the models from files with the same base name. Only missing models
// make it return false; the texture load is not checked.
bool World::LoadGeometry(const char* name, bool createDrawables, bool useModelMatrix, u32* hashes, s32* pCount)
{
    char path[256];
    std::snprintf(path, sizeof(path), "%s.glt", name);
    zkPrintf("Loading world texture file: %s\n", path);
    glLoadTextureBundle(path);
    std::snprintf(path, sizeof(path), "%s.glg", name);
    zkPrintf("Loading world geometry file: %s\n", path);
    u32 count = 0;
    glModel* models = glplatLoadModel(path, &count);
    // Zeroed before the null test, so a failed load reports no models.
    if (pCount != nullptr)
        *pCount = 0;
    if (models == nullptr)
        return false;
    m_pModels = models;
    m_uNumModels = count;
    if (createDrawables) {
        for (u32 i = 0; i < count; ++i) {
            const glModel& model = models[i];
            WorldObjectData data;
            data.m_uHashID = model.id;
            data.m_uModelID = model.id;
            data.m_uShadowHashID = 0xFFFFFFFFu;
            data.m_worldMatrix.SetIdentity();
            // The first packet's matrix places the whole model; a model without packets stays at
            // the identity.
            if (useModelMatrix && model.numPackets != 0)
                glGetMatrix(model.packets[0].state.matrix, data.m_worldMatrix);
            data.m_fRadius = 1.0f;
            HandleObjectCreation(&data);
            // HandleObjectCreation also returns true when it leaves a model out, so the drawable
            // is looked up instead of relying on the result.
            if (DrawableObject* d = FindDrawableObject(model.id)) {
                // Set again because creation clears this flag for plain models and shadows.
                d->m_uObjectFlags |= eOF_DYNAMIC;
                DrawableObject::AABBDimensions box;
                d->GetAABBDimensions(box);
                // Replaces the 1.0 given above with the largest box dimension: 2, 6 and 3 give 6.
                d->m_fBoundingRadius = std::max({box.mDim.x, box.mDim.y, box.mDim.z});
            }
            // The caller must provide room for one hash per model. They are written only when
            // drawables are created, while the count below is reported either way.
            if (hashes != nullptr)
                hashes[i] = model.id;
        }
    }
    if (pCount != nullptr)
        *pCount = static_cast<s32>(count);
    return true;
}
