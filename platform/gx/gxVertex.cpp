// Vertex descriptors and formats, immediate drawing and the decoder behind it and display lists
// (gxDisplayList.cpp). Both reach the back end the same way: immediate writes build a big-endian command stream
// like a display list's, and one decoder turns a draw command's vertices (direct values or indices into the
// arrays) into vertices packed with the attributes the descriptor names.
#include "platform/gx/GX.h"

#include "platform/gx/gx_local.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The command stream of the GXBegin in progress.
std::vector<u8> s_stream;
// Tells whether vertex writes are accepted. s_stream keeps its bytes after GXEnd, so its contents
// cannot answer that.
bool s_inBegin = false;
// The vertex count announced to GXBegin, from which GXEnd works out how many bytes should have
// arrived.
u32 s_beginVerts = 0;
// DecodeVertices' output, reused from draw to draw to save allocations; the next decode overwrites
// it.
std::vector<u8> s_packed;
// Expanded vertices for back ends that keep the base DrawPacked, reused in the same way.
std::vector<gxVertex> s_verts;

// Reads byte by byte, so neither the host's byte order nor the alignment of `p` matters: 0x12,
// 0x34 gives 0x1234.
u16 ReadBE16(const u8* p)
{
    return static_cast<u16>(p[0] << 8 | p[1]);
}

// The casts come before the shifts because a byte promotes to int, where a shift by 24 could reach
// the sign bit.
u32 ReadBE32(const u8* p)
{
    return static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 | static_cast<u32>(p[2]) << 8 | p[3];
}

void Put8(u8 v)
{
    s_stream.push_back(v);
}

// High byte first on any host, as ReadBE16 expects.
void Put16(u16 v)
{
    s_stream.push_back(static_cast<u8>(v >> 8));
    s_stream.push_back(static_cast<u8>(v));
}

// Sends the bit pattern, not a converted number: 1.0f is 0x3F800000 and goes out as 3F 80 00 00.
void PutF32(f32 f)
{
    u32 v;
    memcpy(&v, &f, 4);
    Put16(static_cast<u16>(v >> 16));
    Put16(static_cast<u16>(v));
}

u32 ComponentSize(u32 type)
{
    switch (type) {
    case GX_U8:
    case GX_S8: return 1;
    case GX_U16:
    case GX_S16: return 2;
    default: return 4;
    }
}

u32 ColourSize(u32 type)
{
    switch (type) {
    case GX_RGB565:
    case GX_RGBA4: return 2;
    case GX_RGB8:
    case GX_RGBA6: return 3;
    default: return 4;
    }
}

// The count as stored. A GX_NRM_NBT normal has nine components here, though MakeStep packs three
// of them.
u32 ComponentCount(u32 attr, u32 cnt)
{
    if (attr == GX_VA_POS)
        return cnt == GX_POS_XY ? 2 : 3;
    if (attr == GX_VA_NRM)
        return cnt == GX_NRM_NBT ? 9 : 3;
    return cnt == GX_TEX_S ? 1 : 2;
}

// Bytes one attribute's value takes, wherever it is stored.
u32 ValueSize(u32 attr, const gxAttrFmt& fmt)
{
    // Attributes numbered below the position are matrix indices, one byte whatever their format
    // says.
    if (attr < GX_VA_POS)
        return 1;
    if (attr == GX_VA_CLR0 || attr == GX_VA_CLR1)
        return ColourSize(fmt.m_type);
    return ComponentCount(attr, fmt.m_cnt) * ComponentSize(fmt.m_type);
}

// Bytes of one vertex in the command stream for vertex format `vtxfmt`.
u32 StreamVertexSize(u32 vtxfmt)
{
    // Must agree with how far DecodeVertices moves through the stream, since gxRunDraw checks the
    // available bytes with this size alone. A direct three-float position, a direct four-byte
    // colour and a 16-bit texture-coordinate index make 12 + 4 + 2 = 18 bytes.
    u32 size = 0;
    for (u32 a = 0; a < GX_VA_MAX_ATTR; ++a) {
        switch (g_gx.m_desc[a]) {
        case GX_DIRECT: size += ValueSize(a, g_gx.m_fmt[vtxfmt][a]); break;
        case GX_INDEX8: size += 1; break;
        case GX_INDEX16: size += 2; break;
        default: break;
        }
    }
    return size;
}

// The packed slot an attribute's value goes to; none for the texture-matrix indices, which only take their
// bytes in the stream.
int PackedSlot(u32 attr)
{
    // Has to come before the next test, which would otherwise turn this attribute away with the
    // texture-matrix indices.
    if (attr == GX_VA_PNMTXIDX)
        return GX_PACK_MTX;
    if (attr < GX_VA_POS)
        return -1;
    if (attr >= GX_VA_TEX0)
        return static_cast<int>(GX_PACK_TEX0 + (attr - GX_VA_TEX0));
    return static_cast<int>(GX_PACK_POS + (attr - GX_VA_POS));  // position, normal, the two colours
}

// A colour value as R, G, B, A bytes; in arrays the bytes are in memory order either way, as on the console.
void ReadColour(const u8* p, u32 type, u8* out)
{
    switch (type) {
    case GX_RGB565: {
        const u32 v = ReadBE16(p);
        // Scaling by 255/31 maps full intensity to exactly 255; the division rounds down, so 16
        // gives 4080 / 31 = 131.
        out[0] = static_cast<u8>((v >> 11) * 255 / 31);
        out[1] = static_cast<u8>(((v >> 5) & 63) * 255 / 63);
        out[2] = static_cast<u8>((v & 31) * 255 / 31);
        out[3] = 255;
        break;
    }
    case GX_RGBA4: {
        const u32 v = ReadBE16(p);
        // The first pass takes the top four bits, which are red. Multiplying by 17 repeats the
        // digit: 0xA becomes 0xAA.
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<u8>(((v >> (12 - 4 * i)) & 15) * 17);
        break;
    }
    case GX_RGBA6: {
        // Four 6-bit channels fill the three bytes, red in the top bits; 63 becomes 255 and 32
        // becomes 129.
        const u32 v = static_cast<u32>(p[0]) << 16 | static_cast<u32>(p[1]) << 8 | p[2];
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<u8>(((v >> (18 - 6 * i)) & 63) * 255 / 63);
        break;
    }
    // GX_RGBX8 takes four bytes in storage, but its last one is ignored and alpha is opaque.
    case GX_RGB8:
    case GX_RGBX8:
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        out[3] = 255;
        break;
    default: memcpy(out, p, 4); break;
    }
}

// One attribute of the draw being decoded: where its value comes from, how it is read and where it is packed.
struct Step {
    // A kSkip attribute still gets a step, because DecodeVertices must move past its bytes to
    // reach the next attribute.
    enum Kind : u8 { kSkip, kMatrix, kColour, kFloat, kFixed };
    u32 m_attr;
    u32 m_mode;  // GX_DIRECT, GX_INDEX8 or GX_INDEX16
    gxAttrFmt m_fmt;
    u32 m_size;  // bytes of its value
    // Where the value goes within a packed vertex, from the layout.
    u32 m_offset;
    Kind m_kind;
    u32 m_count;     // components packed (kFloat, kFixed)
    u32 m_compSize;  // bytes of one component
    f32 m_scale;     // of a fixed-point component
};

// Settles what depends on descriptor and format once per draw, so the loop over vertices has only
// PackAttr's switch to go through. `layout` must come from the same descriptor and format.
Step MakeStep(u32 attr, u32 mode, const gxAttrFmt& fmt, const gxVtxLayout& layout)
{
    const int slot = PackedSlot(attr);
    // The size covers the value as stored, even where less of it is packed, so stream steps and
    // array bounds take in a whole normal, binormal and tangent.
    Step step = {attr, mode, fmt, ValueSize(attr, fmt), slot >= 0 ? layout.m_offset[slot] : 0u,
                 Step::kSkip, 0, 0, 0.0f};
    if (slot < 0)
        return step;
    if (attr == GX_VA_PNMTXIDX) {
        step.m_kind = Step::kMatrix;
        return step;
    }
    if (attr == GX_VA_CLR0 || attr == GX_VA_CLR1) {
        step.m_kind = Step::kColour;
        return step;
    }
    step.m_compSize = ComponentSize(fmt.m_type);
    u32 frac = fmt.m_frac;
    step.m_count = ComponentCount(attr, fmt.m_cnt);
    if (attr == GX_VA_NRM) {
        // Normals have a fixed scale and ignore the format's fraction bits: 64 in a byte, or 16384
        // in 16 bits, is 1.0.
        frac = step.m_compSize == 1 ? 6 : 14;
        step.m_count = 3;  // of a normal, binormal and tangent only the normal is used
    }
    step.m_kind = step.m_compSize == 4 ? Step::kFloat : Step::kFixed;
    // With 8 fraction bits the scale is 1/256, so a stored 384 becomes 1.5. The mask keeps the
    // shift below 32, beyond which it would be undefined.
    step.m_scale = 1.0f / static_cast<f32>(1u << (frac & 31u));
    return step;
}

// Packs one attribute value at `p` into the vertex at `pOut`.
void PackAttr(const Step& step, const u8* p, bool bigEndian, u8* pOut)
{
    u8* pDst = pOut + step.m_offset;
    switch (step.m_kind) {
    case Step::kSkip: return;
    // Row 7 is stored as 6; a row above GX_PNMTX9 becomes GX_PNMTX0.
    case Step::kMatrix:
        // Keep it a valid position-matrix row; the low bits of a row name nothing.
        *pDst = static_cast<u8>(p[0] <= GX_PNMTX9 ? p[0] - p[0] % 3u : GX_PNMTX0);
        return;
    case Step::kColour: ReadColour(p, step.m_fmt.m_type, pDst); return;
    case Step::kFloat:
        // Arrays hold floats in the host's byte order and can be copied whole; stream floats are
        // big-endian and are put together one by one below.
        if (!bigEndian) {
            memcpy(pDst, p, 4u * step.m_count);
            return;
        }
        for (u32 i = 0; i < step.m_count; ++i) {
            const u32 v = ReadBE32(p + 4 * i);
            memcpy(pDst + 4 * i, &v, 4);
        }
        return;
    case Step::kFixed: break;
    }
    const u32 type = step.m_fmt.m_type;
    for (u32 i = 0; i < step.m_count; ++i) {
        f32 v;
        // A byte has no byte order, only a sign to settle: 0xC0 is -64 as GX_S8 and 192 otherwise.
        if (step.m_compSize == 1) {
            v = (type == GX_S8 ? static_cast<f32>(static_cast<s8>(p[i])) : static_cast<f32>(p[i])) * step.m_scale;
        } else {
            // Array elements may lie at odd addresses, hence memcpy instead of a cast pointer.
            u16 w;
            if (bigEndian)
                w = ReadBE16(p + 2 * i);
            else
                memcpy(&w, p + 2 * i, 2);
            v = (type == GX_S16 ? static_cast<f32>(static_cast<s16>(w)) : static_cast<f32>(w)) * step.m_scale;
        }
        memcpy(pDst + 4 * i, &v, 4);
    }
}

// Decodes `count` vertices of format `vtxfmt` from `p` into s_packed, laid out as `layout`, noting the array
// bytes read in `pTrace`. False, with a report, when an index reads past its array: the draw is refused. With
// `pack` false the indices are only checked and traced (a back end that discards what it is given).
bool DecodeVertices(const u8* p, u32 count, u32 vtxfmt, const gxVtxLayout& layout, gxDrawTrace* pTrace, bool pack)
{
    // Steps are made in ascending attribute order, which is the order of the values within a
    // stream vertex.
    Step steps[GX_VA_MAX_ATTR];
    u32 numSteps = 0;
    for (u32 a = 0; a < GX_VA_MAX_ATTR; ++a) {
        const u32 mode = g_gx.m_desc[a];
        if (mode != GX_DIRECT && mode != GX_INDEX8 && mode != GX_INDEX16)
            continue;
        steps[numSteps++] = MakeStep(a, mode, g_gx.m_fmt[vtxfmt][a], layout);
    }
    // Zero-filling matters: an attribute whose array is null is never packed and must not show the
    // previous draw's bytes. Without packing the buffer is empty and pOut stays where it is.
    s_packed.assign(pack ? static_cast<size_t>(count) * layout.m_stride : 0u, 0);
    u8* pOut = s_packed.data();
    for (u32 i = 0; i < count; ++i, pOut += pack ? layout.m_stride : 0u) {
        for (u32 k = 0; k < numSteps; ++k) {
            const Step& step = steps[k];
            if (step.m_mode == GX_DIRECT) {
                if (pack)
                    PackAttr(step, p, true, pOut);
                // Moves on whether or not the value was packed, or the attributes after it would
                // be read from the wrong place.
                p += step.m_size;
                continue;
            }
            const u32 index = step.m_mode == GX_INDEX8 ? p[0] : ReadBE16(p);
            p += step.m_mode == GX_INDEX8 ? 1 : 2;
            const u32 attr = step.m_attr;
            // The index bytes are already consumed, so the rest of the vertex still lines up; the
            // packed value stays zero.
            if (g_gx.mpArray[attr] == nullptr)
                continue;
            // The whole value must fit, not just its first byte: index 10 with stride 12 and a
            // 12-byte value covers bytes 120 to 131, so the array needs at least 132.
            const u64 at = static_cast<u64>(index) * g_gx.m_stride[attr];
            if (at + step.m_size > g_gx.m_arraySize[attr]) {
                OSReport("Error: vertex attribute %u index %u reads past its array of %u bytes; the draw is "
                         "refused\n",
                         attr, index, g_gx.m_arraySize[attr]);
                // s_packed may be partly filled by now, so the caller must not draw it.
                return false;
            }
            if (pTrace != nullptr) {
                // The range runs from the lowest byte read to one past the highest. The lower
                // bound can only fall, so a trace has to start with it high.
                u32(&range)[2] = pTrace->m_read[attr];
                range[0] = std::min(range[0], static_cast<u32>(at));
                range[1] = std::max(range[1], static_cast<u32>(at + step.m_size));
            }
            if (pack)
                PackAttr(step, g_gx.mpArray[attr] + at, false, pOut);
        }
    }
    return true;
}

} // namespace

u32 gxVtxLayout::Key() const
{
    // Two layouts with equal keys are identical: offsets follow from which slots are present and
    // how many components they have, and only positions and texture coordinates vary in that. The
    // 13 slot bits come first, bit 13 marks a three-component position, and bits 14 to 21 mark
    // two-component texture coordinates.
    u32 key = m_present | (m_count[GX_PACK_POS] == 3 ? 1u << 13 : 0u);
    for (u32 t = 0; t < 8; ++t)
        key |= m_count[GX_PACK_TEX0 + t] == 2 ? 1u << (14 + t) : 0u;
    return key;
}

gxVtxLayout gxMakeVtxLayout(u32 vtxfmt)
{
    // Chooses attributes by the same test as DecodeVertices, whose steps take their offsets from
    // here. Component types do not matter, as fixed-point values are packed as floats: 16-bit and
    // float positions share a layout.
    gxVtxLayout layout;
    for (u32 a = 0; a < GX_VA_MAX_ATTR; ++a) {
        const u32 mode = g_gx.m_desc[a];
        const int slot = PackedSlot(a);
        if (slot < 0 || (mode != GX_DIRECT && mode != GX_INDEX8 && mode != GX_INDEX16))
            continue;
        const u32 cnt = g_gx.m_fmt[vtxfmt][a].m_cnt;
        // Four is right for the colours, which are always packed as R, G, B, A bytes.
        u8 count = 4;
        if (a == GX_VA_PNMTXIDX)
            count = 1;
        else if (a == GX_VA_POS || a >= GX_VA_TEX0)
            count = static_cast<u8>(ComponentCount(a, cnt));
        else if (a == GX_VA_NRM)
            count = 3;
        layout.m_present |= 1u << slot;
        layout.m_count[slot] = count;
    }
    // Floats first, then the colour bytes, then the matrix byte.
    u32 at = 0;
    // This order keeps the floats on multiples of four. A three-component position, one
    // two-component texture coordinate, a colour and a matrix row land at 0, 12, 20 and 24; the 25
    // bytes are then rounded up to a stride of 28.
    const u32 order[GX_PACK_SLOTS] = {GX_PACK_POS, GX_PACK_NRM, 4, 5, 6, 7, 8, 9, 10, 11,
                                      GX_PACK_CLR0, GX_PACK_CLR0 + 1, GX_PACK_MTX};
    for (u32 slot : order) {
        if ((layout.m_present & (1u << slot)) == 0)
            continue;
        layout.m_offset[slot] = static_cast<u16>(at);
        const bool colour = slot == GX_PACK_CLR0 || slot == GX_PACK_CLR0 + 1;
        at += slot == GX_PACK_MTX ? 1u : colour ? 4u : 4u * layout.m_count[slot];
    }
    layout.m_stride = static_cast<u16>((at + 3) & ~3u);
    return layout;
}

// Attributes missing from the layout get defaults: a normal along +Z, white colours and the row
// given in `mtx`. A two-component position leaves z at zero. A matrix row carried by the vertex
// replaces `mtx`.
void gxUnpackVertex(const gxVtxLayout& layout, const u8* p, u32 mtx, gxVertex* pOut)
{
    gxVertex v{};
    v.m_nrm[2] = 1.0f;
    memset(v.m_clr, 255, sizeof(v.m_clr));
    v.m_mtx = mtx;
    auto has = [&](u32 slot) { return (layout.m_present & (1u << slot)) != 0; };
    if (has(GX_PACK_POS))
        memcpy(v.m_pos, p + layout.m_offset[GX_PACK_POS], 4u * layout.m_count[GX_PACK_POS]);
    if (has(GX_PACK_NRM))
        memcpy(v.m_nrm, p + layout.m_offset[GX_PACK_NRM], 12);
    for (u32 c = 0; c < 2; ++c)
        if (has(GX_PACK_CLR0 + c))
            memcpy(v.m_clr[c], p + layout.m_offset[GX_PACK_CLR0 + c], 4);
    for (u32 t = 0; t < 8; ++t)
        if (has(GX_PACK_TEX0 + t))
            memcpy(v.m_tex[t], p + layout.m_offset[GX_PACK_TEX0 + t], 4u * layout.m_count[GX_PACK_TEX0 + t]);
    if (has(GX_PACK_MTX))
        v.m_mtx = p[layout.m_offset[GX_PACK_MTX]];
    *pOut = v;
}

// The fallback for back ends that take full gxVertex records: it expands the packed vertices and
// hands them to Draw. gxExecutor overrides it and works on the packed bytes.
void gxBackend::DrawPacked(u32 primitive, const gxVtxLayout& layout, const u8* pVerts, u32 count)
{
    s_verts.resize(count);
    for (u32 i = 0; i < count; ++i)
        gxUnpackVertex(layout, pVerts + static_cast<size_t>(i) * layout.m_stride, g_gx.m_currentMtx, &s_verts[i]);
    Draw(primitive, s_verts.data(), count);
}

// `p` points just past the command byte `op`. Returns the bytes consumed from there, or 0 when the
// command is cut short. A refused draw still returns its size, so a caller can go on to the next
// command.
u32 gxRunDraw(u32 op, const u8* p, u32 avail, gxDrawTrace* pTrace)
{
    if (avail < 2)
        return 0;
    const u32 count = ReadBE16(p);
    // The low three bits are the vertex format and the rest is the primitive: 0x93 is primitive
    // 0x90 with format 3.
    const u32 vtxfmt = op & 7u;
    // Two bytes of count, then the vertices: three of 18 bytes make 56.
    const u32 size = 2 + count * StreamVertexSize(vtxfmt);
    if (size > avail)
        return 0;
    if (pTrace != nullptr)
        pTrace->m_formats |= 1u << vtxfmt;
    const bool keep = !g_pGxBackend->DiscardsVertices();
    // Nothing would be drawn, so decoding is worth its time only if the indices are to be checked.
    // Leaving here also leaves the trace without array ranges.
    if (!keep && !kGxCheckDiscardedDraws)
        return size;
    const gxVtxLayout layout = gxMakeVtxLayout(vtxfmt);
    // Decoding finishes before anything is handed over, so a bad index in the last vertex stops
    // the whole draw, not just its end.
    if (!DecodeVertices(p + 2, count, vtxfmt, layout, pTrace, keep)) {
        if (pTrace != nullptr)
            pTrace->mbRefused = true;
    } else if (count > 0 && keep) {
        g_pGxBackend->DrawPacked(op & 0xF8u, layout, s_packed.data(), count);
    }
    return size;
}

bool gxIsPrimitive(u32 op)
{
    // Expects the code without format bits: GX_POINTS with format 1 already lies past the upper
    // end. 0x88 falls inside the range but names no primitive.
    return op >= GX_QUADS && op <= GX_POINTS && op != 0x88;
}

namespace {

// Keeps an attribute number from indexing outside the per-attribute state; callers drop the call
// when it fails.
bool ValidAttr(u32 attr, const char* pWho)
{
    if (attr < GX_VA_MAX_ATTR)
        return true;
    OSReport("Error: %s: bad vertex attribute %u\n", pWho, attr);
    return false;
}

bool InBegin(const char* pWho)
{
    if (s_inBegin)
        return true;
    OSReport("Error: %s outside GXBegin/GXEnd\n", pWho);
    return false;
}

} // namespace

void GXClearVtxDesc()
{
    if (gxLogging())
        gxLog("GXClearVtxDesc()");
    // Zero is GX_NONE, so every attribute is turned off. Formats and arrays stay as they were.
    memset(g_gx.m_desc, 0, sizeof(g_gx.m_desc));
}

// A type the attribute cannot have turns it off instead of keeping its earlier setting: GX_INDEX8
// for GX_VA_PNMTXIDX stores GX_NONE. Immediate vertices are decoded at GXEnd, so the descriptor
// must not change between GXBegin and GXEnd.
void GXSetVtxDesc(u32 attr, u32 type)
{
    if (gxLogging())
        gxLog("GXSetVtxDesc(%u, %u)", attr, type);
    if (!ValidAttr(attr, "GXSetVtxDesc"))
        return;
    // Matrix indices only come direct.
    g_gx.m_desc[attr] = type > GX_INDEX16 || (attr < GX_VA_POS && type > GX_DIRECT) ? GX_NONE : type;
}

void GXSetVtxAttrFmt(u32 vtxfmt, u32 attr, u32 cnt, u32 type, u8 frac)
{
    if (gxLogging())
        gxLog("GXSetVtxAttrFmt(%u, %u, %u, %u, %u)", vtxfmt, attr, cnt, type, frac);
    if (!ValidAttr(attr, "GXSetVtxAttrFmt") || vtxfmt >= GX_MAX_VTXFMT)
        return;
    // What `type` means depends on the attribute: ColourSize interprets it for the two colours,
    // ComponentSize for positions, normals and texture coordinates.
    g_gx.m_fmt[vtxfmt][attr] = {cnt, type, frac};
}

// Keeps the pointer, not the data, and reads it when a draw is decoded, so the array must live
// until then. Its values are in the host's byte order, and `size` is the limit DecodeVertices
// holds indices to.
void GXSetArray(u32 attr, const void* base, u8 stride, u32 size)
{
    if (gxLogging())
        gxLog("GXSetArray(%u, %p, %u, %u)", attr, base, stride, size);
    if (!ValidAttr(attr, "GXSetArray"))
        return;
    g_gx.mpArray[attr] = static_cast<const u8*>(base);
    g_gx.m_stride[attr] = stride;
    g_gx.m_arraySize[attr] = size;
}

void GXBegin(u32 primitive, u32 vtxfmt, u16 numVerts)
{
    if (gxLogging())
        gxLog("GXBegin(0x%02X, %u, %u)", primitive, vtxfmt, numVerts);
    // A bad call still opens an empty draw, so the vertex writes that follow do not each report
    // being outside GXBegin.
    if (!gxIsPrimitive(primitive) || vtxfmt >= GX_MAX_VTXFMT) {
        OSReport("Error: GXBegin: bad primitive 0x%X or vertex format %u\n", primitive, vtxfmt);
        primitive = GX_POINTS;
        numVerts = 0;  // whatever follows is dropped at GXEnd
        vtxfmt = 0;
    }
    // Clearing here means a GXBegin without a GXEnd before it discards the vertices written so
    // far.
    s_stream.clear();
    s_inBegin = true;
    s_beginVerts = numVerts;
    // The same bytes a display list holds: the command, then the count. Primitive 0x90 with format
    // 2 gives 0x92.
    Put8(static_cast<u8>(primitive | vtxfmt));
    Put16(numVerts);
}

void GXEnd()
{
    if (gxLogging())
        gxLog("GXEnd()");
    if (!InBegin("GXEnd"))
        return;
    // Cleared before the size check, so a rejected draw is closed too.
    s_inBegin = false;
    // The 3 is the command byte and the two count bytes; four vertices of 18 bytes make 75. The
    // descriptor is read now, not as it stood at GXBegin.
    const u32 expected = 3 + s_beginVerts * StreamVertexSize(s_stream[0] & 7u);
    if (s_stream.size() != expected) {
        OSReport("Error: GXEnd: %zu bytes of vertex data written, %u expected\n", s_stream.size() - 3,
                 expected - 3);
        return;
    }
    GXFifoObj& fifo = g_gx.m_fifo;
    // Moves the FIFO's write position as if the bytes had gone through it, wrapping at its end: 90
    // + 20 in a FIFO of 100 gives 10. Size zero is left out, as the remainder would divide by
    // zero.
    if (fifo.m_size != 0)
        fifo.m_write = static_cast<u32>((fifo.m_write + s_stream.size()) % fifo.m_size);
    gxRunDraw(s_stream[0], s_stream.data() + 1, static_cast<u32>(s_stream.size() - 1), nullptr);
}

// Matrix indices have the lowest attribute numbers, so they must be written before the vertex's
// position.
void GXMatrixIndex1u8(u8 index)
{
    if (gxLogging())
        gxLog("GXMatrixIndex1u8(%u)", index);
    if (InBegin("GXMatrixIndex1u8"))
        Put8(index);
}

// The stream carries no types, so the calls for a vertex must match the descriptor and format in
// ascending attribute order. This one suits a direct position of three floats.
void GXPosition3f32(f32 x, f32 y, f32 z)
{
    if (gxLogging())
        gxLog("GXPosition3f32(%g, %g, %g)", static_cast<f64>(x), static_cast<f64>(y), static_cast<f64>(z));
    if (InBegin("GXPosition3f32")) {
        PutF32(x);
        PutF32(y);
        PutF32(z);
    }
}

void GXPosition2f32(f32 x, f32 y)
{
    if (gxLogging())
        gxLog("GXPosition2f32(%g, %g)", static_cast<f64>(x), static_cast<f64>(y));
    if (InBegin("GXPosition2f32")) {
        PutF32(x);
        PutF32(y);
    }
}

// The casts keep the two's-complement bits, so -2 travels as 0xFFFE. PackAttr restores the sign
// and applies the format's scale.
void GXPosition3s16(s16 x, s16 y, s16 z)
{
    if (gxLogging())
        gxLog("GXPosition3s16(%d, %d, %d)", x, y, z);
    if (InBegin("GXPosition3s16")) {
        Put16(static_cast<u16>(x));
        Put16(static_cast<u16>(y));
        Put16(static_cast<u16>(z));
    }
}

// For a position set to GX_INDEX16; the 8-bit call below is for GX_INDEX8, and the two differ in
// stream size.
void GXPosition1x16(u16 index)
{
    if (gxLogging())
        gxLog("GXPosition1x16(%u)", index);
    if (InBegin("GXPosition1x16"))
        Put16(index);
}

void GXPosition1x8(u8 index)
{
    if (gxLogging())
        gxLog("GXPosition1x8(%u)", index);
    if (InBegin("GXPosition1x8"))
        Put8(index);
}

void GXNormal3f32(f32 x, f32 y, f32 z)
{
    if (gxLogging())
        gxLog("GXNormal3f32(%g, %g, %g)", static_cast<f64>(x), static_cast<f64>(y), static_cast<f64>(z));
    if (InBegin("GXNormal3f32")) {
        PutF32(x);
        PutF32(y);
        PutF32(z);
    }
}

// Decoded with six fraction bits, so 64 stands for 1.0 and -64 for -1.0.
void GXNormal3s8(s8 x, s8 y, s8 z)
{
    if (gxLogging())
        gxLog("GXNormal3s8(%d, %d, %d)", x, y, z);
    if (InBegin("GXNormal3s8")) {
        Put8(static_cast<u8>(x));
        Put8(static_cast<u8>(y));
        Put8(static_cast<u8>(z));
    }
}

void GXNormal1x16(u16 index)
{
    if (gxLogging())
        gxLog("GXNormal1x16(%u)", index);
    if (InBegin("GXNormal1x16"))
        Put16(index);
}

void GXColor4u8(u8 r, u8 g, u8 b, u8 a)
{
    if (gxLogging())
        gxLog("GXColor4u8(%u, %u, %u, %u)", r, g, b, a);
    if (InBegin("GXColor4u8")) {
        Put8(r);
        Put8(g);
        Put8(b);
        Put8(a);
    }
}

// Red is the top byte: 0x11223344 writes the same four bytes as GXColor4u8(0x11, 0x22, 0x33,
// 0x44).
void GXColor1u32(u32 rgba)
{
    if (gxLogging())
        gxLog("GXColor1u32(0x%08X)", rgba);
    if (InBegin("GXColor1u32")) {
        Put16(static_cast<u16>(rgba >> 16));
        Put16(static_cast<u16>(rgba));
    }
}

void GXColor1x16(u16 index)
{
    if (gxLogging())
        gxLog("GXColor1x16(%u)", index);
    if (InBegin("GXColor1x16"))
        Put16(index);
}

// Nothing here names a coordinate set: with several enabled, successive calls fill them in
// ascending order.
void GXTexCoord2f32(f32 s, f32 t)
{
    if (gxLogging())
        gxLog("GXTexCoord2f32(%g, %g)", static_cast<f64>(s), static_cast<f64>(t));
    if (InBegin("GXTexCoord2f32")) {
        PutF32(s);
        PutF32(t);
    }
}

// Scaled on decoding by the format's fraction bits: with 10 of them, 512 becomes 0.5.
void GXTexCoord2s16(s16 s, s16 t)
{
    if (gxLogging())
        gxLog("GXTexCoord2s16(%d, %d)", s, t);
    if (InBegin("GXTexCoord2s16")) {
        Put16(static_cast<u16>(s));
        Put16(static_cast<u16>(t));
    }
}

void GXTexCoord1x16(u16 index)
{
    if (gxLogging())
        gxLog("GXTexCoord1x16(%u)", index);
    if (InBegin("GXTexCoord1x16"))
        Put16(index);
}
