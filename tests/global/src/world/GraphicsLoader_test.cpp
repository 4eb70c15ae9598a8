/*
 * Loads the game's shared graphics from a disc directory and checks what is left in the inventory,
 * the effect tables and the particle pool. A hook that the loader calls when the shadows start up
 * records what exists at that moment, which makes the order of loading visible from outside. A
 * second test damages one file at a time in a temporary copy of the art and expects the rest to
 * load. What a load leaves is global, so each one has to be unloaded before the next.
 */
#include "global/src/world/WorldLoaders.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/effects/ParticleSystem.h"
#include "engine/global/src/gl/glTexture.h"
#include "global/src/glapp/glApp.h"
#include "global/src/render/CharacterShadows.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Written by the hook in the middle of a load and read once StartLoad has returned.
bool s_modelsBeforeShadows = false;
bool s_effectsAfterShadows = false;
int s_shadowCalls = 0;

void RecordShadowStartup()
{
    ++s_shadowCalls;
    // True if the shared models and the effects' textures are already there when the shadows
    // start.
    s_modelsBeforeShadows = glInventory->GetModel(zkStringHash("effects/debris")) != nullptr &&
                            glTextureLoad(glGetTexture("effects/spark"));
    // True if neither the templates nor the particle pool exist yet. The pool's part means
    // something only because the test shuts the pool down before loading.
    s_effectsAfterShadows = fxGetTemplate(zkStringHash("spark")) == nullptr && fxParticlesFree() == 0;
}

class GraphicsLoaderTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
    }
    void TearDown() override
    {
        // The hook is global and would otherwise be called by loads in later tests.
        SetShadowStartup(nullptr);
        // Running effects go first, then the groups, the templates and last the particles.
        EmissionManager::Shutdown();
        fxUnloadGroups();
        fxUnloadTemplates();
        fxParticleShutdown();
        DVDSetRoot("data");
        GraphicsFixture::TearDown();
    }
};

TEST_F(GraphicsLoaderTest, LoadsTheDefaultDiscsEffectsInOrder)
{
    fxParticleShutdown();
    SetShadowStartup(RecordShadowStartup);
    s_shadowCalls = 0;
    zkCapturePrints prints;
    EXPECT_TRUE(TheGraphicsLoader.StartLoad(nullptr));
    const std::string out = prints.Take();
    // A load can succeed and still report problems, as the damaged discs below show, so the
    // printed output is searched as well.
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
    EXPECT_EQ(std::string::npos, out.find("Warning: ")) << out;

    EXPECT_EQ(1, s_shadowCalls);
    EXPECT_TRUE(s_modelsBeforeShadows);
    EXPECT_TRUE(s_effectsAfterShadows);
    EXPECT_NE(nullptr, glInventory->GetModel(zkStringHash("debug/sphere")));
    EXPECT_TRUE(glTextureLoad(glGetTexture("effects/dust")));
    // Every group the game starts by name: the sideline blasts, the fence, the villain, the chained biter and the
    // camera flashes in the stands.
    for (const char* group : {"spark_burst", "dust_fountain", "explosion_smoke", "explosion_fragment_smoke",
                              "electric_fence", "electric_fence_character", "vorgath_fire", "vorgath_land",
                              "snapjaw_land", "snapjaw_trail", "camera_flashes"})
        ASSERT_NE(nullptr, fxGetGroup(group)) << group;
    const EffectsTemplate* debris = fxGetTemplate(zkStringHash("debris"));
    ASSERT_NE(nullptr, debris);
    EXPECT_EQ(zkStringHash("effects/debris"), debris->m_uModelID);
    // The whole pool is free, so loading has started no effect that holds particles.
    EXPECT_EQ(static_cast<u32>(GraphicsLoader::kNumParticles), fxParticlesFree());
    // The load must also have started the emission manager, with the particle view as the place
    // where new effects are drawn.
    EXPECT_EQ(GLV_Particles, EmissionManager::Create(fxGetGroup("dust_fountain"), 0)->m_GlView);
}

// A missing or empty shared model or effect file is reported by name; the rest still loads.
TEST_F(GraphicsLoaderTest, MissingOrEmptyFilesAreReportedByName)
{
    const std::filesystem::path source = ZK_SOURCE_DIR "/data/art";
    const char* const files[] = {"art/debug/debug.glg", "art/effects/meshes.glg", "art/effects/templates.fx",
                                 "art/effects/scripts.fx"};
    for (const char* file : files) {
        // An empty file still opens, so it fails at a different point from a missing one; both
        // must end in one report.
        for (bool empty : {false, true}) {
            SCOPED_TRACE(std::string(file) + (empty ? " empty" : " missing"));
            std::string root = (std::filesystem::temp_directory_path() / "gldiscXXXXXX").string();
            // mkdtemp replaces the X's within the string itself, so root then holds the name of
            // the new directory.
            ASSERT_NE(nullptr, mkdtemp(root.data()));
            std::filesystem::create_directories(std::filesystem::path(root) / "art");
            for (const char* dir : {"debug", "effects"})
                std::filesystem::copy(source / dir, std::filesystem::path(root) / "art" / dir,
                                      std::filesystem::copy_options::recursive);
            const std::filesystem::path damaged = std::filesystem::path(root) / file;
            if (empty)
                std::filesystem::resize_file(damaged, 0);
            else
                std::filesystem::remove(damaged);
            DVDSetRoot(root.c_str());
            zkInitFileSystem();

            zkCapturePrints prints;
            EXPECT_TRUE(TheGraphicsLoader.StartLoad(nullptr));
            const std::string out = prints.Take();
            // Exactly one error: the damaged file must not set off further reports from what
            // depends on it.
            EXPECT_EQ(1, zkCapturePrints::Count(out, "Error: ")) << out;
            // The spaces on both sides make sure that the full name is printed, not a longer path
            // that contains it.
            EXPECT_NE(std::string::npos, out.find(std::string(" ") + file + " ")) << out;
            EXPECT_TRUE(glTextureLoad(glGetTexture("effects/dust"))) << "the rest still loads";

            // Without this, templates and groups from one pass would still be there in the next
            // and could hide that a file was not read.
            EmissionManager::Shutdown();
            fxUnloadGroups();
            fxUnloadTemplates();
            fxParticleShutdown();
            std::filesystem::remove_all(root);
            GraphicsFixture::SetUp(); // a fresh inventory for the next disc
        }
    }
}

TEST_F(GraphicsLoaderTest, TheGamesStartUpHasTheShadowsReadTheirCountAtTheLoad)
{
    glAppStartup();
    glplatSetPacketHooks(nullptr, nullptr);
    // Starting from 0, the 6 expected below can only come from the constant, read during the load.
    MaxProjectedShadows = 0;
    glConstantSet("target/pshadow_num", zkVector4{{{6.0f, 0.0f, 0.0f, 0.0f}}});
    EXPECT_TRUE(TheGraphicsLoader.StartLoad(nullptr));
    EXPECT_EQ(6, MaxProjectedShadows);
    // The count is a global, so it is set to 10 for the tests that follow.
    MaxProjectedShadows = 10;
}

} // namespace
