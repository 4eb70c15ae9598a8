// The executor's kept display lists: the first decoding of a list streams its vertices as usual and also keeps
// them, with 32-bit indices, in GL buffers of the list's own; while the list's key holds it is drawn from those.
#include "platform/gx/gx_executor.h"

#include <algorithm>

namespace {

// Kept lists may take this many bytes of GL buffers; past it the least recently drawn are dropped.
constexpr size_t kMaxListBytes = 64u << 20;

} // namespace

void gxExecutor::BeginList()
{
    mbCapturing = true;
    m_captureVerts.clear();
    m_captureIndices.clear();
    m_captureSegments.clear();
}

void gxExecutor::CaptureList(u32 primitive, const gxVtxLayout& layout, const u8* pVerts, u32 count)
{
    const GLenum mode = ListMode(primitive);
    if (m_captureSegments.empty() || m_captureSegments.back().m_layoutKey != layout.Key() ||
        m_captureSegments.back().m_mode != mode) {
        // A new segment starts on a whole vertex of its layout.
        const size_t stride = layout.m_stride;
        m_captureVerts.resize((m_captureVerts.size() + stride - 1) / stride * stride, 0);
        Segment seg;
        seg.m_layoutKey = layout.Key();
        seg.m_layout = layout;
        seg.mbMatrix = (layout.m_present & (1u << GX_PACK_MTX)) != 0;
        seg.m_mode = mode;
        seg.m_first = static_cast<u32>(m_captureIndices.size());
        seg.m_base = static_cast<u32>(m_captureVerts.size() / stride);
        m_captureSegments.push_back(seg);
    }
    Segment& seg = m_captureSegments.back();
    m_captureVerts.insert(m_captureVerts.end(), pVerts, pVerts + static_cast<size_t>(count) * layout.m_stride);
    AppendIndices(primitive, count, seg.m_vertices, m_captureIndices);
    seg.m_vertices += count;
    seg.m_count = static_cast<u32>(m_captureIndices.size()) - seg.m_first;
}

void gxExecutor::EndList(const void* list, u32 size, u64 key, bool keep)
{
    mbCapturing = false;
    Settle();  // a held layer may draw the list about to be replaced
    const gxListId id{list, size};
    auto found = m_lists.find(id);
    if (found != m_lists.end())
        DropList(found);
    if (!keep || m_captureIndices.empty())
        return;
    KeptList& kept = m_lists[id];
    kept.m_key = key;
    kept.m_lastUse = m_frame;
    kept.m_segments = m_captureSegments;
    for (const Segment& seg : kept.m_segments) {
        const size_t at = static_cast<size_t>(seg.m_base) * seg.m_layout.m_stride;
        kept.m_colours.Add(seg.m_layout, m_captureVerts.data() + at, seg.m_vertices);
    }
    const size_t indexBytes = m_captureIndices.size() * sizeof(u32);
    kept.m_bytes = m_captureVerts.size() + indexBytes;
    glGenBuffers(1, &kept.m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, kept.m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_captureVerts.size()), m_captureVerts.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &kept.m_ibo);
    glBindBuffer(GL_COPY_WRITE_BUFFER, kept.m_ibo);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(indexBytes), m_captureIndices.data(), GL_STATIC_DRAW);
    for (const Segment& seg : kept.m_segments)
        kept.m_vaos.push_back(MakeVao(seg.m_layout, kept.m_vbo, static_cast<size_t>(seg.m_base) * seg.m_layout.m_stride,
                                      kept.m_ibo));
    glBindVertexArray(0);
    m_uploadBytes += kept.m_bytes;
    m_listBytes += kept.m_bytes;
    while (m_listBytes > kMaxListBytes && m_lists.size() > 1) {
        auto oldest = std::min_element(m_lists.begin(), m_lists.end(), [](const auto& a, const auto& b) {
            return a.second.m_lastUse < b.second.m_lastUse;
        });
        DropList(oldest);
    }
}

void gxExecutor::DropList(std::unordered_map<gxListId, KeptList, gxListIdHash>::iterator it)
{
    KeptList& kept = it->second;
    glDeleteVertexArrays(static_cast<GLsizei>(kept.m_vaos.size()), kept.m_vaos.data());
    glDeleteBuffers(1, &kept.m_vbo);
    glDeleteBuffers(1, &kept.m_ibo);
    m_listBytes -= kept.m_bytes;
    m_lists.erase(it);
}

bool gxExecutor::DrawList(const void* list, u32 size, u64 key)
{
    auto it = m_lists.find(gxListId{list, size});
    if (it == m_lists.end() || it->second.m_key != key)
        return false;
    Flush();
    KeptList& kept = it->second;
    kept.m_lastUse = m_frame;
    if (!ShowsNothing(&kept.m_colours) && !HoldBehind(&it->first, key))
        DrawKept(kept, false);
    return true;
}

void gxExecutor::DrawKept(KeptList& kept, bool behind)
{
    if (!PrepareDraw(behind))
        return;  // no program for this state: nothing is drawn, as for streamed vertices
    if (behind)
        DepthBehind();
    for (size_t i = 0; i < kept.m_segments.size(); ++i) {
        const Segment& seg = kept.m_segments[i];
        if (!seg.mbMatrix)
            SetMatrixRow(g_gx.m_currentMtx);
        glBindVertexArray(kept.m_vaos[i]);
        glDrawElements(seg.m_mode, static_cast<GLsizei>(seg.m_count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(seg.m_first * sizeof(u32)));
        ++m_drawCalls;
    }
}
