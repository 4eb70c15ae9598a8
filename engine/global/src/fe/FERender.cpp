// Front-end rendering: the instance walk, image quads and texts.
#include "engine/global/src/fe/FERender.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"
#include "platform/gx/gxHost.h"

#include <new>

namespace {

GLMatrixStack* s_pMatrixStack = nullptr;
FEScene* s_pRenderScene = nullptr;
zkFloatColour s_currentAssetColour = {{1.0f, 1.0f, 1.0f, 1.0f}};
u32 s_drawQuadProgram = 0xFFFFFFFFu;
u32 s_grabTex = 0;
// The scene last reported for nesting too deep, so that a scene is reported once rather than every frame.
const FEScene* s_pReportedDeepScene = nullptr;

void RenderTimeLineAsset(TLInstance* instance, f32 t);

// Every instance of a ring, first to last, at time t.
void RenderRing(TLInstance* last, f32 t)
{
    if (TLInstance* i = zkDLRingGetStart(last)) {
        for (;; i = i->next) {
            RenderTimeLineAsset(i, t);
            if (i == last)
                break;
        }
    }
}

void RenderSlide(TLSlide* slide)
{
    if (slide != nullptr && slide->pChildren != nullptr)
        RenderRing(slide->pChildren, slide->m_fCurrentTime);
}

void PushTransformMatrix(const TLInstance* instance)
{
    // Places only feed draws: when every draw is thrown away only the nesting is kept.
    if (gxHostDiscardsDraws()) {
        s_pMatrixStack->PushMatrix();
        return;
    }
    const zkVector3* scale = instance->GetScale();
    const zkVector3* rotation = instance->GetRotation();
    const zkVector3* position = instance->GetPosition();
    zkMatrix4 s, r, local;
    zkMakeScaleMatrix(s, scale->x, scale->y, scale->z);
    zkMakeRotationMatrixEulerAngles(r, rotation->x, rotation->y, rotation->z);
    zkMultMatrices(local, s, r); // row vectors: scale first
    // Front-end z points into the screen.
    local.m41 = position->x;
    local.m42 = position->y;
    local.m43 = -position->z;
    local.m44 = 1.0f;
    s_pMatrixStack->PushMatrix();
    s_pMatrixStack->MultMatrix(local);
}

void CalculateCurrentAssetColour(const TLInstance* instance)
{
    const zkColour* colour = instance->GetColour();
    for (int k = 0; k < 4; ++k)
        s_currentAssetColour.c[k] *= static_cast<f32>(colour->c[k]) / 255.0f;
}

// The stack's top in the scene's view.
zkMatrix4 CurrentMatrix()
{
    zkMatrix4 top, out;
    s_pMatrixStack->GetTop(top);
    zkMultMatrices(out, top, *s_pRenderScene->GetCameraMatrix());
    return out;
}

eGLView RenderView()
{
    const u32 view = s_pRenderScene->GetRenderView();
    return view < GLV_Num ? static_cast<eGLView>(view) : GLV_Stage;
}

zkVector2 V2(f32 x, f32 y)
{
    zkVector2 v;
    v.x = x;
    v.y = y;
    return v;
}

void RenderImageInstance(TLImageInstance* instance)
{
    const FELibObject* lib = instance->GetLibRefObject();
    const FETextureResource* texture =
        lib != nullptr && lib->m_type == FEOT_IMAGE ? static_cast<const FEImage*>(lib)->m_pFeTextureResource : nullptr;
    if (texture == nullptr || !texture->m_bValid || texture->m_glTextureHandle == 0)
        return; // not arrived yet, or missing: its children are still drawn
    if (gxHostDiscardsDraws())
        return; // the quad would only be thrown away
    zkColour colour;
    ConvertColour(colour, s_currentAssetColour);
    const u32 matrix = glAllocMatrix();
    if (matrix == GL_INVALID_MATRIX)
        return; // no frame memory left: nothing could be drawn this frame
    glSetMatrix(matrix, CurrentMatrix());

    glSetDefaultState(false);
    glSetRasterState(GLS_Culling, GLC_None);
    // The screen grab is drawn as it is: its alpha holds nothing meant for blending.
    if (texture->m_glTextureHandle != s_grabTex) {
        glSetRasterState(GLS_AlphaBlend, GLB_Standard);
        glSetRasterState(GLS_AlphaTest, GLA_Greater);
        glSetRasterState(GLS_AlphaTestRef, 0);
    }
    glSetTextureState(GLTS_DiffuseWrap, GLTM_ClampClamp);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTextureState(glHandleizeTextureState());
    glSetCurrentTexture(texture->m_glTextureHandle, GLTT_Diffuse);
    const u32 previousProgram = glSetCurrentProgram(s_drawQuadProgram);
    const u32 previousMatrix = glSetCurrentMatrix(matrix);

    // 100 x 100 units before the instance's scale; texture coordinates half a texel of a 64-texel image in.
    constexpr f32 kLo = 1.0f / 128.0f, kHi = 127.0f / 128.0f;
    const zkVector3 corners[4] = {{{{-50.0f, 50.0f, 0.0f}}}, {{{-50.0f, -50.0f, 0.0f}}},
                                  {{{50.0f, -50.0f, 0.0f}}}, {{{50.0f, 50.0f, 0.0f}}}};
    const zkVector2 uvs[4] = {V2(kLo, kLo), V2(kLo, kHi), V2(kHi, kHi), V2(kHi, kLo)};
    const bool quads = glHasQuads();
    static const int kQuadOrder[4] = {0, 1, 2, 3};
    static const int kStripOrder[4] = {3, 0, 2, 1};
    const int* order = quads ? kQuadOrder : kStripOrder;
    const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    GLMeshWriter writer;
    if (writer.Begin(4, quads ? GLP_QuadList : GLP_TriStrip, 3, streams, false)) {
        for (int k = 0; k < 4; ++k) {
            writer.Colour(colour);
            writer.Texcoord(uvs[order[k]]);
            writer.Vertex(corners[order[k]]);
        }
        if (writer.End())
            glViewAttachModel(RenderView(), writer.GetModel());
    }
    glSetCurrentProgram(previousProgram);
    glSetCurrentMatrix(previousMatrix);
}

void RenderTextInstance(TLTextInstance* instance)
{
    // The text is laid out either way; its place is only wanted for drawing.
    const bool drawn = !gxHostDiscardsDraws();
    const zkMatrix4 matrix = drawn ? CurrentMatrix() : zkMatrix4{};
    instance->SetMatrix(drawn ? &matrix : nullptr); // valid during Render only
    zkColour colour;
    ConvertColour(colour, s_currentAssetColour);
    instance->Render(RenderView(), colour);
    instance->SetMatrix(nullptr);
    if (instance->m_DrawInfo.Truncated && !instance->m_bCutReported) {
        instance->m_bCutReported = true;
        zkPrintf("Error: %s: text %s needs more than %u rows; the rest is not shown\n",
                 s_pRenderScene->GetFilename(), instance->m_szName, zkTextBox::kMaxRows);
    }
}

void RenderComponentInstance(TLComponentInstance* instance)
{
    // The component's active slide at the time its instances last wrote (the slide's own clock).
    RenderSlide(instance->GetActiveSlide());
}

void ReportTooDeep()
{
    if (s_pReportedDeepScene == s_pRenderScene)
        return;
    s_pReportedDeepScene = s_pRenderScene;
    zkPrintf("Error: %s: instances nested deeper than %d levels are not drawn\n", s_pRenderScene->GetFilename(),
             FERender::kMaxDepth);
}

void RenderTimeLineAsset(TLInstance* instance, f32 t)
{
    const zkFloatColour saved = s_currentAssetColour;
    if (instance->IsValidAtTime(t) && instance->IsVisible()) {
        // A level past the stack's depth is not entered: a refused push followed by a pop would unbalance the
        // stack for everything drawn after it.
        if (s_pMatrixStack->GetDepth() >= FERender::kMaxDepth) {
            ReportTooDeep();
            return;
        }
        PushTransformMatrix(instance);
        CalculateCurrentAssetColour(instance);
        switch (instance->GetType()) {
        case TLAT_IMAGE: RenderImageInstance(static_cast<TLImageInstance*>(instance)); break;
        case TLAT_TEXT: RenderTextInstance(static_cast<TLTextInstance*>(instance)); break;
        case TLAT_COMPONENT: RenderComponentInstance(static_cast<TLComponentInstance*>(instance)); break;
        default: break; // layers and groups draw nothing themselves
        }
        RenderRing(instance->pChildren, t); // each child restores the colour it was given
        s_pMatrixStack->PopMatrix();
    }
    s_currentAssetColour = saved;
}

} // namespace

void FERender::Initialize()
{
    zkCallTrace::Record("FERender::Initialize");
    if (s_pMatrixStack == nullptr)
        s_pMatrixStack = new (zkMalloc(sizeof(GLMatrixStack), 8)) GLMatrixStack(kMaxDepth);
    s_drawQuadProgram = glGetProgram("2d unlit");
    s_grabTex = zkStringLowerHash("target/grab_texture");
}

void FERender::Cleanup()
{
    zkCallTrace::Record("FERender::Cleanup");
    if (s_pMatrixStack != nullptr) {
        s_pMatrixStack->~GLMatrixStack();
        zkFree(s_pMatrixStack);
        s_pMatrixStack = nullptr;
    }
    s_pReportedDeepScene = nullptr;
}

void FERender::RenderScene(FEScene* scene)
{
    zkCallTrace::Record("FERender::RenderScene");
    if (scene == nullptr || scene->m_pFEPackage == nullptr || s_pMatrixStack == nullptr)
        return;
    s_pRenderScene = scene;
    s_pMatrixStack->LoadIdentity();
    s_currentAssetColour = {{1.0f, 1.0f, 1.0f, 1.0f}};
    FEPresentation* presentation = scene->m_pFEPackage->GetPresentation();
    if (presentation != nullptr && presentation->pChildren != nullptr)
        RenderSlide(presentation->m_pActiveSlide);
    s_pRenderScene = nullptr;
}
