// The character physics element file reader, on files written by the element writer: every field, the chunk
// order, short record chunks, overlong names, and a missing file.
#include "engine/global/src/physics/CharacterPhysicsData.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkString.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tools/physics/CphWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs the in-memory reader on a copy of the bytes. The block is freed before the caller looks at
// data, so the checks rely on the reader having copied out what it keeps.
bool Load(std::vector<u8> bytes, CharacterPhysicsData* data)
{
    // The extra byte keeps the requested size above zero even for an empty vector.
    auto* block = static_cast<u8*>(zkMalloc(bytes.size() + 1, 32, false));
    std::memcpy(block, bytes.data(), bytes.size());
    // The name given here is the one that the expected error texts begin with.
    const bool ok = LoadCharacterPhysicsElements(block, static_cast<u32>(bytes.size()), "test.cph", data);
    zkFree(block);
    return ok;
}

std::vector<CphElement> TwoElements()
{
    CphElement head;
    head.mName = "PhySphere_head";
    head.mParentName = "Bip01 Head";
    head.mPrimitiveType = 1;
    head.mRadius = 0.15f;
    // Index 13 is 3 x 4 + 1, the second value of the fourth row, which the reader test finds again
    // as m42.
    head.mMatrix[13] = 0.1f;
    CphElement arm;
    arm.mName = "PHYSBONE_R_ARM";
    arm.mParentName = "bip01 r forearm";
    arm.mPrimitiveType = 2;
    arm.mWidth = 1.5f;
    arm.mLength = 2.5f;
    arm.mHeight = 0.3f;
    arm.mRadius = 0.08f;
    return {head, arm};
}

TEST(LoadCharacterPhysicsElements, ReadsEveryFieldOfEveryRecord)
{
    ChunkWriter w;
    WriteCharacterPhysicsFile(w, TwoElements());
    CharacterPhysicsData data;
    ASSERT_TRUE(Load(w.Data(), &data));
    ASSERT_EQ(2u, data.physicsElementCount);
    const CharacterPhysicsElement& head = data.pPhysicsElements[0];
    EXPECT_STREQ("PhySphere_head", head.szName);
    EXPECT_EQ(zkStringHash("PhySphere_head"), head.uHashID);
    EXPECT_STREQ("Bip01 Head", head.szParentName);
    // The parent's hash is taken over the lower-case name, so "Bip01 Head" and "bip01 head" match;
    // the element's own hash above uses the name as spelled.
    EXPECT_EQ(zkStringLowerHash("bip01 head"), head.uParentHashID);
    EXPECT_EQ(1u, head.uPrimitiveType);
    // Exact comparison is right here, since the floats are stored and read back without
    // arithmetic.
    EXPECT_EQ(0.15f, head.fRadius);
    EXPECT_EQ(0.1f, head.matLocalToParent.m42);
    EXPECT_EQ(1.0f, head.matLocalToParent.m11);
    const CharacterPhysicsElement& arm = data.pPhysicsElements[1];
    EXPECT_EQ(2u, arm.uPrimitiveType);
    EXPECT_EQ(1.5f, arm.fWidth);
    EXPECT_EQ(2.5f, arm.fLength);
    EXPECT_EQ(0.3f, arm.fHeight);
    EXPECT_EQ(0.08f, arm.fRadius);
}

TEST(LoadCharacterPhysicsElements, RecordsNeedTheirCountFirstAndWhole)
{
    const std::vector<CphElement> elements = TwoElements();
    ChunkWriter full;
    WriteCharacterPhysicsFile(full, elements);
    // The record chunk's data as the writer makes it.
    const std::vector<u8>& bytes = full.Data();
    // Works because the writer puts the record data last in the file: two records of 160 bytes are
    // the final 320 bytes.
    const std::vector<u8> records(bytes.end() - 2 * kPhysicsElementRecordSize, bytes.end());
    // Builds a file whose chunk order, stated count and record bytes are chosen independently, so
    // that they can contradict one another.
    const auto file = [&](bool countFirst, u32 count, size_t recordBytes) {
        ChunkWriter w;
        w.Begin(kCphContainerType);
        const std::vector<u8> part(records.begin(), records.begin() + static_cast<long>(recordBytes));
        if (!countFirst)
            w.Chunk(kPhysicsElementRecordChunk, part);
        w.Begin(kPhysicsElementCountChunk);
        w.U32(count);
        w.End();
        if (countFirst)
            w.Chunk(kPhysicsElementRecordChunk, part);
        w.End();
        return w.Data();
    };
    // The reader needs the count before the records, and count x 160 bytes must fit in the record
    // chunk. Two elements need 320 bytes, so 316 is refused. For 0x7FFFFFFF elements the product
    // passes 32 bits, and a wrapped size could look small enough. A count of 1 with two records
    // present is accepted and reads just one.
    const struct {
        const char* what;
        std::vector<u8> bytes;
        bool ok;
        u32 count;
        const char* report;
    } cases[] = {
        {"records before the count give none", file(false, 2, records.size()), true, 0, nullptr},
        {"a record chunk a word short is rejected", file(true, 2, records.size() - 4), false, 0,
         "Error: test.cph: 2 elements need 320 bytes, the record chunk holds 316"},
        {"a count beyond the records is rejected", file(true, 0x7FFFFFFF, records.size()), false, 0,
         "Error: test.cph: 2147483647 elements need"},
        {"fewer than the chunk holds: the count's", file(true, 1, records.size()), true, 1, nullptr},
        {"a damaged chunk header", std::vector<u8>(bytes.begin(), bytes.end() - 1), false, 0, "Error: "},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a count of 0 after a rejected file is not left over from the
        // case before.
        CharacterPhysicsData data;
        // Must exist before Load runs, or the error text would not be captured.
        zkCapturePrints prints;
        EXPECT_EQ(c.ok, Load(c.bytes, &data)) << c.what;
        const std::string out = prints.Take();
        EXPECT_EQ(c.count, data.physicsElementCount) << c.what;
        if (c.report != nullptr) {
            EXPECT_NE(std::string::npos, out.find(c.report)) << c.what << ": " << out;
        }
    }
}

// The file's name fields may fill all 32 bytes without a terminator. The reader then keeps 31
// characters and ends the string itself.
TEST(LoadCharacterPhysicsElements, NamesAreCutInsideTheirThirtyTwoBytes)
{
    ChunkWriter w;
    WriteCharacterPhysicsFile(w, TwoElements());
    std::vector<u8> bytes = w.Data();
    // Fill the first record's name and parent name to their last byte.
    const size_t record = bytes.size() - 2 * kPhysicsElementRecordSize;
    std::memset(&bytes[record + 64], 'n', 32);
    std::memset(&bytes[record + 100], 'p', 32);
    CharacterPhysicsData data;
    ASSERT_TRUE(Load(bytes, &data));
    EXPECT_EQ(31u, std::strlen(data.pPhysicsElements[0].szName));
    EXPECT_EQ(31u, std::strlen(data.pPhysicsElements[0].szParentName));
}

// This overload takes a path instead of a block. On failure the data keeps its empty state, with
// no elements and a null pointer.
TEST(LoadCharacterPhysicsElements, AMissingFileReadsNothing)
{
    CharacterPhysicsData data;
    EXPECT_FALSE(LoadCharacterPhysicsElements("no/such/file.cph", &data));
    EXPECT_EQ(0u, data.physicsElementCount);
    EXPECT_EQ(nullptr, data.pPhysicsElements);
}

} // namespace
