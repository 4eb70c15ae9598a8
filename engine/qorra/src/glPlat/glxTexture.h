// The back end's texture table: textures by hash in 16 levels that follow the resource marks, texture bundles
// (".glt") loaded from the disc or installed from memory, the size and bits queries of the front end, and the
// checkerboard textures of the texel-density grid mode.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "platform/gx/GX.h"

enum eGXTextureFormat : u32 {
    GXTex_RGB565 = 0,
    GXTex_RGB5A3 = 1,
    GXTex_CMPR = 2,
    GXTex_RGBA8 = 3,
    GXTex_I8 = 4,
    GXTex_I4 = 5,
    GXTex_A8 = 6,
    GXTex_IA8 = 7,
    GXTex_CI8 = 8,
    GXTex_Num = 9
};
// The GX texture format each is handed to.
extern const u32 gx_format[GXTex_Num];

// Texel bytes of `levels` levels: per level height x row bytes of the width, both halved (rounded down) for the
// next. 0 for GXTex_Num or an unknown format. The fourth value is not used.
u32 QxTextureSize(u32 format, u32 width, u32 height, u32 levels, u32 unused = 0);

// A texture: tiled texels, an optional linear copy and palette, and ready GX objects. Those the table makes live
// in resource memory and are never destroyed one by one.
struct PlatTexture {
    u16 m_Width = 0;
    u16 m_Height = 0;
    u16 m_Levels = 0;
    eGXTextureFormat m_Format = GXTex_Num;
    s32 m_nPaletteEntries = 0;
    u8 m_bMissingTexture = 0;
    u8* m_SwizzledData = nullptr;  // 32-byte aligned
    u8* m_LinearData = nullptr;    // main heap, or null
    u16* m_PaletteData = nullptr;  // big-endian RGB5A3 entries, or null
    u8 m_Bits[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    GXTexObj m_TexObj{};
    GXTlutObj m_TlutObj{};

    // Size, levels and format, texels from the main heap or resource memory, and a linear buffer of the same size
    // from the main heap when asked (a linear copy already held is freed first).
    void Create(u16 width, u16 height, eGXTextureFormat format, u16 levels, bool linear, bool mainHeap);
    // Uses the caller's texels; no linear copy.
    void CreateWithMemory(u16 width, u16 height, eGXTextureFormat format, u16 levels, void* texels);
    // The linear copy into the tiled texels (level 0), then frees the copy when asked.
    void Swizzle(bool freeLinear);
    // Flushes texels and palette and builds the GX objects.
    void Prepare();
    void FreeLinear();
};

// Start-up: the 16 levels, empty, current level 0 (again: everything forgotten).
void glxInitTex();

// Loads "art/" + name record by record in file order. False (after "Error: " or "file '...' not found") when the
// file is missing or any part of it is damaged; nothing of a rejected bundle is entered.
bool glplatLoadTextureBundle(const char* name);
// Asynchronous whole-file read of "art/" + name into `dest` or a block from the top of the main heap; the
// completion runs in a later file-system service with (block, size, null). False when it cannot be started.
using glxBundleLoaded = void (*)(void* block, u32 size, void* user);
bool glplatBeginLoadTextureBundle(const char* name, glxBundleLoaded done, void* dest);
// Installs a bundle read into a heap block and frees the block; the result of glxParseTextureBundle.
bool glplatEndLoadTextureBundle(void* block, u32 size);
// Installs a bundle held in memory; the records are used where they lie. False (nothing entered) when damaged.
// With a remap function a texture only replaces an existing one of the remapped hash.
bool glxParseTextureBundle(void* block, u32 size);
// The remap from a bundle's hash to the hash a texture is stored under; returns the one it replaces.
using glxTextureLoadCallback = u32 (*)(u32 hash);
glxTextureLoadCallback glx_SetLoadCallback(glxTextureLoadCallback callback);
// Installs a load callback for its own lifetime and then puts back the one it replaced, on every path.
class glxScopedLoadCallback {
public:
    explicit glxScopedLoadCallback(glxTextureLoadCallback callback) : mPrevious(glx_SetLoadCallback(callback)) {}
    ~glxScopedLoadCallback() { glx_SetLoadCallback(mPrevious); }
    glxScopedLoadCallback(const glxScopedLoadCallback&) = delete;
    glxScopedLoadCallback& operator=(const glxScopedLoadCallback&) = delete;

private:
    glxTextureLoadCallback mPrevious;
};

// A texture record (header, texels, palette) of `size` bytes under the hash at the current level; false
// ("Error: ") for a damaged record. The hash 0xFFFFFFFF is never entered; a hash already at the level keeps its
// first texture.
bool glplatTextureAdd(u32 hash, const void* record, u32 size);
// Overwrites the texels and palette of the texture under the hash; false ("Error: ") when there is none or the
// record differs in format, size or levels or holds more palette entries.
bool glplatTextureReplace(u32 hash, const void* record, u32 size);
// Enters a texture made elsewhere at the current level; false for null or the hash 0xFFFFFFFF.
bool glx_AddTex(u32 hash, PlatTexture* texture);
// The texture of the hash (texture animations resolved, the newest level first), or null; `report` prints a miss,
// `grid` allows the grid mode's substitute.
PlatTexture* glx_GetTex(u32 hash, bool report, bool grid);
// An empty texture in resource memory.
PlatTexture* glx_CreatePlatTexture();

// The front end's queries: the last texture found by glplatTextureLoad.
bool glplatTextureLoad(u32 hash);
u32 glplatTextureGetWidth();
u32 glplatTextureGetHeight();
// Bits of channel 0-3 (red or intensity, green, blue, alpha); the format's value where the record gave 0xFF.
u32 glplatTextureGetNumBits(u32 channel);

s32 glx_GetTexMarkerLevel();
void glx_AdvanceTexMarkerLevel();
void glx_BackupTexMarkerLevel(s32 level);

bool glx_SetGridMode(bool on);
// The checkerboard texture of the size (8 to 512, powers of two), made on first use; null for other sizes.
PlatTexture* glx_GetGridTexture(u32 width, u32 height);

// The largest record a synchronous load reads.
constexpr u32 kGlxTexScratchSize = 0x40800;
