// The texture calls: texture and palette objects, and binding them to the texture maps and palette slots.
#include "platform/gx/GX.h"

#include "platform/gx/gx_local.h"
#include "platform/os/OS.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Both init calls build the whole object here and then assign it over the old one, so
// re-initialising an object also drops what GXInitTexObjLOD, GXInitTexObjFilter or
// GXInitTexObjTlut had set. The image is kept as a pointer: the texels must stay in place while
// the object is in use.
GXTexObj MakeTexObj(const void* image, u16 width, u16 height, u32 format, u32 wrapS, u32 wrapT, bool mipmap,
                    u32 tlut)
{
    GXTexObj o{};
    o.mpImage = image;
    o.m_width = width;
    o.m_height = height;
    o.m_format = format;
    o.m_wrapS = wrapS;
    o.m_wrapT = wrapT;
    o.mbMipmap = mipmap;
    o.m_minFilter = mipmap ? GX_LIN_MIP_LIN : GX_LINEAR;
    o.m_magFilter = GX_LINEAR;
    // Ten halvings take a side of 1024 texels down to 1; without mipmaps the range ends at level
    // 0.
    o.m_maxLod = mipmap ? 10.0f : 0.0f;
    o.m_maxAniso = GX_ANISO_1;
    o.m_tlut = tlut;
    return o;
}

} // namespace

void GXInitTexObj(GXTexObj* obj, const void* image, u16 width, u16 height, u32 format, u32 wrapS, u32 wrapT,
                  bool mipmap)
{
    if (gxLogging())
        gxLog("GXInitTexObj(%p, %p, %u, %u, 0x%X, %u, %u, %d)", static_cast<const void*>(obj), image, width, height,
              format, wrapS, wrapT, mipmap);
    if (obj != nullptr)
        *obj = MakeTexObj(image, width, height, format, wrapS, wrapT, mipmap, GX_TLUT0);
}

void GXInitTexObjCI(GXTexObj* obj, const void* image, u16 width, u16 height, u32 format, u32 wrapS, u32 wrapT,
                    bool mipmap, u32 tlut)
{
    if (gxLogging())
        gxLog("GXInitTexObjCI(%p, %p, %u, %u, 0x%X, %u, %u, %d, %u)", static_cast<const void*>(obj), image, width,
              height, format, wrapS, wrapT, mipmap, tlut);
    if (obj != nullptr)
        *obj = MakeTexObj(image, width, height, format, wrapS, wrapT, mipmap, tlut);
}

// Call it after GXInitTexObj, which would overwrite these settings.
void GXInitTexObjLOD(GXTexObj* obj, u32 minFilter, u32 magFilter, f32 minLod, f32 maxLod, f32 lodBias,
                     bool biasClamp, bool edgeLod, u32 maxAniso)
{
    if (gxLogging())
        gxLog("GXInitTexObjLOD(%p, %u, %u, %g, %g, %g, %d, %d, %u)", static_cast<const void*>(obj), minFilter, magFilter,
              static_cast<f64>(minLod), static_cast<f64>(maxLod), static_cast<f64>(lodBias), biasClamp, edgeLod,
              maxAniso);
    if (obj == nullptr)
        return;
    obj->m_minFilter = minFilter;
    obj->m_magFilter = magFilter;
    // A NaN would slip through later range comparisons, so values that are not finite become 0. An
    // infinite maximum therefore means level 0, not the smallest level.
    obj->m_minLod = std::isfinite(minLod) ? minLod : 0.0f;
    obj->m_maxLod = std::isfinite(maxLod) ? maxLod : 0.0f;
    obj->m_lodBias = std::isfinite(lodBias) ? lodBias : 0.0f;
    obj->mbBiasClamp = biasClamp;
    obj->mbEdgeLod = edgeLod;
    obj->m_maxAniso = maxAniso;
}

void GXInitTexObjWrapMode(GXTexObj* obj, u32 wrapS, u32 wrapT)
{
    if (gxLogging())
        gxLog("GXInitTexObjWrapMode(%p, %u, %u)", static_cast<const void*>(obj), wrapS, wrapT);
    if (obj == nullptr)
        return;
    obj->m_wrapS = wrapS;
    obj->m_wrapT = wrapT;
}

void GXInitTexObjFilter(GXTexObj* obj, u32 minFilter, u32 magFilter)
{
    if (gxLogging())
        gxLog("GXInitTexObjFilter(%p, %u, %u)", static_cast<const void*>(obj), minFilter, magFilter);
    if (obj == nullptr)
        return;
    obj->m_minFilter = minFilter;
    obj->m_magFilter = magFilter;
}

// Stores the slot number alone; the colours come from whatever GXLoadTlut has put in that slot.
void GXInitTexObjTlut(GXTexObj* obj, u32 tlut)
{
    if (gxLogging())
        gxLog("GXInitTexObjTlut(%p, %u)", static_cast<const void*>(obj), tlut);
    if (obj != nullptr)
        obj->m_tlut = tlut;
}

// The entries are not copied yet, so `data` must stay valid until GXLoadTlut has read it.
void GXInitTlutObj(GXTlutObj* tlut, const void* data, u32 format, u16 count)
{
    if (gxLogging())
        gxLog("GXInitTlutObj(%p, %p, %u, %u)", static_cast<const void*>(tlut), data, format, count);
    if (tlut == nullptr)
        return;
    tlut->mpData = data;
    tlut->m_format = format;
    tlut->m_count = count;
}

void GXLoadTlut(const GXTlutObj* tlut, u32 slot)
{
    // Vertices may still be batched for draws that use the slot's present palette, so they go out
    // before it is overwritten.
    g_pGxBackend->Flush();
    if (gxLogging())
        gxLog("GXLoadTlut(%p, %u)", static_cast<const void*>(tlut), slot);
    if (tlut == nullptr || slot >= GX_MAX_TLUT) {
        OSReport("Error: GXLoadTlut: no palette or bad slot %u\n", slot);
        return;
    }
    gxTlut& t = g_gx.m_tlut[slot];
    t.m_format = tlut->m_format;
    // A palette without data counts as empty, which also keeps the memcpy below from reading a
    // null pointer.
    t.m_count = tlut->mpData != nullptr ? tlut->m_count : 0;
    if (t.m_count > 256) {
        OSReport("Warning: GXLoadTlut: %u entries, only 256 are kept\n", t.m_count);
        t.m_count = 256;
    }
    // Entries past the new count read as zero instead of keeping colours of the slot's previous
    // palette.
    memset(t.m_data, 0, sizeof(t.m_data));
    // An entry takes two bytes: 16 entries copy 32 bytes, the full 256 copy 512.
    if (t.m_count > 0)
        memcpy(t.m_data, tlut->mpData, 2u * t.m_count);
}

void GXLoadTexObj(const GXTexObj* obj, u32 map)
{
    // Draws already batched must still see the texture that was bound when they were made.
    g_pGxBackend->Flush();
    if (gxLogging())
        gxLog("GXLoadTexObj(%p, %u)", static_cast<const void*>(obj), map);
    if (obj == nullptr || map >= GX_MAX_TEXMAP) {
        OSReport("Error: GXLoadTexObj: no texture object or bad map %u\n", map);
        return;
    }
    // The map gets a copy, so later changes to `obj` show only after another load. It has to be
    // stored before LoadTexture, which is told no more than the map number.
    g_gx.m_texMap[map] = *obj;
    g_gx.mbTexMapLoaded[map] = true;
    g_pGxBackend->LoadTexture(map);
}
