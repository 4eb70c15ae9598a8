// A model drawable's draw: the frame copy, its decoration and view, the ball's ground discs, Fresnel alpha and
// the flattened planar shadow.
#include "global/src/render/DrawableObject.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glQuad3.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "global/src/glapp/glApp.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/Jumbotron.h"
#include "global/src/world/WorldManager.h"
#include "platform/gx/gxHost.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a model drawable into draw packets for one frame. The model is copied, the copy's packets
// get their matrix, textures, program and attached data, and the copy goes to a view. The ball
// also gets two discs on the ground, and a model can be flattened into a black shadow on z = 0.
// Order matters inside the packet loop: Fresnelify reads the matrix that the loop has just stored
// in the packet.
constexpr u32 kInvalid = 0xFFFFFFFFu;
// Slightly above z = 0, so that a disc does not lie in the same plane as the ground and fight with
// it for depth.
constexpr f32 kDiscHeight = 1.0f / 64.0f;

// Looked up once.
struct Resources {
    u32 unlit = glGetProgram("3d unlit");
    u32 pointlit = glGetProgram("3d pointlit");
    u32 crowd = glGetProgram("3d crowd");
    u32 crowdLit = glGetProgram("3d crowd lit");
    u32 black = glGetTexture("global/black");
    u32 ballShadow = glGetTexture("global/ball_shadow");
    u32 lightBlob = glGetTexture("global/light_blob");
    u32 ballModel = zkStringHash("gameplay/ball");
};
const Resources& Res()
{
    // Local to the function, so the lookups run at the first call and not during static
    // initialisation. The results then stay for the rest of the run.
    static const Resources resources;
    return resources;
}

const BallShadowParams kShadowDisc = {3.0f, 0.275f, 0.5f, 128, 48, {{255, 255, 255, 255}}};
const BallShadowParams kGlowDisc = {1.0f, 2.0f, 0.0f, 100, 20, {{255, 255, 255, 255}}};

eGLView ChooseView(u32 objectFlags, u32 creationFlags)
{
    if ((objectFlags & eOF_CAMERA_SPACE) != 0)
        return GLV_CameraSpace;
    // From here a later test overrides an earlier one: particles win over skybox, and skybox over
    // unshadowed. Camera space has already returned, so it beats them all.
    eGLView view = GLV_Shadowed;
    if ((creationFlags & eOC_UNSHADOWED) != 0)
        view = GLV_Unshadowed;
    if ((creationFlags & eOC_SKYBOX) != 0)
        view = GLV_Skybox;
    if ((objectFlags & eOF_PARTICLE_VIEW) != 0)
        view = GLV_Particles;
    return view;
}

// A frame matrix set to m; the invalid handle (nothing written) when the frame has none left.
u32 FrameMatrix(const zkMatrix4& m)
{
    const u32 handle = glAllocMatrix();
    glSetMatrix(handle, m);
    return handle;
}

GLUserBlock* TranslucentBlock(f32 opacity)
{
    // A failed allocation gives null, which DrawModel also uses for an object that needs no block.
    GLUserBlock* block = glUserAlloc(GLUD_Translucent, sizeof(f32), false);
    if (block != nullptr)
        std::memcpy(glUserGetData(block), &opacity, sizeof(opacity));
    return block;
}

const glModelStream* FirstStream(const glModelPacket& p, eGLStream kind)
{
    // Streams of the right kind but without data are passed over, so a non-null result has an
    // address that can be read.
    for (u32 i = 0; p.streams != nullptr && i < p.numStreams; ++i)
        if (p.streams[i].id == kind && p.streams[i].address != nullptr)
            return &p.streams[i];
    return nullptr;
}

} // namespace

void DrawableModel::DrawModel(const zkMatrix4& world)
{
    // Everything made here (packet copies, their blocks and matrices, the shadows) only feeds draws.
    if (m_pModel == nullptr || gxHostDiscardsDraws())
        return;
    const Resources& res = Res();
    GLUserBlock* translucent = nullptr;
    // Opacity counts just for objects created with a translucency flag. At zero or below the whole
    // draw is dropped, ball discs and planar shadow included; at exactly 1 no block is needed.
    if ((m_uObjectCreationFlags & eOC_TRANSLUCENCY_MASK) != 0) {
        if (m_translucency <= 0.0f)
            return;
        if (m_translucency != 1.0f)
            translucent = TranslucentBlock(m_translucency);
    }
    eGLView view = ChooseView(m_uObjectFlags, m_uObjectCreationFlags);
    const bool crowd = (m_uObjectCreationFlags & eOC_CROWD) != 0;
    const u32 unlitProgram = crowd ? res.crowd : res.unlit;
    const u32 litProgram = crowd ? res.crowdLit : res.pointlit;
    const World* w = m_pWorldContext;
    const bool ball = m_pModel->id == res.ballModel;
    // The ball takes the players' ramp even if it is also flagged dynamic. Without a world the
    // ramp stays invalid, but then there is no light either, so it is not used.
    u32 ramp = kInvalid;
    if (w != nullptr)
        ramp = ball ? w->m_PlayerLightRamp : (m_uObjectFlags & eOF_DYNAMIC) != 0 ? w->m_ObjectLightRamp
                                                                                 : w->m_WorldLightRamp;
    // Lit objects take the world's light of this frame; without one they are drawn unlit.
    GLUserBlock* light =
        (m_uObjectCreationFlags & eOC_NO_LIGHT) == 0 && w != nullptr ? w->m_pIntensityData : nullptr;
    // Requires a world, which is why the packet loop can use w for shiny packets without testing
    // it again.
    const bool shiny = (m_uObjectCreationFlags & eOC_SHINY) != 0 && w != nullptr && w->m_pSpecularData != nullptr;

    glModel* copy = nullptr;
    if (m_bVertexAnimated)
        if (const GLVertexAnim* anim = glInventory->GetVertexAnim(m_pModel->id))
            copy = anim->GetModel(-1);
    // Reached for models without vertex animation, and also when the animation is absent or yields
    // no model.
    if (copy == nullptr)
        copy = glModelDupNoStreams(m_pModel, true, false);
    if (copy == nullptr)
        return;

    const zkVector3& at = world.GetTranslation();
    // The discs lie at ground height, so a ball below the ground gets none.
    if (ball && !sbBallShadowDisabled && at.z >= 0.0f) {
        DrawBallShadow(at, kShadowDisc, false);
        DrawBallShadow(at, kGlowDisc, true);
    }
    // The block has no payload; its presence on a packet is what carries the information.
    GLUserBlock* env = (m_uObjectCreationFlags & eOC_FRESNEL) != 0 ? glUserAlloc(GLUD_EnvDiffuse, 0, false) : nullptr;
    // One handle serves all packets of the copy, since they share the same world transform.
    const u32 matrix = FrameMatrix(world);
    const u32 jumbotron =
        (m_uObjectCreationFlags & eOC_JUMBOTRON) != 0 ? Jumbotron::instance.m_CurrentTexture : kInvalid;
    const u32 crowdTexture = crowd ? CrowdManager::Instance()->GetTextureHandle(m_pModel->id) : kInvalid;

    for (u32 i = 0; i < copy->numPackets; ++i) {
        glModelPacket& p = copy->packets[i];
        p.state.matrix = matrix;
        if (jumbotron != kInvalid)
            p.state.texture[GLTT_Diffuse] = jumbotron;
        // Set after the jumbotron picture, so the crowd texture wins if both apply.
        if (crowdTexture != kInvalid)
            p.state.texture[GLTT_Diffuse] = crowdTexture;
        if ((m_uObjectCreationFlags & eOC_NO_FOG) != 0)
            glUserAttach(glAppGetNoFogUserData(), &p, false);
        glUserAttach(translucent, &p, false);
        // The packet's matrix must be set by now, because Fresnelify fetches it to find which way
        // the normals face.
        if (env != nullptr) {
            glUserAttach(env, &p, false);
            Fresnelify(p, view);
        }
        p.state.program = unlitProgram;
        if (light != nullptr) {
            p.state.program = litProgram;
            glUserAttach(light, &p, false);
            // The light ramp goes in the local bump slot. A packet that already uses that slot
            // keeps its own texture.
            if ((p.state.texconfig & GLTT_BumpLocal_bit) == 0) {
                p.state.texture[GLTT_BumpLocal] = ramp;
                p.state.texconfig |= GLTT_BumpLocal_bit;
            }
        }
        // The specular data is requested per packet, and packets without a gloss texture are left
        // out.
        if (shiny && (p.state.texconfig & GLTT_Gloss_bit) != 0)
            glUserAttach(w->GetCustomSpecularData(&p, false), &p, false);
    }

    u32 slot = m_uRenderLayer;
    glModel* drawn = copy;
    // The callback can substitute another model, or return null to drop the draw. A null also
    // skips the planar shadow below.
    if (m_CB != nullptr && (drawn = m_CB(*this, copy, view, slot)) == nullptr)
        return;
    glViewAttachModel(view, slot, drawn);
    if (m_bRenderPlanarShadow)
        DrawPlanarShadow();
}

// Rewrites the packets of the given model in place, so pass a copy made for drawing and not a
// model that others still use.
void DrawableModel::DrawPlanarShadow(glModel* model, const zkMatrix4& matrix, f32 opacity, bool matrixIsWorld,
                                     bool firstLayer)
{
    const World* w = WorldManager::s_World;
    if (model == nullptr || w == nullptr || w->m_pShadowLight == nullptr)
        return;
    const zkVector3& l = w->m_pShadowLight->m_worldPosition;
    if (l.z == 0.0f)
        return; // a light at ground height casts no shadow onto it
    GLUserBlock* translucent = TranslucentBlock(opacity);
    // The light's position is used as a direction, so the shift depends on a point's height alone.
    // With the light at (10, 0, 20), kx is -0.5, and a point at (4, 0, 2) lands at x = 3.
    const f32 kx = -l.x / l.z;
    const f32 ky = -l.y / l.z;
    const Resources& res = Res();
    u32 shared = kInvalid;
    for (u32 i = 0; i < model->numPackets; ++i) {
        glModelPacket& p = model->packets[i];
        // With a world matrix, one flattened matrix is built and reused for the later packets.
        // Otherwise each packet's own matrix is combined with the given one, so a new result is
        // needed per packet.
        if (!matrixIsWorld || shared == kInvalid) {
            zkMatrix4 m = matrix;
            if (!matrixIsWorld) {
                zkMatrix4 own;
                glGetMatrix(p.state.matrix, own);
                zkMultMatrices(m, matrix, own);
            }
            // Each point moves along the light onto z = 0: (x, y, z) to (x + kx z, y + ky z, 0).
            zkMatrix4 s = {};
            for (int r = 0; r < 4; ++r) {
                s.e2[r][0] = m.e2[r][0] + kx * m.e2[r][2];
                s.e2[r][1] = m.e2[r][1] + ky * m.e2[r][2];
            }
            // The rest of s starts at zero. Its third column is left that way, which is what puts
            // the points at z = 0.
            s.e2[3][3] = 1.0f;
            shared = FrameMatrix(s);
        }
        p.state.matrix = shared;
        p.state.texture[GLTT_Diffuse] = res.black;
        p.state.program = res.unlit;
        glUserAttach(translucent, &p, false);
        // The shadow is plain black and unlit, so a light block carried over from the lit model is
        // removed.
        glUserDetach(GLUD_Light, &p);
        glSetRasterState(p.state.raster, GLS_AlphaBlend, GLB_Standard);
    }
    glViewAttachModel(firstLayer ? GLV_CoPlanar0 : GLV_CoPlanar, 0, model);
}

void DrawBallShadow(const zkVector3& position, const BallShadowParams& params, bool glow)
{
    // Past the reference height t stays at 1, so the disc keeps its far radius and alpha however
    // high the ball goes.
    const f32 t = std::clamp(position.z / params.fReferenceHeight, 0.0f, 1.0f);
    // With alphas 128 and 48, a ball at half the reference height gives 88.
    const s32 alpha = std::clamp(zkFloatToInt<s32>((1.0f - t) * static_cast<f32>(params.nAlpha0) +
                                                   t * static_cast<f32>(params.nAlpha1)),
                                 0, 255);
    const f32 r = (1.0f - t) * params.fRadius0 + t * params.fRadius1;
    zkColour colour = params.colour;
    colour.c[3] = static_cast<u8>(alpha);
    glQuad3 quad;
    const f32 corners[4][2] = {{-r, -r}, {-r, r}, {r, r}, {r, -r}};
    const f32 uv[4][2] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    for (int k = 0; k < 4; ++k) {
        quad.pos[k].Set(position.x + corners[k][0], position.y + corners[k][1], kDiscHeight);
        quad.uv[k] = zkVector2{{{uv[k][0], uv[k][1]}}};
        quad.c[k] = colour;
    }
    const Resources& res = Res();
    // Kept until the function ends, so the state changes below do not reach later draws, even on
    // the early return.
    const glStateScope keep;
    glSetDefaultState(true);
    glSetRasterState(GLS_AlphaBlend, glow ? GLB_ScaledAdditive : GLB_Standard);
    glSetRasterState(GLS_AlphaTest, GLA_Greater);
    glSetRasterState(GLS_Culling, GLC_None);
    glSetRasterState(GLS_DepthWrite, 0);
    // The handle packs the raster settings made so far, so it must come after the last of them.
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetTextureState(GLTS_DiffuseWrap, GLTM_ClampClamp);
    glSetCurrentTextureState(glHandleizeTextureState());
    glSetCurrentTexture(glow ? res.lightBlob : res.ballShadow, GLTT_Diffuse);
    glModel* model = quad.GetModel(true);
    if (model == nullptr)
        return;
    for (u32 i = 0; i < model->numPackets; ++i)
        glUserAttach(glAppGetNoFogUserData(), &model->packets[i], false);
    glViewAttachModel(GLV_Unshadowed, 0, model);
}

// Writes the alpha byte of the packet's vertex colours: 0 where the surface faces the viewer,
// rising to full at its edges. It overwrites the colour stream the packet points to.
void Fresnelify(glModelPacket& packet, eGLView view)
{
    // The level is scaled from 0-63 to 0-1. Levels of 54 and up (54 / 63 is about 0.857) leave the
    // vertex alpha as it is.
    const f32 gloss = static_cast<f32>(glGetTextureState(packet.state.texturestate, GLTS_GlossLevel)) / 63.0f;
    if (gloss > 0.85f)
        return;
    const glModelStream* normals = FirstStream(packet, GLStream_Normal);
    const glModelStream* colours = FirstStream(packet, GLStream_Colour);
    // Three bytes of a normal are read and the fourth byte of a colour is written, so shorter
    // strides would touch the neighbouring element.
    if (normals == nullptr || colours == nullptr || normals->stride < 3 || colours->stride < 4)
        return;
    // The view-space depth axis of a normal: column 2 of the inverse transpose of (packet x view), which is row 2
    // of the inverse.
    zkMatrix4 model;
    zkMatrix4 camera;
    zkMatrix4 inverse;
    glGetMatrix(packet.state.matrix, model);
    glViewGetViewMatrix(view, camera);
    zkMultMatrices(model, model, camera);
    zkInvertMatrix(inverse, model);
    // Lower gloss gives a higher power, which keeps the effect closer to the edges: level 32
    // squares the term, level 16 cubes it, level 15 takes the fourth power.
    const int power = gloss > 0.5f ? 2 : gloss > 0.25f ? 3 : 4;
    const u16* indices = dlGetIndices(packet.indexBuffer);
    const auto* n = static_cast<const s8*>(normals->address);
    auto* c = static_cast<u8*>(colours->address);
    for (u32 k = 0; k < packet.numVertices; ++k) {
        // An indexed vertex may come up several times. The result depends on its normal and not on
        // its old alpha, so writing it again is harmless.
        const size_t i = indices != nullptr ? indices[k] : k;
        const s8* v = n + i * normals->stride;
        // Normals are signed bytes in which 64 stands for length 1, hence the division.
        const f32 d = (v[0] * inverse.e2[2][0] + v[1] * inverse.e2[2][1] + v[2] * inverse.e2[2][2]) / 64.0f;
        // A scaled matrix can stretch a normal past unit length; the facing stays within 0 to 1.
        const f32 f = 1.0f - std::clamp(d, 0.0f, 1.0f);
        // A facing of 0.5 with power 3 gives a weight of 0.5 x 0.5 x 0.5 = 0.125.
        f32 weight = f;
        for (int p = 1; p < power; ++p)
            weight *= f;
        c[i * colours->stride + 3] = static_cast<u8>(zkFloatToInt<s32>(255.5f * weight));
    }
}
