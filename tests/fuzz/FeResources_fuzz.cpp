// Fuzz target for the front-end resource manager: any bytes as a permanent and an on-demand resource bundle (a
// big-endian length of the permanent bundle, its bytes, then the on-demand bundle's), loaded and served against
// a queued scene whose textures are the bundles' first entries, a name in neither and a font, for as many
// frames as it takes. Nothing may crash, leak or wait for ever.
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/loader/zkBundleFile.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "tests/fuzz/zkFuzzDisc.h"

#include <vector>

namespace {

constexpr u32 kMaxEntries = 12;

void StartGraphics()
{
    static const bool started = [] {
        zkFuzzDisc();
        if (!glxInitMemory())
            std::abort();
        gl_StateStartup();
        gl_MatrixStartup();
        glSetDefaultState(false);
        gl_ViewStartup();
        gl_ConstantStartup();
        GLInventory::Create();
        return true;
    }();
    (void)started;
}

// The hashes of a bundle's first entries.
void AddHashes(const char* path, std::vector<u32>* hashes)
{
    BundleFile bundle;
    if (!bundle.Open(path))
        return;
    for (u32 i = 0; i < bundle.GetNumFiles() && i < kMaxEntries; ++i) {
        BundleFileDirectoryEntry entry;
        if (bundle.GetFileInfoByIndex(i, &entry))
            hashes->push_back(entry.nHash);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4 || size > 0xFFFFFFFFu)
        return 0;
    StartGraphics();
    const u32 permanentSize = ReadBE32(data);
    const size_t rest = size - 4;
    const size_t first = permanentSize < rest ? permanentSize : rest;
    zkFuzzWriteFile("p.Dmn", data + 4, first);
    zkFuzzWriteFile("d.Dmn", data + 4 + first, rest - first);

    std::vector<u32> hashes = {0x5EEDu};
    AddHashes("p.Dmn", &hashes);
    AddHashes("d.Dmn", &hashes);

    FEResourceManager* manager = FEResourceManager::CreateInstance();
    manager->LoadPermanentResourceBundle("p.Dmn");
    manager->OpenOnDemandResourceBundle("d.Dmn");
    FEScene scene;
    scene.m_feSceneResourceHandle.m_pFESceneContext = &scene;
    std::vector<FETextureResource> textures(hashes.size());
    FEFontResource font;
    font.type = FERT_FONT;
    manager->QueueResourceLoad(&scene.m_feSceneResourceHandle);
    for (size_t i = 0; i < hashes.size(); ++i) {
        textures[i].m_hashID = hashes[i];
        manager->QueueResourceLoad(&textures[i]);
    }
    manager->QueueResourceLoad(&font);
    for (int frame = 0; frame < 4 * static_cast<int>(hashes.size()) + 8 && !scene.m_bValid; ++frame) {
        manager->Run(1.0f / 60.0f);
        zkServiceFileSystem();
    }
    if (!scene.m_bValid)
        std::abort(); // a handle held the scene back
    manager->UnloadResource(&font);
    for (size_t i = textures.size(); i-- > 0;)
        manager->UnloadResource(&textures[i]);
    manager->UnloadResource(&scene.m_feSceneResourceHandle);
    manager->UnloadPermanentResourceBundle();
    FEResourceManager::DestroyInstance();
    return 0;
}
