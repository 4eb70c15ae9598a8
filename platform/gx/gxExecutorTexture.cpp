// The executor's textures: GX texels decoded into GL textures, cached by texel address, format, size, levels
// and palette, decoded again once their texels are known to have changed; one sampler per texture map carries
// the object's wrap, filter and level-of-detail settings.
#include "platform/gx/gx_executor.h"

#include "platform/gx/gxTexDecode.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this many cached textures, stale ones that no map uses are dropped.
constexpr size_t kMaxCachedTextures = 2048;
// GX samples textures of at most 1024 × 1024 texels.
constexpr u32 kMaxTextureSize = 1024;

u64 Fnv(const u8* p, size_t n)
{
    u64 h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

bool IsIndexed(u32 format)
{
    return format == GX_TF_C4 || format == GX_TF_C8;
}

GLint WrapToGL(u32 wrap)
{
    return wrap == GX_REPEAT ? GL_REPEAT : wrap == GX_MIRROR ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE;
}

GLint MinFilterToGL(u32 filter)
{
    switch (filter) {
    case GX_NEAR: return GL_NEAREST;
    case GX_NEAR_MIP_NEAR: return GL_NEAREST_MIPMAP_NEAREST;
    case GX_LIN_MIP_NEAR: return GL_LINEAR_MIPMAP_NEAREST;
    case GX_NEAR_MIP_LIN: return GL_NEAREST_MIPMAP_LINEAR;
    case GX_LIN_MIP_LIN: return GL_LINEAR_MIPMAP_LINEAR;
    default: return GL_LINEAR;
    }
}

// The object's levels: with mip-mapping the chain down to 1 × 1, cut at the maximum level of detail.
u32 WantedLevels(const GXTexObj& obj)
{
    if (!obj.mbMipmap)
        return 1;
    u32 chain = 1;
    for (u32 w = obj.m_width, h = obj.m_height; w > 1 || h > 1; w /= 2, h /= 2)
        ++chain;
    const f32 maxLod = std::clamp(obj.m_maxLod, 0.0f, 10.0f);
    return std::min(chain, static_cast<u32>(maxLod) + 1);
}

// The hash of the texel bytes a texture is decoded from: its levels, within the bytes its object owns.
u64 HashTexels(const gxTexKey& key)
{
    const size_t owned = gxTexByteSize(key.m_format, key.m_width, key.m_height, key.m_levels);
    size_t levels = 0;
    for (u32 level = 0, w = key.m_width, h = key.m_height; level < key.m_levels; ++level) {
        levels += gxTexLevelSize(key.m_format, w, h);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return gxHashBytes(key.mpImage, std::min(owned, levels), key.m_format);
}

} // namespace

size_t gxTexKeyHash::operator()(const gxTexKey& k) const
{
    const u64 words[] = {reinterpret_cast<uintptr_t>(k.mpImage), k.m_format, k.m_width, k.m_height, k.m_levels,
                         k.m_tlutFormat, k.m_tlutCount, k.m_tlutHash};
    return static_cast<size_t>(Fnv(reinterpret_cast<const u8*>(words), sizeof(words)));
}

bool gxExecutor::CreateTextureObjects()
{
    const u8 white[4] = {255, 255, 255, 255};
    glGenTextures(1, &m_white);
    glBindTexture(GL_TEXTURE_2D, m_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenSamplers(GX_MAX_TEXMAP, m_samplers);
    ResetTextureMaps();
    return glGetError() == GL_NO_ERROR;
}

void gxExecutor::DestroyTextureObjects()
{
    for (auto& entry : m_textures)
        glDeleteTextures(1, &entry.second.m_tex);
    m_textures.clear();
    glDeleteSamplers(GX_MAX_TEXMAP, m_samplers);
    glDeleteTextures(1, &m_white);
}

void gxExecutor::ResetTextureMaps()
{
    for (u32 map = 0; map < GX_MAX_TEXMAP; ++map) {
        glActiveTexture(GL_TEXTURE0 + map);
        glBindTexture(GL_TEXTURE_2D, m_white);
        glBindSampler(map, m_samplers[map]);
        mbMapBound[map] = false;
    }
    glActiveTexture(GL_TEXTURE0);
}

void gxExecutor::Decode(const gxTexKey& key, TexEntry& entry)
{
    // Texels a copy wrote on the GPU are converted there; a copy that covers the whole texture needs nothing else.
    // Finding the copy may write other copies' bytes into the texels, so they are hashed after it.
    TexCopy* pCopy = CopyForTexture(key);
    const u64 hash = HashTexels(key);
    entry.mbUnchecked = false;
    // The copy was converted when it was drawn (RenderCopyAndConvert): into the whole texture, or into part of one
    // whose other texels are decoded from bytes that are still the same.
    if (pCopy != nullptr && entry.m_tex != 0 && entry.m_convertedCopy == pCopy->m_serial &&
        (!entry.mbFromMemory || entry.m_hash == hash)) {
        entry.mbStale = false;
        entry.m_hash = hash;
        return;
    }
    if (pCopy != nullptr && ConvertCopy(*pCopy, key, entry, true)) {
        entry.m_hash = hash;
        entry.mbFromMemory = false;
        return;
    }
    // A copy into part of texels whose bytes are as they were when last decoded: the rest of the texture holds
    // their decoding still, and only the copy's part is converted again.
    if (pCopy != nullptr && entry.mbFromMemory && entry.m_hash == hash && entry.m_tex != 0) {
        entry.mbStale = false;
        ConvertCopy(*pCopy, key, entry, false);
        return;
    }
    entry.m_hash = hash;
    entry.mbFromMemory = true;
    entry.m_convertedCopy = 0;
    if (entry.m_tex == 0)
        glGenTextures(1, &entry.m_tex);
    const gxTlut* pTlut = IsIndexed(key.m_format) ? &entry.m_tlut : nullptr;
    // Decoded on a unit of its own, so the maps' bindings stay as they are.
    glActiveTexture(GL_TEXTURE0 + GX_MAX_TEXMAP);
    glBindTexture(GL_TEXTURE_2D, entry.m_tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const u8* pSrc = static_cast<const u8*>(key.mpImage);
    // The object owns no more than this; a level smaller than a tile reads the rest of its tile as zero.
    const size_t owned = gxTexByteSize(key.m_format, key.m_width, key.m_height, key.m_levels);
    size_t at = 0;
    u32 w = key.m_width, h = key.m_height;
    for (u32 level = 0; level < key.m_levels; ++level) {
        m_decoded.assign(static_cast<size_t>(w) * h * 4, 0);
        gxDecodeTexLevel(key.m_format, pSrc + std::min(at, owned), owned - std::min(at, owned), w, h, pTlut,
                         m_decoded.data());
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, static_cast<GLsizei>(w),
                     static_cast<GLsizei>(h), 0, GL_RGBA, GL_UNSIGNED_BYTE, m_decoded.data());
        m_textureBytes += m_decoded.size();
        at += gxTexLevelSize(key.m_format, w, h);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(key.m_levels - 1));
    glActiveTexture(GL_TEXTURE0);
    entry.m_bytes = at;
    entry.mbStale = false;
    ++m_textureDecodes;
    if (pCopy != nullptr)
        ConvertCopy(*pCopy, key, entry, false);
}

void gxExecutor::LoadTexture(u32 map)
{
    const GXTexObj& obj = g_gx.m_texMap[map];
    const u32 format = obj.m_format;
    if (obj.mpImage == nullptr || obj.m_width == 0 || obj.m_height == 0 || obj.m_width > kMaxTextureSize ||
        obj.m_height > kMaxTextureSize || gxTexLevelSize(format, 1, 1) == 0) {
        OSReport("Error: GXLoadTexObj: texture %p (%ux%u, format 0x%X) cannot be sampled\n", obj.mpImage,
                 obj.m_width, obj.m_height, format);
        glActiveTexture(GL_TEXTURE0 + map);
        glBindTexture(GL_TEXTURE_2D, m_white);
        glActiveTexture(GL_TEXTURE0);
        mbMapBound[map] = false;
        return;
    }
    gxTexKey key;
    key.mpImage = obj.mpImage;
    key.m_format = format;
    key.m_width = obj.m_width;
    key.m_height = obj.m_height;
    // Only the levels that lie within the object's texel bytes; level 0 always.
    const u32 wanted = WantedLevels(obj);
    key.m_levels = std::max(1u, gxTexLevelsWithin(format, obj.m_width, obj.m_height, wanted,
                                                  gxTexByteSize(format, obj.m_width, obj.m_height, wanted)));
    const gxTlut& t = g_gx.m_tlut[obj.m_tlut < GX_MAX_TLUT ? obj.m_tlut : 0];
    if (IsIndexed(format)) {
        key.m_tlutFormat = t.m_format;
        key.m_tlutCount = t.m_count;
        key.m_tlutHash = Fnv(t.m_data, 2u * t.m_count);
    }
    if (m_textures.size() >= kMaxCachedTextures) {
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            const bool used = std::any_of(m_mapKey, m_mapKey + GX_MAX_TEXMAP,
                                          [&](const gxTexKey& k) { return k == it->first; });
            if ((it->second.mbStale || it->second.mbUnchecked) && !used) {
                glDeleteTextures(1, &it->second.m_tex);
                it = m_textures.erase(it);
            } else {
                ++it;
            }
        }
    }
    TexEntry& entry = m_textures[key];
    if (entry.mbStale && IsIndexed(format))
        entry.m_tlut = t;  // the palette as loaded now, for decoding again later
    BringUpToDate(key, entry);
    m_mapKey[map] = key;
    mbMapBound[map] = true;

    const GLuint sampler = m_samplers[map];
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, WrapToGL(obj.m_wrapS));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, WrapToGL(obj.m_wrapT));
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, MinFilterToGL(obj.m_minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, obj.m_magFilter == GX_NEAR ? GL_NEAREST : GL_LINEAR);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, obj.m_minLod);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, obj.m_maxLod);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, obj.m_lodBias);
    glActiveTexture(GL_TEXTURE0 + map);
    glBindTexture(GL_TEXTURE_2D, entry.m_tex);
    glActiveTexture(GL_TEXTURE0);
}

void gxExecutor::RefreshTextures()
{
    if (!mbTexturesStale)
        return;
    mbTexturesStale = false;
    for (u32 map = 0; map < GX_MAX_TEXMAP; ++map) {
        if (!mbMapBound[map])
            continue;
        auto it = m_textures.find(m_mapKey[map]);
        if (it != m_textures.end() && BringUpToDate(it->first, it->second)) {
            glActiveTexture(GL_TEXTURE0 + map);
            glBindTexture(GL_TEXTURE_2D, it->second.m_tex);
            glActiveTexture(GL_TEXTURE0);
        }
    }
}

bool gxExecutor::BringUpToDate(const gxTexKey& key, TexEntry& entry)
{
    if (entry.mbUnchecked && !entry.mbStale) {
        entry.mbUnchecked = false;
        if (HashTexels(key) == entry.m_hash) {
            ++m_textureChecks;
            return false;
        }
        entry.mbStale = true;
    }
    if (!entry.mbStale)
        return false;
    Decode(key, entry);
    return true;
}

void gxExecutor::TexelsChanged(const void* p, size_t size)
{
    Settle();
    const uintptr_t lo = reinterpret_cast<uintptr_t>(p), hi = lo + size;
    DropCopies(lo, hi);
    MarkTexturesStale(lo, hi);
}

void gxExecutor::MarkTexturesStale(uintptr_t lo, uintptr_t hi)
{
    for (auto& entry : m_textures) {
        const uintptr_t start = reinterpret_cast<uintptr_t>(entry.first.mpImage);
        if (start < hi && lo < start + entry.second.m_bytes) {
            entry.second.mbStale = true;
            mbTexturesStale = true;
        }
    }
}

void gxExecutor::InvalidateTextures()
{
    Settle();
    for (auto& entry : m_textures)
        entry.second.mbUnchecked = true;
    mbTexturesStale = !m_textures.empty();
}
