// The world's frame: the frustum, the light blocks, and the culled, faded draw of its drawables.
#include "global/src/world/WorldManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glFont.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/cGame.h"
#include "global/src/camera/cCameraManager.h"
#include "global/src/render/DrawableCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// While set, Render keeps the planes of an earlier frame, so the camera can move away and show
// what that frustum culls.
bool World::sbFreezeFrustum = false;
// Clearing it does more than stop culling: RenderDrawable then also passes over the ball, stadium
// and eOF_NOT_DRAWN_BY_WORLD tests, the counters and the debug spheres.
bool World::sbFrustumClipping = true;
// When cleared, the ball and hammer hashes still pass, and the skybox too if sbRenderSkybox is
// set.
bool World::sbRenderStadium = true;
// Read only while sbRenderStadium is off; clearing it alone hides nothing.
bool World::sbRenderSkybox = true;
bool World::sbShowBoundingSpheres = false;
bool World::sbShowCullingInfo = false;

namespace {

// The debug sphere of a drawn object: the debug sphere model scaled by its radius at its position, half-transparent
// white, in the unshadowed view.
void DrawBoundingSphere(const zkMatrix4& world, f32 radius)
{
    static const u32 sphere = zkStringHash("debug/sphere");
    const glModel* model = glInventory->GetModel(sphere);
    // The packets are edited below, so the work is done on a copy; changing the inventory's model
    // would alter it for its other users. A missing model and a failed copy both end in the
    // return.
    glModel* copy = model != nullptr ? glModelDupNoStreams(model, true, false) : nullptr;
    if (copy == nullptr)
        return;
    zkMatrix4 m;
    m.SetIdentity();
    // A uniform scale on the diagonal plus the object's translation. The object's rotation is left
    // out because it makes no difference to a sphere.
    m.m11 = m.m22 = m.m33 = radius;
    m.SetTranslation(world.GetTranslation());
    const u32 matrix = glAllocMatrix();
    glSetMatrix(matrix, m);
    const u32 white = glGetTexture("global/white50percent");
    for (u32 i = 0; i < copy->numPackets; ++i) {
        glModelPacket& p = copy->packets[i];
        p.state.matrix = matrix;
        p.state.texture[GLTT_Diffuse] = white;
        p.state.texconfig |= GLTT_Diffuse_bit;
        glSetRasterState(p.state.raster, GLS_AlphaBlend, 1);
    }
    glViewAttachModel(GLV_Unshadowed, copy);
}

constexpr f32 kFadeStep = 0.03125f; // translucency change per frame of an occluding object
// The floor of the fade: from 1.0 an occluding object takes 29 frames to reach it (0.9 / 0.03125 =
// 28.8), and it never fades out completely.
constexpr f32 kMinFade = 0.1f;

// Converts a light to the record stored in a light block. Fields not set here are zero from the
// initialiser.
GLLightUserData Record(const LightObject& l, bool intensityOnly)
{
    GLLightUserData r{};
    r.worldPosition[0] = l.m_worldPosition.x;
    r.worldPosition[1] = l.m_worldPosition.y;
    r.worldPosition[2] = l.m_worldPosition.z;
    if (intensityOnly) {
        // The weighted brightness goes into the first channel alone; channels 1 and 2 stay 0. The
        // weights add up to 1, so white stays 1. Colour (1, 0.5, 0) gives 0.3 + 0.295 = 0.595.
        r.colour[0] = 0.3f * l.m_colour[0] + 0.59f * l.m_colour[1] + 0.11f * l.m_colour[2];
        r.colour[3] = 1.0f;
    } else {
        std::memcpy(r.colour, l.m_colour, sizeof(r.colour));
    }
    r.intensity = l.m_fIntensity;
    // A light without attenuation is written with both radii 0, whatever distances it holds.
    const bool attenuated = (l.m_emitFlags & LF_NOATTENUATION) == 0;
    r.innerRadius = attenuated ? l.m_fFarAttenuationStart : 0.0f;
    r.outerRadius = attenuated ? l.m_fFarAttenuationEnd : 0.0f;
    return r;
}

// A light block (count, records) of `kind`; null when memory is short.
template <typename R>
GLUserBlock* MakeBlock(eGLUserData kind, const R* records, u32 count, bool permanent)
{
    // The block is a u32 count followed directly by the records, so three records need 4 + 3 *
    // sizeof(R) bytes. An empty list still gives a valid block with count 0.
    GLUserBlock* block = glUserAlloc(kind, static_cast<u32>(sizeof(u32) + count * sizeof(R)), permanent);
    if (block == nullptr)
        return nullptr;
    u8* p = static_cast<u8*>(glUserGetData(block));
    std::memcpy(p, &count, sizeof(count));
    // An empty vector may hand over a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (count != 0)
        std::memcpy(p + sizeof(u32), records, count * sizeof(R));
    return block;
}

template <typename R>
GLUserBlock* MakeBlock(eGLUserData kind, const std::vector<R>& records, bool permanent)
{
    return MakeBlock(kind, records.data(), static_cast<u32>(records.size()), permanent);
}

// A light on the z axis at full intensity. x, y and both radii stay zero, the same radii Record
// writes for an unattenuated light.
GLLightUserData OneLight(f32 z, const f32 (&colour)[4])
{
    GLLightUserData r{};
    r.worldPosition[2] = z;
    std::memcpy(r.colour, colour, sizeof(r.colour));
    r.intensity = 1.0f;
    return r;
}

bool IsCaptainShotOn()
{
    return g_pGame != nullptr && g_pGame->mbCaptainShotToScoreOn;
}

} // namespace


// Rebuilds the four side planes in m_frustumPlane from the unshadowed view's matrices. No near or
// far plane is made here.
void World::ExtractFrustumPlanes()
{
    zkMatrix4 projection;
    zkMatrix4 view;
    glGetMatrix(glViewGetProjectionMatrix(GLV_Unshadowed), projection);
    glViewGetViewMatrix(GLV_Unshadowed, view);
    projection.e2[2][2] -= 1.0f;
    std::swap(projection.e2[2][3], projection.e2[3][2]);
    zkMatrix4 m;
    zkMultMatrices(m, view, projection);
    const f32 signs[4][2] = {{-1.0f, 0}, {1.0f, 0}, {1.0f, 1}, {-1.0f, 1}}; // right, left, bottom, top
    for (int i = 0; i < 4; ++i) {
        const int column = static_cast<int>(signs[i][1]);
        f32* plane = m_frustumPlane[i];
        // Adds or subtracts a clip column and the w column. For i = 0 the plane is w - x, which is
        // non-negative where x <= w, inside the right edge; i = 2 gives w + y for the bottom edge.
        for (int r = 0; r < 4; ++r)
            plane[r] = m.e2[r][3] + signs[i][0] * m.e2[r][column];
        // Dividing by the normal's length makes the plane's value at a point a true distance,
        // which can be compared with a radius. A zero-length normal is left undivided.
        const f32 length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (length > 0.0f)
            for (int r = 0; r < 4; ++r)
                plane[r] /= length;
    }
}

void World::CreateLightUserData()
{
    // Lists kept from frame to frame, so a frame's light blocks allocate nothing but the blocks (the render task
    // alone makes them).
    static std::vector<const LightObject*> world;
    static std::vector<const LightObject*> specular;
    static std::vector<LightObject> effects;
    static std::vector<GLLightUserData> lights;
    static std::vector<GLLightUserData> intensities;
    static std::vector<GLSpecularUserData> records;
    // clear() keeps a vector's capacity, which is what lets these lists be refilled each frame
    // without allocating once they have grown.
    world.clear();
    specular.clear();
    effects.clear();
    lights.clear();
    intensities.clear();
    records.clear();
    // The two tests are independent, so a light can land in both lists or in neither. Inserting at
    // the front gives the reverse of the map's order.
    for (const auto& [hash, light] : m_lightMap) {
        if ((light->m_emitFlags & LF_NOLIGHT) == 0)
            world.insert(world.begin(), light.get());
        if ((light->m_emitFlags & LF_SPECULAR) != 0)
            specular.insert(specular.begin(), light.get());
    }
    const s32 numEffects = std::min(EmissionManager::GetNumLights(), EmissionManager::kMaxLights);
    for (s32 i = 0; i < numEffects; ++i) {
        const EffectsLight* e = EmissionManager::GetLight(i);
        if (e == nullptr)
            continue;
        LightObject l;
        l.m_worldPosition = e->m_v3Position;
        // Alpha serves as the brightness, on a scale from 0 to 2: an alpha of 255 gives 2.0 and
        // 128 gives about 1.0.
        l.m_fIntensity = 2.0f * static_cast<f32>(e->m_Colour.c[3]) / 255.0f;
        l.m_fFarAttenuationEnd = e->m_fRadius;
        for (int k = 0; k < 4; ++k)
            l.m_colour[k] = static_cast<f32>(e->m_Colour.c[k]) / 255.0f;
        l.m_fRadiusSquared = e->m_fRadius * e->m_fRadius;
        effects.push_back(l);
    }

    // Both pointers are cleared first, so a frame without world lights leaves them null instead of
    // pointing at an earlier frame's blocks. Effects lights are added only when there is at least
    // one world light.
    m_pLightData = nullptr;
    m_pIntensityData = nullptr;
    if (!world.empty()) {
        for (const LightObject* l : world) {
            lights.push_back(Record(*l, false));
            intensities.push_back(Record(*l, true));
        }
        // Made once, and before the effects lights are appended, so the lasting block holds world
        // lights only. The two blocks below are made again each frame and hold both kinds.
        if (m_pIntensityPerm == nullptr)
            m_pIntensityPerm = MakeBlock(GLUD_Light, intensities, true);
        for (const LightObject& l : effects) {
            lights.push_back(Record(l, false));
            intensities.push_back(Record(l, false));
        }
        m_pLightData = MakeBlock(GLUD_Light, lights, false);
        m_pIntensityData = MakeBlock(GLUD_Light, intensities, false);
    }

    m_pSpecularData = nullptr;
    if (!specular.empty()) {
        for (const LightObject* l : specular) {
            GLSpecularUserData s{};
            // The negated position is the direction from the light towards the origin. It is not
            // normalised here, so its length is the light's distance.
            s.worldDirection[0] = -l->m_worldPosition.x;
            s.worldDirection[1] = -l->m_worldPosition.y;
            s.worldDirection[2] = -l->m_worldPosition.z;
            std::memcpy(s.colour, l->m_colour, sizeof(s.colour));
            s.intensity = l->m_fIntensity;
            s.exponent = 64.0f;
            records.push_back(s);
        }
        m_pSpecularData = MakeBlock(GLUD_Specular, records, false);
    }

    static const f32 kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const f32 kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // Two fixed one-light blocks, made each frame whatever lights the world has: a white light at
    // z = -1 and a red one at the origin.
    const GLLightUserData sts = OneLight(-1.0f, kWhite);
    const GLLightUserData nis = OneLight(0.0f, kRed);
    m_pSTSIntensity = MakeBlock(GLUD_Light, &sts, 1, false);
    m_pPlayerNISLightData = MakeBlock(GLUD_Light, &nis, 1, false);
}

// Sets the translucency for this frame. Objects with none of the three creation flags return at
// once and keep the value they have.
void World::UpdateTranslucency(DrawableObject& d) const
{
    if ((d.m_uObjectCreationFlags & (eOC_FADE_WHEN_OCCLUDING | eOC_HIDE_IN_GAMEPLAY | eOC_TRANSLUCENT)) == 0)
        return;
    const cBaseCamera* camera = cCameraManager::GetActiveCamera();
    const s32 type = camera != nullptr ? camera->GetType() : -1;
    // The order matters: an animated camera shows even the objects that are hidden in gameplay,
    // and it ends any fade at once instead of step by step.
    if (type == eCameraType_Animated) {
        d.m_translucency = 1.0f;
    } else if ((d.m_uObjectCreationFlags & eOC_HIDE_IN_GAMEPLAY) != 0 &&
               (type == eCameraType_Gameplay || type == eCameraType_ShootToScore)) {
        d.m_translucency = 0.0f;
    } else if ((d.m_uObjectCreationFlags & eOC_FADE_WHEN_OCCLUDING) != 0) {
        const bool occludes = cCameraManager::IsObjectOccludingField(&d);
        // Moves one step per call towards 0.1 or 1.0, so it must run once a frame per object. An
        // object at 0.5 that starts to occlude goes to 0.46875.
        d.m_translucency = std::clamp(d.m_translucency + (occludes ? -kFadeStep : kFadeStep), kMinFade, 1.0f);
    }
}

// Decides whether one drawable is drawn, running the cheap flag tests before the frustum test.
// m_uNumSubmitted counts the objects that reach the frustum test and m_uNumDrawn those that pass
// it.
void World::RenderDrawable(DrawableObject& d, const DrawableObject* ballDrawable)
{
    if (!sbFrustumClipping) {
        if ((d.m_uObjectFlags & eOF_VISIBLE) != 0) {
            UpdateTranslucency(d);
            d.Draw();
        } else {
            d.m_translucency = 1.0f;
        }
        return;
    }
    // The ball's drawable is left out of this walk, as is anything flagged as not drawn by the
    // world.
    if (&d == ballDrawable || (d.m_uObjectFlags & eOF_NOT_DRAWN_BY_WORLD) != 0)
        return;
    if (!sbRenderStadium) {
        static const u32 ball = zkStringLowerHash("gameplay/ball");
        static const u32 hammer = zkStringLowerHash("gameplay/hammer");
        const bool skybox = sbRenderSkybox && (d.m_uObjectCreationFlags & eOC_SKYBOX) != 0;
        if (d.m_uHashID != ball && d.m_uHashID != hammer && !skybox)
            return;
    }
    if ((d.m_uObjectFlags & eOF_VISIBLE) == 0) {
        // A hidden object goes back to opaque, so it does not return half faded; a culled one is
        // treated the same below.
        d.m_translucency = 1.0f;
        return;
    }
    ++m_uNumSubmitted;
    if ((d.m_uObjectFlags & eOF_NEVER_CULLED) == 0 && !IsSphereInFrustum(d.GetWorldMatrix(), d.m_fBoundingRadius)) {
        d.m_translucency = 1.0f;
        return;
    }
    // Comes after the cull, so the occlusion query is made only for objects about to be drawn.
    UpdateTranslucency(d);
    d.Draw();
    if (sbShowBoundingSpheres)
        DrawBoundingSphere(d.GetWorldMatrix(), d.m_fBoundingRadius);
    ++m_uNumDrawn;
}

// Draws one frame. The planes and light blocks are brought up to date before the walk because the
// cull test and the drawables' Draw calls come after them.
void World::Render()
{
    if (!sbFreezeFrustum)
        ExtractFrustumPlanes();
    if (!IsCaptainShotOn())
        DrawableCharacter::sSTSLighting = false;
    CreateLightUserData();
    m_uNumSubmitted = 0;
    m_uNumDrawn = 0;
    const DrawableObject* ball = g_pBall != nullptr ? g_pBall->m_pDrawableBall : nullptr;
    DrawableMap& walk = sbIsHyperShootToScoreRenderingEnabled ? m_hyperSTSDrawableMap : m_drawableMap;
    for (auto& [hash, drawable] : walk)
        RenderDrawable(*drawable, ball);
    // The count is tested as well because the percentage divides by it. With 200 submitted and 50
    // drawn the line shows 150 culled and 25.00%.
    if (sbShowCullingInfo && m_uNumSubmitted != 0) {
        f32 x = 0.0f;
        f32 y = 0.0f;
        glFontVirtualPosToScreenCoordPos(10.0f, 0.0f, x, y);
        glFontBegin(false);
        glFontPrintf(GLV_Debug, x, y, "%d submitted, %d culled, %d ( %0.2f%% )drawn",
                     static_cast<int>(m_uNumSubmitted), static_cast<int>(m_uNumSubmitted - m_uNumDrawn),
                     static_cast<int>(m_uNumDrawn), 100.0 * m_uNumDrawn / m_uNumSubmitted);
        glFontEnd();
    }
}
