// Readable sources: texture manifests and model sources into files the listers and loaders read, the OBJ
// subset, and bad lines named with their line numbers.
#include "tools/gl/GlSource.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkString.h"
#include "tools/gl/GlLister.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class GlSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "glsrcXXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs a writable string; afterwards
        // `pattern` holds the name of the directory really made.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        mDir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }
    std::string Write(const char* name, const std::string& text)
    {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the path is returned. Writing a name again replaces the old text, which the loops over
        // bad sources rely on.
        std::ofstream(mDir / name) << text;
        return (mDir / name).string();
    }
    std::filesystem::path mDir;
};

} // namespace

TEST_F(GlSourceTest, ManifestBuildsEveryKindOfSource)
{
    std::string ppm = "P3 8 4 255\n";
    // 8 x 4 pixels make 32 triples, all the same colour, so it doesn't matter which pixel a
    // checked texel came from.
    for (int i = 0; i < 32; ++i)
        ppm += "10 20 30 ";
    Write("pic.ppm", ppm);
    const std::string path = Write("t.glt.txt", "# comment\n"
                                                "white RGB565 8 8 colour 255 255 255 255\n"
                                                "blob IA8 16 16 levels 2 blob 255 255 255\n"
                                                "grid CI8 16 8 bits 4 4 4 0 checker 4 0 0 0 255 255 255\n"
                                                "pic RGBA8 8 4 image pic.ppm\n");
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(BuildTextureBundleFromManifest(path, &bytes, &error)) << error;
    const std::string listing = ListTextureBundle(bytes.data(), bytes.size());
    EXPECT_EQ(std::string::npos, listing.find("Error")) << listing;
    EXPECT_NE(std::string::npos, listing.find("textures 4"));
    EXPECT_NE(std::string::npos, listing.find("IA8 16x16 levels 2"));
    EXPECT_NE(std::string::npos, listing.find("CI8 16x8 levels 1 palette 2"));
    // The image's pixel reached the texels: RGBA8 tile, alpha and red first.
    const u32 offset = ReadBE32(&bytes[32 + 3 * 16 + 4]);
    // The offsets assume a 32-byte header and 16-byte entries: the fourth entry's offset field is
    // at 32 + 3 * 16 + 4 = 84, and it counts from the end of the four entries, 32 + 4 * 16 = 96.
    // Another 32 bytes precede the texels. Adding a texture to the manifest moves both sums.
    const u8* texels = &bytes[32 + 4 * 16 + offset + 32];
    EXPECT_EQ(255, texels[0]);
    EXPECT_EQ(10, texels[1]);
    // An RGBA8 tile keeps 32 bytes of alpha and red pairs, then 32 of green and blue, so the first
    // texel's green is at byte 32. The picture has no alpha of its own, hence the 255 at byte 0.
    EXPECT_EQ(20, texels[32]);
}

TEST_F(GlSourceTest, BadManifestLinesAreNamed)
{
    const struct {
        const char* line;
        const char* why;
    } cases[] = {{"a RGB999 8 8 colour 1 2 3 4", "unknown format"},
                 {"a RGB565 6 8 colour 1 2 3 4", "whole tiles"},
                 {"a RGB565 8 8 colour 1 2 3", "colour needs"},
                 {"a RGB565 8 8 image missing.pgm", "cannot read"},
                 {"a RGB565 8 8 paint", "unknown source"},
                 {"a RGB565 8 8", "expected"}};
    for (const auto& c : cases) {
        std::vector<u8> bytes;
        std::string error;
        const std::string path = Write("bad.glt.txt", std::string("\n") + c.line + "\n");
        EXPECT_FALSE(BuildTextureBundleFromManifest(path, &bytes, &error)) << c.line;
        EXPECT_NE(std::string::npos, error.find("bad.glt.txt:2: ")) << error;
        EXPECT_NE(std::string::npos, error.find(c.why)) << error;
    }
}

TEST_F(GlSourceTest, ModelSourcesTakeGeneratorsObjAndState)
{
    Write("tri.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/2/1 4/1/1\n");
    const std::string path = Write("m.glg.txt", "model a\npacket\nobj tri.obj\ntexture diffuse global/white\n"
                                                "raster alphablend 1\nprogram 3d lit\nmodel b\npacket\nbox 1 1 1\n");
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(BuildModelFileFromSource(path, &bytes, &error)) << error;
    const std::string listing = ListModelFile(bytes.data(), bytes.size());
    EXPECT_EQ(std::string::npos, listing.find("Error")) << listing;
    char line[64];
    // The listing gives a model by the hash of its name, so the expected line has to be computed
    // from "a".
    std::snprintf(line, sizeof line, "model 0x%08X packets 1", zkStringHash("a"));
    EXPECT_NE(std::string::npos, listing.find(line)) << listing;

    GlgMesh mesh;
    // Negative indices count back from the latest vertex: with four read, -4 -2 -1 are vertices 0,
    // 2 and 3. The seven face corners still give only four positions.
    ASSERT_TRUE(ParseObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\nf -4 -2 -1\n", &mesh, &error));
    EXPECT_EQ((std::vector<u16>{0, 1, 2, 0, 2, 3, 0, 2, 3}), mesh.m_indices) << "a quad fans; shared corners once";
    EXPECT_EQ(4u, mesh.m_positions.size());
    EXPECT_FALSE(ParseObj("v 0 0 0\nf 1 2 3\n", &mesh, &error));
    EXPECT_NE(std::string::npos, error.find("out of range"));
    const GlgMesh sphere = MakeSphereMesh(1.0f, 99, 99);
    // 99 by 99 divisions need a grid of 100 x 100 vertices, as each direction has one more line
    // than it has steps; that still fits 16-bit indices.
    EXPECT_EQ(10000u, sphere.m_positions.size());

    const char* bad[] = {"packet\n", "model a\nsphere 1 8 8\n", "model a\npacket\nraster alphablend 9\n",
                         "model a\npacket\ntexture nowhere x\n", "model a\npacket\n", "model a\npacket\ncone 1\n",
                         // A skin needs one bone and the file's only model, of one packet with geometry.
                         "model a\npacket\nskin bip01\n", "model a\npacket\nbox 1 1 1\nskin\n",
                         "model a\npacket\nbox 1 1 1\npacket\nbox 1 1 1\nskin bip01\n",
                         "model a\npacket\nbox 1 1 1\nmodel b\npacket\nbox 1 1 1\nskin bip01\n"};
    for (const char* text : bad) {
        EXPECT_FALSE(BuildModelFileFromSource(Write("bad.glg.txt", text), &bytes, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}
