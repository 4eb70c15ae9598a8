// Render memory: alignment and exact fits, marks and levels (with the shader constants and the inventory that
// follow them), statistics, frame flips, sizes from the configuration, and matrix handles.
#include "engine/qorra/src/glPlat/glxMemory.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glxTexture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Marks and releases move the levels of the constants and the inventory along with the heap's, so
// SetUp starts all three anew for each test.
class glxMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        // The sizes are read from the configuration during this call, so the keys are cleared
        // first to get the defaults.
        ASSERT_TRUE(glxInitMemory());
        gl_ConstantStartup();
        GLInventory::Create();
    }
    // Sizes set by a test would otherwise still be there when later tests in the process start
    // their memory.
    void TearDown() override { Config::Global().Clear(); }

    // Distance in bytes between two addresses, used to check where a block lies relative to an
    // earlier one.
    static uintptr_t Offset(const void* p, const void* base)
    {
        return reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(base);
    }
};

} // namespace

TEST_F(glxMemory, RequestsAreAlignedAndMayEndExactlyAtTheCapacity)
{
    u8* first = static_cast<u8*>(glplatResourceAlloc(5, GLM_Header));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first) % 32);
    // The count is 5 and not 32: padding is charged when the next request needs it, not when a
    // block ends.
    EXPECT_EQ(5u, glxGetResourceUsed());
    // Zero bytes: the next aligned address, consuming only the bytes skipped to reach it.
    u8* empty = static_cast<u8*>(glplatResourceAlloc(0, GLM_Header));
    EXPECT_EQ(32u, Offset(empty, first));
    EXPECT_EQ(32u, glxGetResourceUsed());
    // The used count is now a multiple of 32, so the next request skips nothing and the remainder
    // fits to the last byte.
    const u32 rest = glxGetResourceCapacity() - glxGetResourceUsed();
    EXPECT_NE(nullptr, glplatResourceAlloc(rest, GLM_VertexData));
    EXPECT_EQ(glxGetResourceCapacity(), glxGetResourceUsed());

    // The size is asked for as vertex data, the request is made as texture data and the result is
    // compared with the target capacity, so the test fails unless the three kinds share one pool.
    u8* frame = static_cast<u8*>(glplatFrameAlloc(glxGetFrameCapacity(GLM_VertexData), GLM_TextureData));
    EXPECT_NE(nullptr, frame);
    EXPECT_EQ(glxGetFrameCapacity(GLM_Target), glxGetFrameUsed(GLM_VertexData));
    EXPECT_EQ(0u, glxGetFrameUsed(GLM_IndexData)); // header, matrix and index share the other pool
}

TEST_F(glxMemory, ExhaustionStopsTheProgram)
{
    // A death test runs its statement in a child process, so this process's heap is still unspent
    // for the second check. One byte over the capacity is enough to stop, and the message names
    // the kind of memory asked for.
    EXPECT_DEATH(glplatResourceAlloc(glxGetResourceCapacity() + 1, GLM_TextureData),
                 "out of resource memory \\(tex\\)");
    EXPECT_DEATH(glplatFrameAlloc(glxGetFrameCapacity(GLM_Matrix) + 1, GLM_Matrix), "out of frame memory \\(matrix\\)");
}

TEST_F(glxMemory, MarksRestoreTheHeapAndCountRequestsWithoutPadding)
{
    glplatResourceAlloc(3, GLM_Header);
    const u64 mark = glplatResourceMark();
    // A mark packs the heap's used count into the high 32 bits and the level it was taken at into
    // the low 32, here 3 bytes at level 0. Taking it then enters level 1.
    EXPECT_EQ((u64{3} << 32) | 0u, mark);
    EXPECT_EQ(1, glxGetResourceLevel());
    glplatResourceMark();
    glplatResourceAlloc(100, GLM_VertexData); // 29 bytes skipped for alignment first
    // The heap stood at 3, moved up to 32 for alignment and then took 100, giving 132.
    EXPECT_EQ(32u + 100u, glxGetResourceUsed());
    // Two marks have been taken, so the request counts for level 2. The statistics hold what was
    // asked for, 100, without the 29 bytes skipped.
    EXPECT_EQ(100u, glxGetMemoryInfo(2).m_uBytes[GLM_VertexData]);
    EXPECT_EQ(3u, glxGetMemoryInfo(0).m_uBytes[GLM_Header]);
    // Level 0 holds 3 bytes, level 1 none and level 2 100.
    EXPECT_EQ(103u, glxGetResourceTotal());
    EXPECT_TRUE(glplatResourceMarkIsOpen(mark));
    // Releasing the outer mark closes both open levels at once; the inner mark needs no release of
    // its own.
    glplatResourceRelease(mark);
    EXPECT_FALSE(glplatResourceMarkIsOpen(mark)) << "released with its level";
    EXPECT_EQ(3u, glxGetResourceUsed());
    EXPECT_EQ(0, glxGetResourceLevel());
    EXPECT_EQ(3u, glxGetResourceTotal());
    // A new mark clears the statistics of the level it enters.
    glplatResourceMark();
    // The second mark enters level 2 again, where the 100 bytes were counted before.
    glplatResourceMark();
    EXPECT_EQ(0u, glxGetMemoryInfo(2).m_uBytes[GLM_VertexData]);
}

TEST_F(glxMemory, LevelsBeyondTheLastAndReleasesUpwardAreRefused)
{
    // The first mark is taken at level 0, so the last one asks for a level past the end. The level
    // then stays at GLX_RESOURCE_LEVELS - 1, and the textures, constants and inventory stop there
    // too.
    u64 marks[GLX_RESOURCE_LEVELS];
    for (s32 i = 0; i < GLX_RESOURCE_LEVELS; ++i)
        marks[i] = glplatResourceMark();
    EXPECT_EQ(GLX_RESOURCE_LEVELS - 1, glxGetResourceLevel());
    EXPECT_EQ(GLX_RESOURCE_LEVELS - 1, glx_GetTexMarkerLevel());
    EXPECT_EQ(GLX_RESOURCE_LEVELS - 1, gl_ConstantGetLevel());
    EXPECT_EQ(GLX_RESOURCE_LEVELS - 1, glInventory->GetLevel());
    // marks[i] was taken at level i, so this returns to level 3.
    glplatResourceRelease(marks[3]);
    EXPECT_EQ(3, glxGetResourceLevel());
    glplatResourceRelease(marks[9]); // above the current level: ignored
    EXPECT_EQ(3, glxGetResourceLevel());
    EXPECT_EQ(3, gl_ConstantGetLevel());
    EXPECT_EQ(3, glInventory->GetLevel());
    EXPECT_EQ(3, glx_GetTexMarkerLevel());
}

TEST_F(glxMemory, ConstantsAndAssetsFollowTheLevels)
{
    // The inventory keeps the pointers it is given, so bare records on the stack are enough to
    // tell the entries apart.
    glModel levelZero, levelOne, levelThree;
    glConstantSet("kept", zkVector4{{{1, 0, 0, 0}}});
    glInventory->AddModel(1, &levelZero);
    glplatResourceMark();
    // Taken at level 1, this mark enters level 2. The two later marks lead to level 4, where the
    // third model and the second constant are entered.
    const u64 markOne = glplatResourceMark();
    glInventory->AddModel(2, &levelOne);
    glConstantSet("kept", zkVector4{{{2, 0, 0, 0}}});
    glplatResourceMark();
    glplatResourceMark();
    glInventory->AddModel(3, &levelThree);
    glConstantSet("lost", zkVector4{{{3, 0, 0, 0}}});
    ASSERT_EQ(4, glxGetResourceLevel());

    glplatResourceRelease(markOne);
    EXPECT_EQ(1, glxGetResourceLevel());
    // A constant goes with the level it was first set at. This one dates from level 0, so it
    // survives the release and keeps the value written to it at level 2.
    EXPECT_EQ(2.0f, glConstantGet("kept").x);
    // Reading a constant that is gone gives zeros instead of failing.
    EXPECT_EQ(0.0f, glConstantGet("lost").x);
    EXPECT_EQ(&levelZero, glInventory->GetModel(1));
    EXPECT_EQ(nullptr, glInventory->GetModel(2)); // entered at level 2, above the mark's level 1
    EXPECT_EQ(nullptr, glInventory->GetModel(3));

    // A fresh render memory leaves no asset pointing into the old heap.
    ASSERT_TRUE(glxInitMemory());
    EXPECT_EQ(0, glInventory->GetLevel());
    EXPECT_EQ(nullptr, glInventory->GetModel(1));
}

TEST_F(glxMemory, FramesAlternateBetweenTwoParities)
{
    // The pattern written here shows whether the next frame's allocations touch this frame's
    // block.
    u32* first = static_cast<u32*>(glplatFrameAlloc(64, GLM_VertexData));
    *first = 0xCAFEF00Du;
    glplatFrameAllocNextFrame();
    EXPECT_EQ(1, glxGetFrameParity());
    EXPECT_EQ(0u, glxGetFrameUsed(GLM_VertexData));
    u32* second = static_cast<u32*>(glplatFrameAlloc(64, GLM_VertexData));
    EXPECT_NE(first, second);
    EXPECT_EQ(0xCAFEF00Du, *first); // the previous frame's data is intact
    glplatFrameAllocNextFrame();
    EXPECT_EQ(0, glxGetFrameParity());
    EXPECT_EQ(0u, glxGetFrameUsed(GLM_VertexData));
    // The second flip comes back to the first buffer and hands it out from its start, so frame
    // data may be used until the end of the following frame and no longer.
    EXPECT_EQ(first, glplatFrameAlloc(64, GLM_VertexData));
}

TEST_F(glxMemory, SizesComeFromTheConfigurationInMegabytes)
{
    Config& config = Config::Global();
    // The defaults are 14 MB of resource memory, 768 KB of vertex and 512 KB of header frame
    // memory.
    EXPECT_EQ(0xE00000u, glxGetResourceCapacity());
    EXPECT_EQ(0xC0000u, glxGetFrameCapacity(GLM_VertexData));
    EXPECT_EQ(0x80000u, glxGetFrameCapacity(GLM_Header));
    EXPECT_FALSE(config.Exists("resource total memory")); // defaults add no keys
    EXPECT_FALSE(config.Exists("frame vertex memory"));

    // A float, an integer and a string are all accepted as a number of megabytes; 1.5 × 1,048,576
    // = 1,572,864.
    config.Set("frame vertex memory", 1.5f);
    config.Set("frame header memory", 1);
    config.Set("resource total memory", "2");
    ASSERT_TRUE(glxInitMemory());
    EXPECT_EQ(1572864u, glxGetFrameCapacity(GLM_VertexData));
    // The key for header memory sizes the whole shared pool, so the matrix capacity follows it.
    EXPECT_EQ(1048576u, glxGetFrameCapacity(GLM_Matrix));
    EXPECT_EQ(2097152u, glxGetResourceCapacity());
    // Both parities hold the full size.
    glplatFrameAllocNextFrame();
    EXPECT_NE(nullptr, glplatFrameAlloc(1572864u, GLM_VertexData));
}

TEST_F(glxMemory, MatrixHandlesNameBlocksOfEitherRegion)
{
    void* resource = glplatResourceAlloc(64, GLM_Matrix);
    void* frame = glplatFrameAlloc(64, GLM_Matrix);
    const u32 r = glxHandleFromAddress(resource);
    const u32 f = glxHandleFromAddress(frame);
    // The top bit tells the regions apart: clear for resource memory, set for frame memory.
    EXPECT_EQ(0u, r & 0x80000000u);
    EXPECT_EQ(0x80000000u, f & 0x80000000u);
    EXPECT_EQ(resource, glxAddressFromHandle(r, 64));
    EXPECT_EQ(frame, glxAddressFromHandle(f, 64));

    int outside = 0;
    EXPECT_EQ(GLX_NO_HANDLE, glxHandleFromAddress(&outside));
    EXPECT_EQ(GLX_NO_HANDLE, glxHandleFromAddress(glplatFrameAlloc(64, GLM_VertexData))); // not a matrix pool
    EXPECT_EQ(nullptr, glxAddressFromHandle(GLX_NO_HANDLE, 64));
    EXPECT_EQ(nullptr, glxAddressFromHandle(0x7FFFFFFFu, 64)); // beyond the heap
    // Handles count 32-byte units. With the default 14,680,064 bytes the last unit is 458,751; a
    // 64-byte block there would end 32 bytes past the heap, while a 32-byte one just fits.
    const u32 last = (glxGetResourceCapacity() - 32) / 32;
    EXPECT_EQ(nullptr, glxAddressFromHandle(last, 64)); // the block would run past the end
    EXPECT_NE(nullptr, glxAddressFromHandle(last, 32));
}
