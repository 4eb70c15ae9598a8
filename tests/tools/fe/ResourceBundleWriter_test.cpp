// Front-end resource bundles from texture manifests: the default disc's bundles hold every texture the committed
// layouts name, each a record the graphics library takes; names in upper case and repeated names are refused.
#include "tools/fe/ResourceBundleWriter.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEPackageLoader.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/loader/zkBundleFile.h"
#include "tests/engine/global/src/fe/FEPackageFixtures.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tools/files/ToolFiles.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Bundles are built in memory by BuildResourceBundle, written to a temporary disc and read back
// through BundleFile, so the writer is checked against the engine's own reader. The layout test
// goes further: it compiles and decodes each layout, looks up its texture hashes in the matching
// bundle and hands the records to glTextureAdd. The smaller tests get their manifests from the
// fixture, which writes them as temporary files and removes them after the test. A bundle has to
// be on the disc before a BundleFile opens it.
const std::string kTextures = ZK_SOURCE_DIR "/data/src/fe/textures/";

class ResourceBundleWriterTest : public GraphicsFixture {
protected:
    // A manifest written into a temporary folder.
    std::string Manifest(const std::string& text)
    {
        // One name per test: CTest runs the suite's tests side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The count of files made so far keeps several manifests of one test apart: the first ends
        // in _0.txt, the next in _1.txt.
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("zkfe_res_" + test + "_" + std::to_string(mFiles.size()) + ".txt");
        // The unnamed stream closes at the end of this statement, so the text is on disc before
        // the path is returned.
        std::ofstream(path) << text;
        mFiles.push_back(path);
        return path.string();
    }
    void TearDown() override
    {
        // Removing a file that is already gone only returns false, so a missing manifest does not
        // fail the test here.
        for (const auto& f : mFiles)
            std::filesystem::remove(f);
        GraphicsFixture::TearDown();
    }
    std::vector<std::filesystem::path> mFiles;
};

} // namespace

// The in-match overlays' layouts draw from the match's permanent bundle, every other layout from the menus'.
TEST_F(ResourceBundleWriterTest, TheFrontEndBundlesHoldEveryTextureOfTheCommittedLayouts)
{
    // These are layout file names without their extension; a layout not listed here is looked up
    // in MainUI.
    const std::set<std::string> inMatch = {"hud", "ingame_text", "goal_overlay", "summary", "winner", "demo_overlay"};
    // Declared before the two BundleFile objects, so it is destroyed after them.
    FETempDisc disc;
    for (const char* manifest : {"MainUI", "InGameUI.Res"}) {
        std::vector<u8> bundle;
        std::string error;
        ASSERT_TRUE(BuildResourceBundle(kTextures + manifest + ".txt", &bundle, &error)) << error;
        disc.Write(std::string("art/fe/") + manifest, bundle);
    }
    BundleFile menus, match;
    ASSERT_TRUE(menus.Open("art/fe/MainUI"));
    ASSERT_TRUE(match.Open("art/fe/InGameUI.Res"));
    for (const auto& entry : std::filesystem::directory_iterator(ZK_SOURCE_DIR "/data/src/fe/layouts")) {
        std::string layout, error;
        ASSERT_TRUE(ReadInputFile(entry.path().string(), layout, error)) << error;
        const std::string stem = entry.path().stem().string();
        BundleFile& file = inMatch.count(stem) != 0 ? match : menus;
        const Decoded package = DecodeFile(CompileLayout(layout, stem));
        ASSERT_NE(nullptr, package.mPackage) << entry.path() << ": " << package.mWhy;
        for (FEResourceHandle* h : RingElements(package.mPackage->m_pResourceList)) {
            // The package's resource list can hold other kinds of resource, which are not looked
            // up in the bundle.
            if (h->type != FERT_TEXTURE)
                continue;
            BundleFileDirectoryEntry info;
            // An assertion, since info.nSize sizes the buffer below and means nothing when the
            // lookup fails.
            ASSERT_TRUE(file.GetFileInfo(h->m_hashID, &info, false))
                << entry.path().filename() << " names a texture (hash " << h->m_hashID << ") not in its bundle";
            // A vector's bytes need not start on a 32-byte boundary, so 32 spare bytes leave room
            // to move up to one. An address 16 past a boundary skips 16 bytes; one already on it
            // gives 32 % 32 = 0 and skips none. The skip is at most 31, so the record still fits.
            std::vector<u8> record(info.nSize + 32);
            u8* aligned = record.data() + (32 - reinterpret_cast<uintptr_t>(record.data()) % 32) % 32;
            file.ReadFile(h->m_hashID, aligned);
            EXPECT_TRUE(glTextureAdd(h->m_hashID, aligned, info.nSize)) << entry.path().filename();
        }
    }
}

TEST_F(ResourceBundleWriterTest, TheMatchBundlesAreBuilt)
{
    // Building without an error is all that is asked here, and a failure in the first manifest
    // still lets the second be tried.
    for (const char* manifest : {"InGameUI.Res.txt", "InGameUI.Dmn.txt"}) {
        std::vector<u8> bundle;
        std::string error;
        EXPECT_TRUE(BuildResourceBundle(kTextures + manifest, &bundle, &error)) << manifest << ": " << error;
    }
}

TEST_F(ResourceBundleWriterTest, EntriesAreStoredUnderTheLowerNameHash)
{
    std::vector<u8> bundle;
    std::string error;
    // The "# two" line is a comment and makes no entry, so the bundle holds two files; the slash
    // in "fe/one" is part of the hashed name.
    ASSERT_TRUE(BuildResourceBundle(Manifest("# two\nfe/one RGB565 8 8 colour 1 2 3 255\n"
                                             "two RGBA8 4 4 colour 9 9 9 9\n"),
                                    &bundle, &error))
        << error;
    FETempDisc disc;
    disc.Write("b.Dmn", bundle);
    BundleFile file;
    ASSERT_TRUE(file.Open("b.Dmn"));
    EXPECT_EQ(2u, file.GetNumFiles());
    BundleFileDirectoryEntry info;
    EXPECT_TRUE(file.GetFileInfo(zkStringLowerHash("fe/one"), &info, false));
    EXPECT_TRUE(file.GetFileInfo(zkStringLowerHash("two"), &info, false));
}

TEST_F(ResourceBundleWriterTest, UpperCaseAndRepeatedNamesAreRefused)
{
    const struct {
        const char* mpManifest;
        const char* mpWhy;
    } cases[] = {
        {"Fe_Panel RGB565 8 8 colour 1 2 3 255\n", "names are written in lower case"},
        {"a RGB565 8 8 colour 1 2 3 255\na RGB565 8 8 colour 1 2 3 255\n", "a second texture"},
        {"a RGB999 8 8 colour 1 2 3 255\n", ":1: unknown format"},
    };
    // The bundle and error are fresh for each case, so no message can carry over from the case
    // before.
    for (const auto& c : cases) {
        std::vector<u8> bundle;
        std::string error;
        EXPECT_FALSE(BuildResourceBundle(Manifest(c.mpManifest), &bundle, &error)) << c.mpManifest;
        EXPECT_NE(std::string::npos, error.find(c.mpWhy)) << error;
    }
}
