// The menu model container releases what it holds when it goes (AddressSanitizer reports what it would leak).
#include "global/src/fe/FEAnimModelManager.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/global/src/sanim/SAnim.h"
#include "tools/sanim/SAnimWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int s_destroyed = 0;

class CountedModel : public FEAnimModel {
public:
    // The models are deleted through the base class, so the count rises only if its destructor is
    // virtual.
    ~CountedModel() override { ++s_destroyed; }
};

} // namespace

TEST(FEAnimModelManager, FreesItsModelsAndClips)
{
    ClipDesc desc;
    desc.mName = "idle";
    desc.mNumKeys = 10;
    desc.mNodes.resize(1);
    ChunkWriter w;
    WriteClip(w, desc);
    void* block = zkMalloc(w.Size(), 32, false);
    std::memcpy(block, w.Data().data(), w.Size());
    zkChunkWalk walk(block, static_cast<u32>(w.Size()));
    zkChunk chunk;
    ASSERT_TRUE(walk.Next(&chunk));

    // The counter is static and would carry over when the test is repeated.
    s_destroyed = 0;
    FEAnimModelManager* manager = FEAnimModelManager::CreateInstance();
    manager->Initialize();
    // The slots used are not adjacent, so the release also has to cope with the empty ones between
    // them.
    manager->mLoadedModels[0] = new CountedModel();
    manager->mLoadedModels[21] = new FEGLModel();
    manager->mLoadedModels[5] = new CountedModel();
    manager->mAnimInventory.push_back({cSAnim::Initialize(chunk), "idle"});
    ASSERT_NE(nullptr, manager->mAnimInventory.back().mpAnim);
    manager->Update(0.1f);
    FEAnimModelManager::DestroyInstance();
    // Three models are held but only two count. The plain one is left to the leak check.
    EXPECT_EQ(2, s_destroyed);
    // The clip's block belongs to the test and is freed only after the manager has gone.
    zkFree(block);
}
