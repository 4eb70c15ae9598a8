// The world file listing: every record kind with its fields, and damaged files ending in an "Error: " line.
#include "tools/world/WldLister.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/world/WorldFileFormat.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/world/WldWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds world files in memory, lists them as text and looks for expected pieces in that text.
// Intact files come from a readable source that is parsed and written, so the listing is checked
// against the project's own writer. Damaged ones are made by hand, from chunks of the wrong size
// or by changing a byte of a written file, and show which damage counts as an error.
std::string List(const std::vector<u8>& bytes)
{
    return ListWorldFile(bytes.data(), bytes.size());
}

std::string ListText(const char* source)
{
    // A source that does not parse fails the test here, though whatever was read is still listed.
    WldFile file;
    std::string error;
    EXPECT_TRUE(ParseWldText(source, &file, &error)) << error;
    return List(WriteWorldFile(file));
}

} // namespace

TEST(ListWorldFile, ListsEveryRecordKindInFileOrder)
{
    // One line of each kind, with values that differ between fields so that exchanged fields are
    // noticed.
    const std::string listing = ListText("object pitch stadium/pitch flags 10 layer 2 radius 40 at 1 2 3\n"
                                         "light lamp 0.5 1 0.5 0.25 flags 8 atten 3 9 at 0 0 20\n"
                                         "helper fx_persistent_sparks_01 at 4 5 6\n"
                                         "helper2 zibbo/flare_glow_1 at -1 0 7\n"
                                         "physics post root sphere 0.5 0\n");
    char pitchHash[16];
    std::snprintf(pitchHash, sizeof pitchHash, "0x%08X", zkStringLowerHash("pitch"));
    const std::vector<std::string> expected = {
        std::string("object  \"pitch\" hash ") + pitchHash,
        " flags 0x10 layer 2 radius 40 at 1 2 3\n",
        "light   \"lamp\"",
        "intensity 0.5 colour 1 0.5 0.25 atten 3 9 flags 0x8 at 0 0 20\n",
        "helper  \"fx_persistent_sparks_01\"",
        " at 4 5 6\n",
        "helper2 \"zibbo/flare_glow_1\"",
        " at -1 0 7\n",
        "physics 1 elements\n",
    };
    // The search resumes after the last piece found, so the pieces must appear in this order and
    // no text is matched twice.
    size_t at = 0;
    for (const std::string& part : expected) {
        const size_t found = listing.find(part, at);
        ASSERT_NE(std::string::npos, found) << "missing, or out of order: " << part << "\nin:\n" << listing;
        at = found + part.size();
    }
    EXPECT_EQ(std::string::npos, listing.find("Error: "));
}

TEST(ListWorldFile, DamagedFilesEndWithAnError)
{
    ChunkWriter shortObject;
    shortObject.Begin(kWldFileChunk);
    // Four bytes short of the 224 that an object record needs.
    shortObject.Chunk(kWldObjectChunk, std::vector<u8>(kWldObjectRecordSize - 4, 0));
    shortObject.End();

    WldFile one;
    one.mObjects.resize(2);
    one.mObjects[0].mName = "first";
    std::vector<u8> cut = WriteWorldFile(one);
    // The second object's size now runs past the world chunk.
    const size_t second = 8 + 8 + kWldObjectRecordSize;
    cut[second + 4] = 0x7F;

    ChunkWriter unknown;
    unknown.Begin(kWldFileChunk);
    unknown.Chunk(0x12345u, std::vector<u8>(4, 0));
    unknown.End();

    // The cut file must still list its first object before the error, and a child of unknown kind
    // is described without being an error.
    const struct {
        const char* mName;
        std::vector<u8> mBytes;
        const char* mWanted;
        bool mError;
    } cases[] = {
        {"empty", {}, "Error: no world chunk", true},
        {"not a container", std::vector<u8>{0, 1, 0x90, 0, 0, 0, 0, 0}, "Error: no world chunk", true},
        {"short object record", shortObject.Data(), "Error: object record of 220 bytes, it needs 224", true},
        {"second object runs past the world chunk", cut, "\"first\"", true},
        {"unknown child", unknown.Data(), "chunk 0x00012345, 4 bytes (not a world record)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        const std::string listing = List(c.mBytes);
        EXPECT_NE(std::string::npos, listing.find(c.mWanted)) << listing;
        EXPECT_EQ(c.mError, listing.find("Error: ") != std::string::npos) << listing;
    }
}
