// Font manager: loading font bundles and finding fonts.
#include "engine/global/src/font/FontManager.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/loader/zkBundleFile.h"

#include <new>

namespace {

// Reads a whole entry into a new 32-byte aligned block from the top of the heap; null when it is absent.
void* ReadEntry(BundleFile& bundle, u32 hash, u32* pSize)
{
    BundleFileDirectoryEntry entry;
    if (!bundle.GetFileInfo(hash, &entry, false))
        return nullptr;
    // An empty entry still asks for one byte, so a null result keeps its meaning of absent or out
    // of memory and never stands for "present but empty". The caller owns the block and hands it
    // back with zkFree; the size is written only on success.
    void* block = zkMalloc(entry.nSize != 0 ? entry.nSize : 1, 32, true);
    if (block == nullptr)
        return nullptr;
    bundle.ReadFile(hash, block);
    *pSize = entry.nSize;
    return block;
}

} // namespace

FontManager::~FontManager()
{
    for (auto* e = m_fontList.m_Head; e != nullptr; e = e->next) {
        // The fonts were built by placement new in zkMalloc memory, so they are destroyed and
        // freed by hand here; delete would go to the wrong heap.
        e->entry->~zkFont();
        zkFree(e->entry);
    }
    m_fontList.Clear();
}

bool FontManager::LoadFont(const char* bundlePath, const char* descName, const char* fontName)
{
    BundleFile bundle;
    if (!bundle.Open(bundlePath)) {
        zkPrintf("Warning: font bundle %s could not be opened\n", bundlePath);
        return false;
    }
    u32 size = 0;
    void* text = ReadEntry(bundle, zkStringHash(descName), &size);
    if (text == nullptr) {
        zkPrintf("Error: font bundle %s has no description \"%s\"\n", bundlePath, descName);
        return false;
    }
    char lower[256];
    zkSNPrintf(lower, sizeof(lower), "%s", fontName);
    // Only A to Z are folded, so "Title" and "TITLE" end up under one hash. The description name
    // above is hashed as given.
    for (char* p = lower; *p != 0; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    zkFont* font = new (zkMalloc(sizeof(zkFont), alignof(zkFont))) zkFont();
    const bool ok = font->Load(descName, static_cast<const char*>(text), size, zkStringHash(lower));
    // The description text goes away whether or not Load succeeded, so the font must not keep
    // pointers into it.
    zkFree(text);
    if (!ok) {
        font->~zkFont();
        zkFree(font);
        return false;
    }
    m_fontList.AddEnd(font);
    for (u32 i = 0; i < font->m_PageCount; ++i) {
        // A SplitFX font has a second texture per page for its effects: three pages mean six
        // reads, text before effect for each page. A missing texture is reported and skipped, and
        // the font stays in the list.
        for (int layer = 0; layer < (font->m_TextureType == zkFont::SplitFX ? 2 : 1); ++layer) {
            const u32 hash = layer == 0 ? font->m_TextureHandles[i] : font->m_EffectTextureHandles[i];
            u32 bytes = 0;
            void* record = ReadEntry(bundle, hash, &bytes);
            if (record == nullptr) {
                zkPrintf("Error: font bundle %s has no page texture 0x%08X\n", bundlePath, hash);
                continue;
            }
            glTextureAdd(hash, record, bytes);
            zkFree(record);
        }
    }
    return true;
}

zkFont* FontManager::GetFontByHashID(u32 hash) const
{
    for (auto* e = m_fontList.m_Head; e != nullptr; e = e->next)
        if (e->entry->m_Metrics.FontName == hash)
            return e->entry;
    zkPrintf("Warning: FontManager: failed to find font 0x%08x\n", hash);
    return m_fontList.m_Head != nullptr ? m_fontList.m_Head->entry : nullptr;
}
