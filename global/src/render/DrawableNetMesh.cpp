// The goal-net drawable.
#include "global/src/render/DrawableNetMesh.h"

#include "engine/global/src/replay/Replayable.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/gl/glQuad3.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"
#include "global/src/ai/cField.h"
#include "global/src/world/ScreenEffects.h"
#include "platform/gx/gxHost.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Holds copies of a goal net's particles and draws them as a darkened strip, followed by the goal
// planes. Grab and Blend size the buffers through Initialize before filling them. The strip and
// texture coordinates are shared between the copies of one net, and Grab is what fills them; Blend
// writes positions alone and relies on an earlier Grab of that net. Replay frames carry the jolt
// and not the particles.
struct DrawableNetMesh::Shared {
    std::vector<u16> mIndices;
    std::vector<shortVector2> mTexcoords;
};

namespace {

constexpr int kMaxVertices = 65535; // one model's vertices

// The live shared arrays of each net; a drawable's own reference keeps them.
std::weak_ptr<DrawableNetMesh::Shared> s_shared[2];

// Strip entries [first, first + count) as one model.
bool AttachStrip(const zkVector3* positions, s32 numVertices, const u16* strip, const shortVector2* uv, int first,
                 int count, const zkColour& colour)
{
    const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    GLMeshWriter writer;
    if (!writer.Begin(count, GLP_TriStrip, 3, streams, false))
        return false;
    for (int i = first; i < first + count; ++i) {
        const int particle = strip[i];
        // Tested before either array is read, as both hold numVertices entries. A bad index
        // abandons this piece before it is attached, so no part of it is drawn.
        if (particle >= numVertices)
            return false;
        writer.Texcoord(uv[particle].x, uv[particle].y);
        writer.Colour(colour);
        writer.Vertex(positions[particle]);
    }
    if (!writer.End())
        return false;
    glViewAttachModel(GLV_UnsortedPerspective, writer.GetModel());
    return true;
}

} // namespace

DrawableNetMesh::DrawableNetMesh(bool positiveX) : miNetIndex(positiveX ? 0 : 1) {}

DrawableNetMesh::~DrawableNetMesh()
{
    delete[] mpPosition;
}

bool DrawableNetMesh::IsStaticInitialized(int index)
{
    // The arrays live as long as some drawable refers to them, so this turns false again when the
    // last one is destroyed.
    return index >= 0 && index < 2 && !s_shared[index].expired();
}

void DrawableNetMesh::Initialize(s32 vertices, s32 triIndices)
{
    mNumVertices = vertices;
    mNumTriIndices = triIndices;
    delete[] mpPosition;
    // The trailing parentheses set the positions to zero, so they are defined even before the
    // first copy.
    mpPosition = new zkVector3[static_cast<size_t>(vertices)]();
    // Arrays of the right size are joined as they are. On a mismatch a new zeroed pair replaces
    // them for later drawables, while older ones keep the previous pair through their own
    // reference.
    mpShared = s_shared[miNetIndex].lock();
    if (mpShared == nullptr || static_cast<s32>(mpShared->mIndices.size()) != triIndices ||
        static_cast<s32>(mpShared->mTexcoords.size()) != vertices) {
        mpShared = std::make_shared<Shared>();
        mpShared->mIndices.assign(static_cast<size_t>(triIndices), 0);
        mpShared->mTexcoords.assign(static_cast<size_t>(vertices), shortVector2{0, 0});
        s_shared[miNetIndex] = mpShared;
    }
    mbInitialized = true;
    // A rebuilt drawable starts without a jolt, so the next positive value loaded from a replay
    // counts as a change.
    mJolt = 0.0f;
}

void DrawableNetMesh::Grab(NetMesh& net)
{
    // Stored before the check, so that Replay can reach the cloth even when there are no particles
    // to copy yet.
    mpNetMesh = &net;
    if (!net.mbInitialized)
        return;
    if (!mbInitialized || mNumVertices != net.m_NumParticles || mNumTriIndices != net.m_NumTriStripIndices)
        Initialize(net.m_NumParticles, net.m_NumTriStripIndices);
    // The shared arrays are written at each Grab, so this also refreshes what the net's other
    // copies draw. The count tests skip copies of nothing.
    if (mNumTriIndices > 0)
        std::memcpy(mpShared->mIndices.data(), net.m_TriStripIndices, sizeof(u16) * static_cast<size_t>(mNumTriIndices));
    if (mNumVertices > 0) {
        std::memcpy(mpPosition, net.m_v3Position, sizeof(zkVector3) * static_cast<size_t>(mNumVertices));
        std::memcpy(mpShared->mTexcoords.data(), net.m_v2TextureCoords,
                    sizeof(shortVector2) * static_cast<size_t>(mNumVertices));
    }
}

void DrawableNetMesh::Blend(f32 t, const DrawableNetMesh& a, const DrawableNetMesh& b)
{
    // On a mismatch the drawable keeps its earlier positions and does not become empty.
    if (!a.mbInitialized || !b.mbInitialized || a.mNumVertices != b.mNumVertices)
        return;
    if (!mbInitialized || mNumVertices != a.mNumVertices || mNumTriIndices != a.mNumTriIndices)
        Initialize(a.mNumVertices, a.mNumTriIndices);
    // With t = 0.25, coordinates 2 and 4 give 2.5.
    for (s32 i = 0; i < mNumVertices; ++i)
        for (int k = 0; k < 3; ++k)
            mpPosition[i].e[k] = (1.0f - t) * a.mpPosition[i].e[k] + t * b.mpPosition[i].e[k];
}

bool DrawableNetMesh::Render() const
{
    // Nothing to draw, or every draw would be thrown away.
    if (!mbInitialized || !NetMesh::s_bAnimatedNetMeshEnabled || gxHostDiscardsDraws())
        return true;
    bool ok = true;
    // A strip needs three entries for its first triangle. With fewer, the net is skipped but the
    // goal planes are still drawn.
    if (mNumTriIndices >= 3) {
        const f32 dark = std::clamp(WorldDarkening::Instance()->mPos, 0.0f, 1.0f);
        // A darkening of 0.25 gives 255 x 0.75 = 191.25, so a grey of 191. The clamp above keeps
        // the result within a byte.
        const u8 b = static_cast<u8>(zkFloatToInt<s32>(255.0f * (1.0f - dark)));
        const zkColour colour = {{b, b, b, 255}};
        static const u32 unlit = glGetProgram("3d unlit");
        glStateBundle saved;
        glStateSave(saved);
        // The current raster and texture settings are packed into handles here, before the net's
        // own settings replace them, and unpacked again after the loop.
        const u32 raster = glHandleizeRasterState();
        const u64 texture = glHandleizeTextureState();
        // Seen from inside and outside the goal alike, see-through where the texture is.
        glSetDefaultState(true);
        glSetRasterState(GLS_Culling, GLC_None);
        glSetRasterState(GLS_AlphaBlend, GLB_Standard);
        glSetRasterState(GLS_AlphaTest, GLA_Greater);
        glSetRasterState(GLS_DepthWrite, 0);
        glSetCurrentRasterState(glHandleizeRasterState());
        glSetCurrentTexture(NetMesh::sNetTextureHandle, GLTT_Diffuse);
        glSetCurrentProgram(unlit);
        // A strip longer than one model holds is split two entries back; its later triangles may face the other
        // way, which without culling shows the same.
        const u16* strip = mpShared->mIndices.data();
        const shortVector2* uv = mpShared->mTexcoords.data();
        // Pieces start 65533 entries apart and hold up to 65535, so the two repeated entries keep
        // the triangles that cross the cut. A strip of 70000 gives pieces of 65535 and 4467. The
        // loop condition leaves no piece with fewer than three entries.
        for (int first = 0; ok && first + 2 < mNumTriIndices; first += kMaxVertices - 2)
            ok = AttachStrip(mpPosition, mNumVertices, strip, uv, first,
                             std::min(kMaxVertices, mNumTriIndices - first), colour);
        // A failed piece just ends the loop, so the saved state is put back on failure as well.
        glUnHandleizeRasterState(raster);
        glUnHandleizeTextureState(texture);
        glStateRestore(saved);
    }
    if (ok)
        RenderGoalPlanes();
    return ok;
}

void RenderGoalPlanes()
{
    const f32 g = cField::GetGoalLineX(1u);
    const f32 width = cNet::GetNetWidth();
    const f32 height = cNet::GetNetHeight();
    static const u32 white = glGetTexture("global/white");
    const glStateScope keep;
    glSetDefaultState(true);
    glSetRasterState(GLS_DepthWrite, 1);
    glSetRasterState(GLS_AlphaBlend, GLB_Standard);
    glSetRasterState(GLS_Culling, GLC_None);
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetTextureState(GLTS_DiffuseWrap, 0);
    glSetCurrentTextureState(glHandleizeTextureState());
    glSetCurrentTexture(white, GLTT_Diffuse);
    // Two planes per goal line, 0.05 to either side of it: for a line at 40 they stand at 39.95
    // and 40.05, and likewise at the negative end.
    for (const f32 x : {g - 0.05f, g + 0.05f, -g - 0.05f, 0.05f - g}) {
        // Upright across the goal mouth: its long side along y, its height along z.
        zkMatrix4 m;
        zkMakeRotationMatrixY(m, 1.5707964f);
        // Raised by half its height, because the rectangle is centred on the matrix; its lower
        // edge then rests on z = 0.
        m.SetTranslation(zkVector3{{{x, 0.0f, 0.5f * height}}});
        glQuad3 quad;
        quad.SetupRotatedRectangle(height, width, m, false, false);
        quad.SetColour(255, 255, 0, 0);
        quad.Attach(GLV_InvisiblePlane, 1, true);
    }
}

void DrawableNetMesh::Replay(SaveFrame& f)
{
    // Without a grabbed cloth, the value already held is saved.
    if (mpNetMesh != nullptr)
        mJolt = mpNetMesh->mJolt;
    Replayable<0>(f, mJolt);
}

void DrawableNetMesh::Replay(LoadFrame& f)
{
    f32 jolt = mJolt;
    Replayable<0>(f, jolt);
    // A jolt is passed on when the value changes, not on each load. Loading 0, 2, 2, 0, 2 jolts
    // the cloth at the first 2 and at the last, since the 0 between them is stored too.
    if (jolt == mJolt)
        return;
    mJolt = jolt;
    if (jolt > 0.0f && mpNetMesh != nullptr)
        mpNetMesh->JoltNet(jolt);
}
