// The texture table: levels, records, bundles, lookups, queries and grid textures.
#include "engine/qorra/src/glPlat/glxTexture.h"

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glAnim.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "engine/qorra/src/glPlat/glxSwizzle.h"
#include "platform/gx/gxHost.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// Keeps the loaded textures in one hash table per resource level and turns bundle bytes into
// textures GX can draw with. Records are checked by ReadRecordHeader, copied into resource memory
// by MakeTexture or over an existing texture by Replace, and finished by SetupGX. glxInitTex must
// run before textures are entered; new ones then go to the current marker level, while FindRaw
// searches from that level down. glx_GetTex adds animation and grid mode to that lookup, and
// glplatTextureLoad copies its result to texobj for the size and bit queries. This array is
// indexed by eGXTextureFormat.
const u32 gx_format[GXTex_Num] = {GX_TF_RGB565, GX_TF_RGB5A3, GX_TF_CMPR, GX_TF_RGBA8, GX_TF_I8,
                                  GX_TF_I4,     GX_TF_I8,     GX_TF_IA8,  GX_TF_C8};

namespace {

constexpr u32 kHeaderSize = 32;  // bundle header
constexpr u32 kEntrySize = 16;   // directory entry
constexpr u32 kRecordHeader = 32;
constexpr u32 kMaxLevels = 11;   // 1024 down to 1
constexpr u32 kMaxSide = 1024;
// A hash with this value is not entered in the table: Enter refuses it and the loaders pass over
// it.
constexpr u32 kNoHash = 0xFFFFFFFFu;

using TexMap = zkAVLTree<u32, PlatTexture*>;
// The maps are made by the first glxInitTex and later just cleared.
TexMap* textures[GLX_RESOURCE_LEVELS] = {};
// While this is -1, before glxInitTex, FindRaw finds nothing and Enter refuses.
s32 currentMarkerLevel = -1;
glxTextureLoadCallback glxTextureLoad_cb = nullptr;
// A copy, so the queries keep answering for the texture last loaded even when the table changes.
PlatTexture texobj;
bool glx_bGridMode = false;
u32 nGridMemory = 0;
std::vector<PlatTexture*>* gridTextures = nullptr; // newest first; they live for the whole run

// Bits of red, green, blue and alpha, used for a channel whose count in the record is 0xFF.
const u8 kFormatBits[GXTex_Num][4] = {{5, 6, 5, 0}, {5, 5, 5, 3}, {0, 0, 0, 0}, {8, 8, 8, 8}, {8, 0, 0, 0},
                                      {4, 0, 0, 0}, {0, 0, 0, 0}, {8, 0, 0, 8}, {0, 0, 0, 0}};

// A record header, decoded and checked against the bytes that hold the record.
struct RecordInfo {
    // `texels` is the byte count of all levels together, `entries` the number of 2-byte palette
    // colours.
    u32 levels, format, entries, texels;
    u16 width, height;
    u8 bits[4];
    bool missing;
};

// Fields are big-endian: levels at byte 0, format at 4, channel bits at 8, missing flag at 12,
// sides at 14 and 16, palette entries at 20. Texels start at byte 32 and the palette follows them.
// `size` is the length of the whole record, but p needs to hold just the 32-byte header, which
// lets the bundle loader check a record before reading its texels.
bool ReadRecordHeader(const u8* p, u32 size, RecordInfo* info, const char* what)
{
    if (size < kRecordHeader) {
        zkPrintf("Error: %s: texture record of %u bytes is shorter than its header\n", what, size);
        return false;
    }
    info->levels = ReadBE32(p);
    info->format = ReadBE32(p + 4);
    std::memcpy(info->bits, p + 8, 4);
    info->missing = p[12] != 0;
    info->width = ReadBE16(p + 14);
    info->height = ReadBE16(p + 16);
    info->entries = ReadBE32(p + 20);
    if (info->format >= GXTex_Num || info->levels == 0 || info->levels > kMaxLevels || info->width == 0 ||
        info->height == 0 || info->width > kMaxSide || info->height > kMaxSide) {
        zkPrintf("Error: %s: texture record has format %u, %ux%u, %u levels\n", what, info->format, info->width,
                 info->height, info->levels);
        return false;
    }
    info->texels = QxTextureSize(info->format, info->width, info->height, info->levels);
    // Summed in 64 bits so that a huge palette count cannot wrap around and seem to fit. A 64 × 64
    // CMPR record with one level and no palette needs 32 + 2048 = 2080 bytes. The 0xFFFF cap below
    // matches the u16 count given to GXInitTlutObj.
    const u64 need = u64(kRecordHeader) + info->texels + 2ull * info->entries;
    if (info->entries > 0xFFFFu || need > size) {
        zkPrintf("Error: %s: texels and %u palette entries need %llu bytes, the record holds %u\n", what,
                 info->entries, static_cast<unsigned long long>(need), size);
        return false;
    }
    return true;
}

// Builds the GX objects from fields and data already in place. GX reads main memory and not the
// processor's cache, so texels and palette are stored back first; a later write to them needs this
// again.
void SetupGX(PlatTexture* t)
{
    const u32 texels = QxTextureSize(t->m_Format, t->m_Width, t->m_Height, t->m_Levels);
    DCStoreRange(t->m_SwizzledData, texels);
    const bool mip = t->m_Levels > 1;
    if (t->m_nPaletteEntries > 0 && t->m_PaletteData != nullptr) {
        DCStoreRange(t->m_PaletteData, static_cast<u32>(t->m_nPaletteEntries) * 2u);
        GXInitTlutObj(&t->m_TlutObj, t->m_PaletteData, GX_TL_RGB5A3, static_cast<u16>(t->m_nPaletteEntries));
    }
    if (t->m_Format == GXTex_CI8)
        GXInitTexObjCI(&t->m_TexObj, t->m_SwizzledData, t->m_Width, t->m_Height, GX_TF_C8, GX_CLAMP, GX_CLAMP, mip,
                       GX_TLUT0);
    else
        GXInitTexObj(&t->m_TexObj, t->m_SwizzledData, t->m_Width, t->m_Height, gx_format[t->m_Format], GX_CLAMP,
                     GX_CLAMP, mip);
    // With three levels the range of detail is 0 to 2. Palette textures with mips take the nearest
    // level, the other formats blend two.
    const u32 minFilter = !mip ? GX_LINEAR : t->m_Format == GXTex_CI8 ? GX_LIN_MIP_NEAR : GX_LIN_MIP_LIN;
    GXInitTexObjLOD(&t->m_TexObj, minFilter, GX_LINEAR, 0.0f, static_cast<f32>(t->m_Levels - 1), 0.0f, false, false,
                    GX_ANISO_1);
}

// A texture from a checked record, in resource memory.
PlatTexture* MakeTexture(const u8* record, const RecordInfo& info)
{
    // The sizes come from a header that passed ReadRecordHeader, so the copies below stay inside
    // the record.
    PlatTexture* t = glx_CreatePlatTexture();
    t->m_Width = info.width;
    t->m_Height = info.height;
    t->m_Levels = static_cast<u16>(info.levels);
    t->m_Format = static_cast<eGXTextureFormat>(info.format);
    t->m_SwizzledData = static_cast<u8*>(glResourceAlloc(info.texels, GLM_TextureData));
    std::memcpy(t->m_Bits, info.bits, 4);
    t->m_bMissingTexture = info.missing ? 1 : 0;
    if (info.entries != 0) {
        t->m_PaletteData = static_cast<u16*>(glResourceAlloc(info.entries * 2u, GLM_TextureData));
        t->m_nPaletteEntries = static_cast<s32>(info.entries);
        std::memcpy(t->m_PaletteData, record + kRecordHeader + info.texels, info.entries * 2u);
    }
    std::memcpy(t->m_SwizzledData, record + kRecordHeader, info.texels);
    // Runs after both copies, since it stores the copied bytes back from the cache.
    SetupGX(t);
    return t;
}

// Replace writes over the old buffers, so the new record has to match them, though its palette may
// be shorter: 16 entries may go over 256, not the reverse.
bool SameShape(const PlatTexture* t, const RecordInfo& info, u32 hash, const char* what)
{
    if (t->m_Format != info.format || t->m_Width != info.width || t->m_Height != info.height ||
        t->m_Levels != info.levels || info.entries > static_cast<u32>(t->m_nPaletteEntries)) {
        zkPrintf("Error: %s: replacement of texture 0x%08X differs in format, size, levels or palette\n", what, hash);
        return false;
    }
    return true;
}

// The texture keeps its address and buffers, so pointers to it stay valid. A shorter palette
// leaves the old colours after its end. Callers run GXInvalidateTexAll once afterwards, because
// GX's texture cache can still hold the old texels.
void Replace(PlatTexture* t, const u8* record, const RecordInfo& info)
{
    std::memcpy(t->m_SwizzledData, record + kRecordHeader, info.texels);
    if (info.entries != 0)
        std::memcpy(t->m_PaletteData, record + kRecordHeader + info.texels, info.entries * 2u);
    SetupGX(t);
    gxHostTexelsChanged(t->m_SwizzledData, info.texels);
}

// Takes the hash as it is, with no animation or grid substitute. The highest level is searched
// first, so a texture there hides one with the same hash below it.
PlatTexture* FindRaw(u32 hash)
{
    for (s32 level = currentMarkerLevel; level >= 0; --level) {
        PlatTexture** found = nullptr;
        if (textures[level] != nullptr && textures[level]->Find(hash, &found))
            return *found;
    }
    return nullptr;
}

// Enters a made texture; false when the level already holds the hash (the first texture stays).
bool Enter(u32 hash, PlatTexture* t)
{
    if (hash == kNoHash || t == nullptr || currentMarkerLevel < 0 || textures[currentMarkerLevel] == nullptr)
        return false;
    // Just this level is searched, so a hash held by a lower level can be entered again here.
    if (textures[currentMarkerLevel]->Find(hash))
        return false;
    textures[currentMarkerLevel]->Add(hash, t);
    return true;
}

// Works on the current level, so it must run before the marker moves from where the hashes were
// entered.
void Forget(const std::vector<u32>& hashes)
{
    for (u32 h : hashes)
        textures[currentMarkerLevel]->Remove(h);
}

// Frees the linear copies of a level's textures as the level is released.
struct TexDestructor {
    void CallDestructor(const u32&, PlatTexture** t) { (*t)->FreeLinear(); }
};

struct DirEntry {
    // `offset` counts from the end of the directory, not from the start of the file.
    u32 hash, offset, size;
};

// The directory of a bundle of `fileSize` bytes; false ("Error: ") when it or an entry does not fit.
bool ReadDirectory(const u8* header, const u8* dir, u32 count, u32 fileSize, u32 limit, const char* what,
                   std::vector<DirEntry>* out)
{
    (void)header;
    // Being 64-bit, this keeps the sum in the test below from wrapping. With three entries the
    // data starts at 32 + 3 × 16 = 80, so offset 100 with 200 bytes needs a file of at least 380
    // bytes.
    const u64 dataStart = kHeaderSize + u64(count) * kEntrySize;
    for (u32 i = 0; i < count; ++i) {
        const u8* e = dir + i * kEntrySize;
        const DirEntry d{ReadBE32(e), ReadBE32(e + 4), ReadBE32(e + 8)};
        if (dataStart + d.offset + d.size > fileSize) {
            zkPrintf("Error: %s: texture %u (offset %u, %u bytes) runs past the end of the file\n", what, i, d.offset,
                     d.size);
            return false;
        }
        if (d.size > limit) {
            zkPrintf("Error: %s: texture %u of %u bytes is larger than the %u-byte load buffer\n", what, i, d.size,
                     limit);
            return false;
        }
        out->push_back(d);
    }
    return true;
}

// Must pass before the directory is allocated or read: it proves that count × 16 fits in the file
// size, and so in 32 bits.
bool CheckCount(u32 count, u32 fileSize, const char* what)
{
    if (fileSize < kHeaderSize || kHeaderSize + u64(count) * kEntrySize > fileSize) {
        zkPrintf("Error: %s: a directory of %u textures does not fit the %u-byte file\n", what, count, fileSize);
        return false;
    }
    return true;
}

} // namespace

// Adds up the levels, halving both sides each time with no rounding up to whole tiles. For 16 × 4
// RGB565 with three levels that is 128 + 32 + 8 = 168 bytes. A side that has reached 0 adds
// nothing, an unknown format gives 0, and the sum is held at the largest u32.
u32 QxTextureSize(u32 format, u32 width, u32 height, u32 levels, u32)
{
    u64 total = 0;
    for (u32 i = 0; i < levels; ++i) {
        u64 row = 0;
        switch (format) {
        case GXTex_RGB565:
        case GXTex_RGB5A3:
        case GXTex_IA8: row = 2ull * width; break;
        case GXTex_CMPR:
        case GXTex_I4: row = width / 2; break;
        case GXTex_RGBA8: row = 4ull * width; break;
        case GXTex_I8:
        case GXTex_A8:
        case GXTex_CI8: row = width; break;
        default: return 0;
        }
        total += row * height;
        width /= 2;
        height /= 2;
    }
    return static_cast<u32>(std::min<u64>(total, 0xFFFFFFFFu));
}

// Only allocates: the caller still has to write the texels, through Swizzle when there is a linear
// copy, and then run Prepare.
void PlatTexture::Create(u16 width, u16 height, eGXTextureFormat format, u16 levels, bool linear, bool mainHeap)
{
    FreeLinear();
    m_Width = width;
    m_Height = height;
    m_Levels = levels;
    m_Format = format;
    const u32 size = QxTextureSize(format, width, height, levels);
    m_SwizzledData = mainHeap ? static_cast<u8*>(zkMalloc(size, 32, false))
                              : static_cast<u8*>(glResourceAlloc(size, GLM_TextureData));
    m_LinearData = linear ? static_cast<u8*>(zkMalloc(size, 32, false)) : nullptr;
}

// The block must hold QxTextureSize bytes for these values. Prepare is still needed before
// drawing.
void PlatTexture::CreateWithMemory(u16 width, u16 height, eGXTextureFormat format, u16 levels, void* texels)
{
    m_Width = width;
    m_Height = height;
    m_Levels = levels;
    m_Format = format;
    m_SwizzledData = static_cast<u8*>(texels);
}

// Converts level 0 alone, and does nothing unless both copies exist.
void PlatTexture::Swizzle(bool freeLinear)
{
    if (m_LinearData == nullptr || m_SwizzledData == nullptr)
        return;
    QxSwizzle(m_SwizzledData, m_LinearData, m_Width, m_Height, m_Format, false);
    if (freeLinear)
        FreeLinear();
}

void PlatTexture::Prepare()
{
    SetupGX(this);
}

// The pointer is cleared so that a second call, as from the level release, does not free the same
// block again.
void PlatTexture::FreeLinear()
{
    zkFree(m_LinearData);
    m_LinearData = nullptr;
}

// Can run again on a restart: existing maps are emptied and reused, and the level returns to 0.
void glxInitTex()
{
    for (TexMap*& map : textures) {
        if (map == nullptr)
            map = new (zkMalloc(sizeof(TexMap), 8, false)) TexMap();
        map->Clear();
    }
    currentMarkerLevel = 0;
    texobj = PlatTexture{};
}

// Constructed in place in resource memory, so the result must not be passed to delete.
PlatTexture* glx_CreatePlatTexture()
{
    return new (glResourceAlloc(sizeof(PlatTexture), GLM_Header)) PlatTexture();
}

// False means a bad record. A hash of kNoHash, or one this level already holds, still gives true.
bool glplatTextureAdd(u32 hash, const void* record, u32 size)
{
    RecordInfo info;
    if (!ReadRecordHeader(static_cast<const u8*>(record), size, &info, "texture record"))
        return false;
    if (hash == kNoHash)
        return true;
    Enter(hash, MakeTexture(static_cast<const u8*>(record), info));
    return true;
}

bool glplatTextureReplace(u32 hash, const void* record, u32 size)
{
    RecordInfo info;
    if (!ReadRecordHeader(static_cast<const u8*>(record), size, &info, "texture record"))
        return false;
    // Looks through every level in use, so a texture of a lower level is changed in place.
    PlatTexture* t = FindRaw(hash);
    if (t == nullptr) {
        zkPrintf("Error: no texture 0x%08X to replace\n", hash);
        return false;
    }
    if (!SameShape(t, info, hash, "texture record"))
        return false;
    Replace(t, static_cast<const u8*>(record), info);
    GXInvalidateTexAll();
    return true;
}

// True says that the arguments were usable, not that the texture went in: for a duplicate hash the
// first texture stays.
bool glx_AddTex(u32 hash, PlatTexture* texture)
{
    if (texture == nullptr || hash == kNoHash)
        return false;
    Enter(hash, texture);
    return true;
}

PlatTexture* glx_GetTex(u32 hash, bool report, bool grid)
{
    // An animation's hash is swapped for that of the frame it hands out; if it hands out none, the
    // hash is looked up as it stands.
    if (glInventory != nullptr) {
        if (const GLTextureAnim* anim = glInventory->GetTextureAnim(hash)) {
            if (const GLAnimTex* frame = anim->GetTexture(-1))
                hash = frame->m_TexHandle;
        }
    }
    PlatTexture* t = FindRaw(hash);
    if (t == nullptr) {
        if (report)
            tDebugPrintManager::Print(DC_GLPLAT, "texture 0x%08X not found\n", hash);
        return nullptr;
    }
    // A 256 × 128 texture gets the 64 × 32 grid. When a quarter side is not a power of two from 8
    // to 512, as with a side of 16, the real texture is returned.
    if (grid && glx_bGridMode) {
        if (PlatTexture* g = glx_GetGridTexture(t->m_Width / 4u, t->m_Height / 4u))
            return g;
    }
    return t;
}

bool glplatTextureLoad(u32 hash)
{
    const PlatTexture* t = glx_GetTex(hash, false, false);
    texobj = t != nullptr ? *t : PlatTexture{};
    // Zero and not 0xFF, so that glplatTextureGetNumBits does not fall back to the format table
    // for a texture that was not found.
    if (t == nullptr)
        std::memset(texobj.m_Bits, 0, 4);
    return t != nullptr;
}

u32 glplatTextureGetWidth()
{
    return texobj.m_Width;
}

u32 glplatTextureGetHeight()
{
    return texobj.m_Height;
}

u32 glplatTextureGetNumBits(u32 channel)
{
    if (channel > 3)
        return 0;
    // 0xFF leaves the count to the format: channel 1 of RGB565 then gives 6.
    if (texobj.m_Bits[channel] != 0xFF)
        return texobj.m_Bits[channel];
    return texobj.m_Format < GXTex_Num ? kFormatBits[texobj.m_Format][channel] : 0;
}

// Returns the former callback so the caller can put it back; null turns the remapping off.
glxTextureLoadCallback glx_SetLoadCallback(glxTextureLoadCallback callback)
{
    const glxTextureLoadCallback old = glxTextureLoad_cb;
    glxTextureLoad_cb = callback;
    return old;
}

// Loads in two passes over the file. The first checks each record's header and its fit with a
// texture it would replace; the second reads the records and enters or replaces. If the second
// pass fails, the entries added so far are removed, but textures already replaced keep their new
// contents.
bool glplatLoadTextureBundle(const char* name)
{
    glx_FreeMemory0();
    char path[257];
    zkSNPrintf(path, sizeof path, "art/%s", name);
    zkFile* file = zkOpen(path);
    if (file == nullptr) {
        zkPrintf("Error: file '%s' not found\n", name);
        return false;
    }
    const u32 fileSize = zkFileSize(file, nullptr);
    u8* header = static_cast<u8*>(zkMalloc(kHeaderSize, 32, true));
    u8* dir = nullptr;
    u8* scratch = nullptr;
    std::vector<DirEntry> entries;
    std::vector<u32> added;
    bool ok = fileSize >= kHeaderSize && zkRead(file, header, kHeaderSize) == 1;
    const u32 count = ok ? ReadBE32(header + 4) : 0;
    ok = ok && CheckCount(count, fileSize, path);
    if (ok && count != 0) {
        dir = static_cast<u8*>(zkMalloc(count * kEntrySize, 32, true));
        ok = zkRead(file, dir, count * kEntrySize) == 1 &&
             ReadDirectory(header, dir, count, fileSize, kGlxTexScratchSize, path, &entries);
    } else if (fileSize < kHeaderSize) {
        zkPrintf("Error: %s: too short for a texture bundle\n", path);
    }
    // The file is read front to back whatever the directory's order.
    std::stable_sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.offset < b.offset; });
    // One buffer serves each record in turn, as ReadDirectory has refused records larger than
    // this.
    scratch = static_cast<u8*>(zkMalloc(kGlxTexScratchSize, 32, true));
    const u32 dataStart = kHeaderSize + count * kEntrySize;
    // First every record header is checked, so that a damaged bundle enters nothing.
    std::vector<RecordInfo> infos;
    for (const DirEntry& e : entries) {
        if (!ok)
            break;
        RecordInfo info{};
        zkSeek(file, static_cast<s32>(dataStart + e.offset), 0);
        // A record shorter than 32 bytes is read no further than its end; ReadRecordHeader then
        // rejects it by its size.
        const u32 head = std::min(e.size, kRecordHeader);
        ok = zkRead(file, scratch, head) == 1 && ReadRecordHeader(scratch, e.size, &info, path);
        if (ok && glxTextureLoad_cb != nullptr) {
            // The callback is asked again in the second pass, so it has to give the same answer
            // for the same hash.
            const u32 hash = glxTextureLoad_cb(e.hash);
            if (const PlatTexture* old = FindRaw(hash))
                ok = SameShape(old, info, hash, path);
        }
        // Pushed in the sorted order, so infos[i] belongs to entries[i] in the second pass.
        infos.push_back(info);
    }
    for (size_t i = 0; ok && i < entries.size(); ++i) {
        const DirEntry& e = entries[i];
        zkSeek(file, static_cast<s32>(dataStart + e.offset), 0);
        if (zkRead(file, scratch, e.size) != 1) {
            zkPrintf("Error: %s: texture 0x%08X cannot be read\n", path, e.hash);
            ok = false;
            break;
        }
        u32 hash = e.hash;
        if (glxTextureLoad_cb != nullptr) {
            hash = glxTextureLoad_cb(e.hash);
            if (PlatTexture* old = FindRaw(hash)) {
                // Two entries remapped to one new hash: the second must fit the first.
                if (!SameShape(old, infos[i], hash, path)) {
                    ok = false;
                    break;
                }
                Replace(old, scratch, infos[i]);
                continue;
            }
        }
        // A remapped hash with no match is entered as new. It is noted for removal only if Enter
        // took it, so a later failure cannot remove a texture that was there before.
        if (hash != kNoHash && Enter(hash, MakeTexture(scratch, infos[i])))
            added.push_back(hash);
    }
    if (!ok)
        Forget(added);
    zkFree(scratch);
    zkFree(dir);
    zkFree(header);
    zkClose(file);
    GXInvalidateTexAll();
    glx_FreeMemory1(name);
    return ok;
}

// Works on a bundle already in memory and copies what it keeps, so the block may be freed after
// the return. All records are checked before the first is entered.
bool glxParseTextureBundle(void* block, u32 size)
{
    const u8* p = static_cast<const u8*>(block);
    const char* what = "texture bundle";
    if (p == nullptr || size < kHeaderSize) {
        zkPrintf("Error: %s of %u bytes is too short\n", what, size);
        return false;
    }
    const u32 count = ReadBE32(p + 4);
    std::vector<DirEntry> entries;
    // The block's size serves as the record limit too, since no load buffer is involved.
    if (!CheckCount(count, size, what) || !ReadDirectory(p, p + kHeaderSize, count, size, size, what, &entries))
        return false;
    const u8* data = p + kHeaderSize + count * kEntrySize;
    std::vector<RecordInfo> infos;
    for (const DirEntry& e : entries) {
        RecordInfo info;
        if (!ReadRecordHeader(data + e.offset, e.size, &info, what))
            return false;
        if (glxTextureLoad_cb != nullptr) {
            const u32 hash = glxTextureLoad_cb(e.hash);
            if (const PlatTexture* old = FindRaw(hash); old != nullptr && !SameShape(old, info, hash, what))
                return false;
        }
        infos.push_back(info);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const u8* record = data + entries[i].offset;
        // With a callback set, entries just replace existing textures; one whose hash is not found
        // is skipped, unlike in glplatLoadTextureBundle.
        if (glxTextureLoad_cb == nullptr) {
            if (entries[i].hash != kNoHash)
                Enter(entries[i].hash, MakeTexture(record, infos[i]));
        } else if (PlatTexture* old = FindRaw(glxTextureLoad_cb(entries[i].hash))) {
            Replace(old, record, infos[i]);
        }
    }
    GXInvalidateTexAll();
    return true;
}

bool glplatBeginLoadTextureBundle(const char* name, glxBundleLoaded done, void* dest)
{
    char path[257];
    zkSNPrintf(path, sizeof path, "art/%s", name);
    if (dest != nullptr)
        return zkLoadEntireFileAsync(path, done, dest, 32, static_cast<eAllocType>(2));
    return zkLoadEntireFileAsync(path, done, nullptr, 32, AllocateEnd);
}

// Takes ownership: the block is freed whether or not the parse succeeded, so it must be one that
// zkFree accepts and must not be used afterwards.
bool glplatEndLoadTextureBundle(void* block, u32 size)
{
    const bool ok = glxParseTextureBundle(block, size);
    zkFree(block);
    return ok;
}

s32 glx_GetTexMarkerLevel()
{
    return currentMarkerLevel;
}

// At the highest level it stays put, so later textures share that level.
void glx_AdvanceTexMarkerLevel()
{
    if (currentMarkerLevel + 1 < GLX_RESOURCE_LEVELS)
        ++currentMarkerLevel;
}

// Releases from the top down: going from 3 to 1 empties 3 and 2. Level 0 is not released here,
// even for a negative argument. The walk reads the texture records, so it must run before Clear
// and before the resource memory behind them is reused.
void glx_BackupTexMarkerLevel(s32 level)
{
    while (currentMarkerLevel > level && currentMarkerLevel > 0) {
        TexMap* map = textures[currentMarkerLevel];
        if (map != nullptr) {
            TexDestructor destructor;
            map->Walk(&destructor, &TexDestructor::CallDestructor);
            map->Clear();
        }
        --currentMarkerLevel;
    }
}

bool glx_SetGridMode(bool on)
{
    const bool old = glx_bGridMode;
    glx_bGridMode = on;
    return old;
}

// Each size is made once and then found in the list. The data lies in the main heap, so releasing
// a resource level does not take it away.
PlatTexture* glx_GetGridTexture(u32 width, u32 height)
{
    auto ok = [](u32 v) { return v >= 8 && v <= 512 && (v & (v - 1)) == 0; };
    if (!ok(width) || !ok(height))
        return nullptr;
    if (gridTextures == nullptr)
        gridTextures = new (zkMalloc(sizeof(std::vector<PlatTexture*>), 8, false)) std::vector<PlatTexture*>();
    for (PlatTexture* g : *gridTextures)
        if (g->m_Width == width && g->m_Height == height)
            return g;
    PlatTexture* g = new (zkMalloc(sizeof(PlatTexture), 32, false)) PlatTexture();
    g->Create(static_cast<u16>(width), static_cast<u16>(height), GXTex_RGB565, 1, true, true);
    const u8 bits[4] = {5, 6, 5, 0};
    std::memcpy(g->m_Bits, bits, 4);
    for (u32 y = 0; y < height; ++y) {
        for (u32 x = 0; x < width; ++x) {
            // Squares of 4 × 4 texels: x = 5, y = 2 compares 1 with 0 and is black; x = 5, y = 6
            // compares 1 with 1 and is white.
            const u16 v = ((x >> 2) & 1u) == ((y >> 2) & 1u) ? 0xFFFF : 0x0000;
            WriteBE16(g->m_LinearData + (y * width + x) * 2, v);
        }
    }
    nGridMemory += 2 * width * height + 80;
    tDebugPrintManager::Print(DC_GL, "grid [%d %d] now using %uKB\n", static_cast<int>(width), static_cast<int>(height),
                              nGridMemory >> 10);
    // Swizzle fills the tiled copy and drops the linear one. Prepare must follow, because it
    // stores the tiled bytes back for GX.
    g->Swizzle(true);
    g->Prepare();
    gridTextures->insert(gridTextures->begin(), g);
    return g;
}
