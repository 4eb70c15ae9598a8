// Projected character shadows: the partition count and numbering, the throttled draw into a tile of the shadow
// target, and the faded ground quad cast from a card at the character.
#include "global/src/render/CharacterShadows.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/qorra/src/glPlat/glxSend.h"
#include "global/src/glapp/glApp.h"
#include "global/src/world/WorldManager.h"

#include <array>
#include <cstdio>
#include <cstring>

s32 MaxProjectedShadows = 10;

namespace {

constexpr s32 g_Alpha[3] = {180, 80, 32}; // vertex alpha at the feet, the middle and the far end of the quad
constexpr u32 g_AlphaRef = 32;
constexpr f32 g_fProjectionAdjust = 0.125f; // shift towards the light
constexpr f32 g_AntiFlimmer = 1.0f / 64.0f; // height of the projected corners
constexpr eGLView g_CharacterShadowView = GLV_WorldShadowed;
constexpr f32 kEyeFactor = 0.125f; // the light camera's eye: the character + this x radius x light
constexpr f32 kFarDepth = 8.0f;
constexpr u16 kTileWidth = 160;
constexpr u16 kTileHeight = 148;
constexpr s32 kTilesPerRow = 4;
constexpr f32 kTwoPi = 6.2831855f;

u32 s_partitionFrame = 0xFFFFFFFFu;
s32 s_nextPartition = 0;

zkVector3 Vec(f32 x, f32 y, f32 z)
{
    zkVector3 v;
    v.Set(x, y, z);
    return v;
}

// v at unit length; a zero vector stays zero.
zkVector3 Normalised(const zkVector3& v)
{
    const f32 length = zkSqrt(v.x * v.x + v.y * v.y + v.z * v.z, true);
    return length > 0.0f ? Vec(v.x / length, v.y / length, v.z / length) : Vec(0.0f, 0.0f, 0.0f);
}

zkVector3 Plus(const zkVector3& a, const zkVector3& b, f32 k)
{
    return Vec(a.x + k * b.x, a.y + k * b.y, a.z + k * b.z);
}

// A partition with a shadow texture, and a light that casts onto the ground (not at its height).
bool CanShadow(const ProjectedShadowParams& p)
{
    return p.nPartitionIndex >= 0 && p.nPartitionIndex < MaxProjectedShadows && p.vLight.z != 0.0f;
}

struct Corner {
    zkVector3 pos;
    zkVector2 uv;
};

Corner Midpoint(const glQuad3& q, int a, int b)
{
    const zkVector3 pos = Plus(q.pos[a], q.pos[b], 1.0f);
    return Corner{Vec(pos.x / 2.0f, pos.y / 2.0f, pos.z / 2.0f),
                  zkVector2{{{(q.uv[a].x + q.uv[b].x) / 2.0f, (q.uv[a].y + q.uv[b].y) / 2.0f}}}};
}

void SetCorners(glQuad3& q, const std::array<Corner, 4>& corners, const std::array<zkColour, 4>& colours)
{
    for (int k = 0; k < 4; ++k) {
        q.pos[k] = corners[k].pos;
        q.uv[k] = corners[k].uv;
        q.c[k] = colours[k];
    }
}

u32 FrameMatrix(const zkMatrix4& m)
{
    const u32 handle = glAllocMatrix();
    glSetMatrix(handle, m);
    return handle;
}

} // namespace

void ShadowStartup()
{
    MaxProjectedShadows = zkFloatToInt<s32>(glConstantGet("target/pshadow_num").x);
}

s32 GetShadowPartitionIndex()
{
    const u32 frame = glGetCurrentFrame();
    if (frame != s_partitionFrame) {
        s_partitionFrame = frame;
        s_nextPartition = 0;
    }
    return s_nextPartition++;
}

void SetCharacterShadowUpdated(s32 partition, bool updated)
{
    // The first partitions' names are made once: every partition's flag is set every frame.
    constexpr s32 kNamed = 32;
    using Name = std::array<char, 40>;
    static const std::array<Name, kNamed> names = [] {
        std::array<Name, kNamed> out{};
        for (s32 i = 0; i < kNamed; ++i)
            std::snprintf(out[static_cast<size_t>(i)].data(), sizeof(Name), "target/pshadow_updated%02d", i);
        return out;
    }();
    Name own{};
    const char* name = own.data();
    if (partition >= 0 && partition < kNamed)
        name = names[static_cast<size_t>(partition)].data();
    else
        std::snprintf(own.data(), own.size(), "target/pshadow_updated%02d", partition);
    glConstantSet(name, zkVector4{{{updated ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f}}});
}

void RenderCharacterIntoTexture(const ProjectedShadowParams& p)
{
    if (!CanShadow(p) || p.pModel == nullptr)
        return;
    const zkVector3& at = p.vPosition;
    const f32 r = p.fRadius;
    const zkVector3 light = Vec(p.vLight.x, p.vLight.y, p.vLight.z);

    // In view every second frame, else every fourth, staggered by the partition.
    zkMatrix4 centre;
    centre.SetIdentity();
    centre.SetTranslation(Vec(at.x, at.y, at.z + p.fHeight / 2.0f));
    const World* world = WorldManager::s_World;
    const u32 interval = world == nullptr || world->IsSphereInFrustum(centre, 2.0f * r) ? 2u : 4u;
    if ((glGetCurrentFrame() + static_cast<u32>(p.nPartitionIndex)) % interval != 0)
        return;

    // The light's camera looks at the character from just off it towards the light; its eye must stay outside
    // the character's sphere (a light nearer than 1 / kEyeFactor to the origin would put it inside).
    const zkVector3 eye = Plus(at, light, kEyeFactor * r);
    const f32 d = zkSqrt((eye.x - at.x) * (eye.x - at.x) + (eye.y - at.y) * (eye.y - at.y) +
                             (eye.z - at.z) * (eye.z - at.z),
                         true);
    if (!(d > r))
        return;
    const f32 nearZ = d - r;
    const f32 ratio = r / d;
    f32 fov = 1.0f;
    if (!(ratio < 0.01f)) {
        const s32 halfAngle = 0x4000 - static_cast<s32>(zkACos(ratio));
        fov = 2.0f * static_cast<f32>(halfAngle) * (kTwoPi / 65536.0f);
    }
    zkMatrix4 projection;
    zkMatrix4 view;
    glMatrixPerspective(projection, fov, 1.0f, nearZ, nearZ + kFarDepth);
    glMatrixLookAt(view, eye, at, Vec(0.0f, 0.0f, 1.0f));

    GLUserBlock* viewport = glUserAlloc(GLUD_Viewport, sizeof(GLViewportUserData), false);
    glModel* copy = glModelDup(p.pModel, true);
    if (viewport == nullptr || copy == nullptr)
        return;
    const GLViewportUserData tile = {static_cast<u16>(p.nPartitionIndex % kTilesPerRow * kTileWidth),
                                     static_cast<u16>(p.nPartitionIndex / kTilesPerRow * kTileHeight), kTileWidth,
                                     kTileHeight, FrameMatrix(view), FrameMatrix(projection)};
    std::memcpy(glUserGetData(viewport), &tile, sizeof(tile));
    const u32 black = glGetTexture("global/black");
    for (u32 i = 0; i < copy->numPackets; ++i) {
        glModelPacket& packet = copy->packets[i];
        glUserDetach(GLUD_Light, &packet);
        glUserAttach(viewport, &packet, false);
        packet.state.texture[GLTT_Diffuse] = black;
        if ((packet.state.texconfig & GLTT_Detail_bit) != 0)
            glSetTextureState(packet.state.texturestate, GLTS_DiffuseLevel, 63);
    }
    glViewAttachModel(GLV_ShadowTexture, 0, copy);
    SetCharacterShadowUpdated(p.nPartitionIndex, true);
}

void RenderProjectedShadow(const ProjectedShadowParams& p)
{
    if (!CanShadow(p))
        return;
    const zkVector3 light = Vec(p.vLight.x, p.vLight.y, p.vLight.z);
    const f32 w = p.fScalar * p.fWidth;
    const f32 h = p.fScalar * p.fHeight;
    const zkVector3 centre = Vec(p.vPosition.x, p.vPosition.y, p.vPosition.z + h / 2.0f);
    // A card standing at the character, facing the light; corners 0 and 1 at its feet.
    const zkVector3 away = Normalised(Vec(centre.x - light.x, centre.y - light.y, 0.0f));
    const zkVector3 side = Vec(away.y, -away.x, 0.0f);
    const zkVector3 up = Vec(0.0f, 0.0f, 1.0f);
    const f32 sides[4] = {0.5f, -0.5f, -0.5f, 0.5f};
    const f32 heights[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    const zkVector3 shift = Normalised(Vec(light.x, light.y, 0.0f));
    zkVector3 corners[4];
    for (int i = 0; i < 4; ++i) {
        const zkVector3 q = Plus(Plus(centre, side, sides[i] * w), up, heights[i] * h);
        // Along the light onto the ground, lifted a hair, then towards the light.
        zkVector3 g = Plus(q, light, -q.z / light.z);
        g.z = g_AntiFlimmer;
        corners[i] = Plus(g, shift, g_fProjectionAdjust);
    }
    const zkColour black = {{0, 0, 0, static_cast<u8>(g_Alpha[0])}};
    RenderBlobShadow(p.vPosition, corners, p.nPartitionIndex, nullptr, &black);
}

void RenderBlobShadow(const zkVector3&, const zkVector3 (&corners)[4], s32 partition, const int* order,
                      const zkColour* colour)
{
    char name[32];
    std::snprintf(name, sizeof(name), "target/pshadow%02d", partition);
    static const zkVector2 kTexcoords[4] = {{{0.75f, 0.666f}}, {{0.25f, 0.666f}}, {{0.25f, 0.125f}}, {{0.75f, 0.125f}}};
    glQuad3 quad;
    const zkColour feet = colour != nullptr ? *colour : zkColour{{255, 255, 255, 128}};
    zkColour far = feet;
    far.c[3] = static_cast<u8>(g_Alpha[2]);
    for (int k = 0; k < 4; ++k) {
        quad.pos[k] = corners[k];
        quad.uv[order != nullptr ? order[k] & 3 : k] = kTexcoords[k];
        quad.c[k] = k < 2 ? feet : far;
    }
    const glStateScope keep;
    glSetDefaultState(false);
    glSetRasterState(GLS_AlphaBlend, GLB_Standard);
    glSetRasterState(GLS_Culling, GLC_None);
    glSetRasterState(GLS_DepthWrite, 0);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetTextureState(GLTS_DiffuseWrap, GLTM_ClampClamp);
    glSetCurrentTextureState(glHandleizeTextureState());
    glSetCurrentTexture(glGetTexture(name), GLTT_Diffuse);
    SubdivideAndRender(quad, g_CharacterShadowView);
}

void SubdivideAndRender(const glQuad3& quad, eGLView)
{
    // The midpoints of the sides 0-3 and 1-2 (positions and texture coordinates).
    const Corner m03 = Midpoint(quad, 0, 3);
    const Corner m12 = Midpoint(quad, 1, 2);
    const Corner c[4] = {{quad.pos[0], quad.uv[0]}, {quad.pos[1], quad.uv[1]}, {quad.pos[2], quad.uv[2]},
                         {quad.pos[3], quad.uv[3]}};
    zkColour middle = quad.c[0];
    middle.c[3] = static_cast<u8>(g_Alpha[1]);
    glQuad3 halves[2];
    SetCorners(halves[0], {c[0], c[1], m12, m03}, {quad.c[0], quad.c[0], middle, middle});
    SetCorners(halves[1], {m03, m12, c[2], c[3]}, {middle, middle, quad.c[2], quad.c[2]});

    const glStateScope keep;
    glUnHandleizeRasterState(glGetCurrentRasterState());
    glSetRasterState(GLS_AlphaTest, GLA_Greater);
    glSetRasterState(GLS_AlphaTestRef, g_AlphaRef);
    glSetRasterState(GLS_DepthFunc, GLD_Less);
    glSetRasterState(GLS_DepthTest, 1);
    glSetRasterState(GLS_DepthWrite, 1);
    glSetCurrentRasterState(glHandleizeRasterState());
    for (const glQuad3& half : halves) {
        glModel* model = half.GetModel(true);
        if (model == nullptr)
            return;
        for (u32 i = 0; i < model->numPackets; ++i)
            glUserAttach(glAppGetCoPlanarUserData(), &model->packets[i], false);
        glViewAttachModel(GLV_CoPlanar0, 1, model);
    }
}
