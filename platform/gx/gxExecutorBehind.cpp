// Layers drawn behind the scene: a layer with no depth test drawn onto a far depth clear (a sky, a backdrop) is
// held while the draws that follow cover it, and then drawn only where the depth is still the clear, so what they
// hide of it is never shaded. The picture is the one the draws in their own order give.
#include "platform/gx/gx_executor.h"

namespace {

// Past this many held layers they are drawn at once.
constexpr size_t kMaxHeld = 32;

// A layer that can be held: it neither tests nor writes depth, so where it lands does not depend on what the
// covering draws write, and it has no fog, whose depth would change when it is drawn at the far plane.
bool Holdable(const gxState& s)
{
    return !s.mbZCompare && s.m_fogType == GX_FOG_NONE;
}

} // namespace

bool gxExecutor::HoldBehind(const gxListId* pList, u64 key)
{
    const gxState& s = g_gx;
    const bool writesDepth = s.mbZCompare && s.mbZUpdate;
    if (Holdable(s) && mbDepthAtFar && !mbHeldCovered && m_held.size() < kMaxHeld) {
        HeldDraw& held = m_held.emplace_back();
        held.m_state = s;
        std::copy(mbMapBound, mbMapBound + GX_MAX_TEXMAP, held.mbMapBound);
        if (pList != nullptr) {
            held.mpList = pList->mpList;
            held.m_listSize = pList->m_size;
            held.m_listKey = key;
        } else {
            held.m_batch.swap(m_batch);
            held.m_indices.swap(m_batchIndices);
            held.m_segment = m_batchSegment;
            held.m_matrix = m_batchMatrix;
            m_batch.clear();
            m_batchIndices.clear();
        }
        return true;
    }
    if (!m_held.empty()) {
        // A covering draw replaces every pixel it writes, in every channel a held layer wrote, and marks it with
        // its depth; one that shows through to what lies under it has to come after the held layers.
        bool colour = false, alpha = false;
        for (const HeldDraw& held : m_held) {
            colour |= held.m_state.mbColourUpdate;
            alpha |= held.m_state.mbAlphaUpdate;
        }
        const bool covers = writesDepth && s.m_blendType == GX_BM_NONE && (s.mbColourUpdate || !colour) &&
                            (s.mbAlphaUpdate || !alpha);
        if (covers) {
            mbHeldCovered = true;
            return false;
        }
        DrawHeldBehind();
    }
    if (writesDepth)
        mbDepthAtFar = false;
    return false;
}

void gxExecutor::Settle()
{
    Flush();
    DrawHeldBehind();
}

void gxExecutor::DepthBehind()
{
    // Only where the depth is still the far clear; a layer at the far plane itself is not told apart.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_EQUAL);
    glDepthMask(GL_FALSE);
    glDepthRange(1.0, 1.0);
    m_gl.mbValid = false;  // the layer's own depth state is set again before the next draw
}

void gxExecutor::LoadMaps(const bool (&bound)[GX_MAX_TEXMAP])
{
    for (u32 map = 0; map < GX_MAX_TEXMAP; ++map) {
        if (bound[map]) {
            LoadTexture(map);
        } else if (mbMapBound[map]) {
            glActiveTexture(GL_TEXTURE0 + map);
            glBindTexture(GL_TEXTURE_2D, m_white);
            glActiveTexture(GL_TEXTURE0);
            mbMapBound[map] = false;
        }
    }
}

void gxExecutor::DrawHeldBehind()
{
    if (m_held.empty())
        return;
    std::vector<HeldDraw> held;
    held.swap(m_held);
    const bool covered = mbHeldCovered;
    mbHeldCovered = false;
    // Each layer with the state and textures it was drawn with; the current ones afterwards. Nothing that
    // changes the textures' texels or the kept lists has happened since they were held.
    // The batch about to be drawn, if any, waits for them.
    const gxState current = g_gx;
    bool bound[GX_MAX_TEXMAP];
    std::copy(mbMapBound, mbMapBound + GX_MAX_TEXMAP, bound);
    std::vector<u8> batch;
    std::vector<u16> indices;
    batch.swap(m_batch);
    indices.swap(m_batchIndices);
    const Segment segment = m_batchSegment;
    const u32 matrix = m_batchMatrix;
    for (HeldDraw& draw : held) {
        g_gx = draw.m_state;
        m_keySerial = ~0u;
        LoadMaps(draw.mbMapBound);
        if (draw.mpList != nullptr) {
            auto it = m_lists.find(gxListId{draw.mpList, draw.m_listSize});
            if (it != m_lists.end() && it->second.m_key == draw.m_listKey)
                DrawKept(it->second, covered);
        } else {
            m_batch.swap(draw.m_batch);
            m_batchIndices.swap(draw.m_indices);
            m_batchSegment = draw.m_segment;
            m_batchMatrix = draw.m_matrix;
            DrawBatch(covered);
        }
    }
    g_gx = current;
    m_keySerial = ~0u;
    LoadMaps(bound);
    m_batch.swap(batch);
    m_batchIndices.swap(indices);
    m_batchSegment = segment;
    m_batchMatrix = matrix;
    m_gl.mbValid = false;
    mbDepthAtFar = !covered;
}
