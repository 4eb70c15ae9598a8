// Texture animations, vertex animations and material lists.
#include "engine/global/src/gl/glAnim.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glModel.h"

#include <cstring>

// Advances texture and vertex animations by elapsed time and finds material ranges by id. A
// texture animation needs SetNumTextures before SetTexture can fill its entries; Update then moves
// the current frame, while GetTextureHandle works out a frame from a given time and leaves the
// playback state alone. A vertex animation turns its frame position into a model copy that points
// into the vertex array. Texture lists and material entries are freed with their objects, but a
// vertex animation frees neither its vertices nor its model.
GLTextureAnim::~GLTextureAnim()
{
    zkFree(m_pAnimTex);
}

void GLTextureAnim::SetNumTextures(s32 count)
{
    zkFree(m_pAnimTex);
    m_pAnimTex = nullptr;
    m_nNumTextures = count > 0 ? count : 0;
    if (m_nNumTextures > 0)
        m_pAnimTex = static_cast<GLAnimTex*>(zkMalloc(sizeof(GLAnimTex) * static_cast<size_t>(m_nNumTextures)));
    // Playback restarts so that m_nFrame cannot lie beyond the end of a shorter new list.
    m_nPlayDir = 1;
    m_nFrame = 0;
    m_fTime = 0.0f;
}

void GLTextureAnim::SetTexture(s32 index, const GLAnimTex& tex)
{
    if (index >= 0 && index < m_nNumTextures)
        m_pAnimTex[index] = tex;
}

// Frame 7 of a list of 3 becomes frame 1. The time already counted and the play direction carry
// over.
void GLTextureAnim::SetFrame(s32 frame)
{
    if (m_nNumTextures > 0 && frame >= 0)
        m_nFrame = frame % m_nNumTextures;
}

const GLAnimTex* GLTextureAnim::GetTexture(s32 index) const
{
    const s32 i = index < 0 ? m_nFrame : index;
    return i >= 0 && i < m_nNumTextures ? &m_pAnimTex[i] : nullptr;
}

void GLTextureAnim::Update(f32 dt)
{
    // Needing two frames also keeps the ping-pong turns below inside the list.
    if (m_bPaused || m_nNumTextures < 2)
        return;
    m_fTime += dt;
    if (m_fTime < m_pAnimTex[m_nFrame].m_fTime)
        return;
    m_fTime = 0.0f;
    switch (m_ePlayMode) {
    case GLAnimMode_Loop:
        m_nFrame = m_nFrame + 1 < m_nNumTextures ? m_nFrame + 1 : 0;
        break;
    case GLAnimMode_PingPong:
        if (m_nPlayDir > 0) {
            // The end frames are not repeated at a turn: four frames play as 0 1 2 3 2 1 0 1.
            if (++m_nFrame >= m_nNumTextures) {
                m_nFrame = m_nNumTextures - 2;
                m_nPlayDir = -1;
            }
        } else if (--m_nFrame < 0) {
            m_nFrame = 1;
            m_nPlayDir = 1;
        }
        break;
    case GLAnimMode_Hold:
        if (m_nFrame + 1 < m_nNumTextures)
            ++m_nFrame;
        break;
    default:
        break;
    }
}

u32 GLTextureAnim::GetTextureHandle(f32 t) const
{
    if (m_nNumTextures <= 0)
        return 0xFFFFFFFFu;
    // A loop whose frames all last no time would never use t up: one pass decides then.
    f32 cycle = 0.0f;
    for (s32 i = 0; i < m_nNumTextures; ++i)
        cycle += m_pAnimTex[i].m_fTime;
    for (s32 frame = 0;; ++frame) {
        if (frame >= m_nNumTextures) {
            if (m_ePlayMode != GLAnimMode_Loop || cycle <= 0.0f)
                return m_pAnimTex[m_nNumTextures - 1].m_TexHandle;
            frame = 0;
        }
        // With two looping frames of 0.5 s, t = 1.2 goes to 0.7, 0.2 and then -0.3, which picks
        // frame 0 on the second pass. A time exactly at a frame's end still gives that frame.
        t -= m_pAnimTex[frame].m_fTime;
        if (t <= 0.0f)
            return m_pAnimTex[frame].m_TexHandle;
    }
}

void GLVertexAnim::Reset()
{
    m_fTimeScale = 1.0f;
    m_fFrame = 0.0f;
    m_bDone = false;
}

void GLVertexAnim::Update(f32 dt)
{
    if (m_bDone)
        return;
    m_fFrame += m_fFrameRate * (m_fTimeScale * dt);
    if (m_fFrame >= static_cast<f32>(m_nNumFrames)) {
        if (m_eMode == GLVAnimMode_Hold) {
            m_bDone = true;
            m_fFrame = static_cast<f32>(m_nNumFrames - 1);
        } else {
            // The overshoot is dropped: with 10 frames, a position of 10.3 becomes 0, not 0.3.
            m_fFrame = 0.0f;
        }
    }
}

glModel* GLVertexAnim::GetModel(s32 frame) const
{
    if (m_pModel == nullptr || m_pVertices == nullptr || m_nNumFrames <= 0)
        return nullptr;
    s32 n = frame < 0 ? zkFloatToInt<s32>(m_fFrame) : frame;
    n = n < 0 ? 0 : (n >= m_nNumFrames ? m_nNumFrames - 1 : n);
    glModel* copy = glModelDup(m_pModel, true);
    if (copy == nullptr)
        return nullptr;
    // Frame 2 of an animation with 100 vertices starts at element 200. The copy's streams point
    // straight into this array, so it must outlive the copy.
    zkVector3* positions = m_pVertices + static_cast<size_t>(n) * static_cast<size_t>(m_nNumVertices);
    for (u32 i = 0; i < copy->numPackets; ++i) {
        glModelPacket& p = copy->packets[i];
        for (u32 s = 0; s < p.numStreams; ++s) {
            if (p.streams[s].id == GLStream_Position) {
                p.streams[s].address = positions;
                break;
            }
        }
    }
    return copy;
}

GLMaterialList::~GLMaterialList()
{
    zkFree(m_pMaterials);
}

void GLMaterialList::SetMaterials(s32 count, const GLMaterialEntry* entries)
{
    // The old entries go first, so `entries` must not point into this list's own array.
    zkFree(m_pMaterials);
    m_pMaterials = nullptr;
    m_nNumMaterials = count > 0 && entries != nullptr ? count : 0;
    if (m_nNumMaterials == 0)
        return;
    const size_t bytes = sizeof(GLMaterialEntry) * static_cast<size_t>(m_nNumMaterials);
    m_pMaterials = static_cast<GLMaterialEntry*>(zkMalloc(bytes));
    std::memcpy(m_pMaterials, entries, bytes);
}

const GLMaterialEntry* GLMaterialList::FindMaterial(u32 materialID) const
{
    for (s32 i = 0; i < m_nNumMaterials; ++i)
        if (m_pMaterials[i].materialID == materialID)
            return &m_pMaterials[i];
    return nullptr;
}
