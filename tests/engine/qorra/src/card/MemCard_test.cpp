// The memory-card layer over the card library and a temporary slot folder: header layout, a whole save and load,
// state rules, removal and the open-file table.
#include "engine/qorra/src/card/MemCard.h"

#include "engine/global/src/core/zkString.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/platform/card/CARDTestSupport.h"
#include "tools/card/CardFileWriter.h"

#include <cstring>
#include <functional>
#include <tuple>

namespace {

// Keeps each callback as a pair of tag and result in order of arrival, so a test can compare the
// whole sequence and notice a missing, doubled or misplaced call. The tag travels in the
// callable's data pointer.
struct Recorder {
    std::vector<std::pair<std::string, s32>> calls;
    s32 On(u32 slot, s32 result, void* pData)
    {
        EXPECT_EQ(0u, slot);
        calls.emplace_back(static_cast<const char*>(pData), result);
        return 0;
    }
};

// Runs slot 0 of the global card table over a temporary folder. Operations are started on mCard
// and finish in Retrace; their callables write to mRec. A test therefore checks the returned code
// first, retraces, and then looks at the state and the recorded calls.
class MemCardTest : public CardFolderTest {
public:
    void SetUp() override
    {
        CardFolderTest::SetUp();
        for (u32 slot = 0; slot < CARD_NUM_SLOTS; ++slot)
            g_MemCards[slot] = MemCard(slot);
        // Has to follow the loop, which would wipe it. This callable is kept in the card object
        // and reports the change to idle, as when the card is pulled out.
        mCard.m_CB[MemCard::CS_IDLE] = Cb("removed");
    }
    void TearDown() override
    {
        // The callables stored in the cards point at mRec, which ends with the fixture, so the
        // global table must not keep them.
        for (u32 slot = 0; slot < CARD_NUM_SLOTS; ++slot)
            g_MemCards[slot] = MemCard(slot);
        CardFolderTest::TearDown();
    }

    // Only the pointer to the tag is passed on, so a tag must live until the callback runs; the
    // tests use string literals. The const_cast is there because the data pointer is a plain
    // void*, which On reads back as const char*.
    MemCardFunctor Cb(const char* tag) { return MemCardFunctor(&mRec, &Recorder::On, const_cast<char*>(tag)); }

    // Mount and check: two retraces.
    void Access()
    {
        // An ASSERT in a helper ends the helper alone, not the test that called it.
        ASSERT_EQ(CARD_READY, mCard.BeginCardAccess(Cb("mount")));
        Retrace();
        Retrace();
        ASSERT_EQ(MemCard::IS_MOUNTED, mCard.m_State);
        ASSERT_EQ(MemCard::CS_MOUNTED, mCard.m_CardState);
        // Drops the "mount" entry, so the lists compared later start with the test's own
        // operations.
        mRec.calls.clear();
    }

    // Creates a file with a one-icon header and `dataSize` bytes, writes the header; the handle stays open.
    MemCard::MC_FILE* Create(const char* name, u32 dataSize, std::vector<u8>& header)
    {
        MemCard::ICON_CONFIG cfg;
        cfg.BannerFormat = 2;
        cfg.IconCount = 1;
        cfg.IconFormat = 2;
        cfg.IconSpeeds[0] = 3;
        MemCard::MC_FILE* pFile = nullptr;
        EXPECT_EQ(CARD_READY, mCard.CreateFile(name, dataSize, &cfg, pFile, Cb("create")));
        Retrace();
        header = Pattern(pFile != nullptr ? pFile->TotalHeaderSize : 0, 42);
        EXPECT_EQ(CARD_READY, mCard.WriteFileIconData(pFile, header.data(), Cb("write")));
        Retrace();
        Retrace();
        return pFile;
    }

    // A reference to the global entry, so the assignments in SetUp and TearDown act on the same
    // object the tests use.
    MemCard& mCard = g_MemCards[0];
    Recorder mRec;
};

using Calls = std::vector<std::pair<std::string, s32>>;

TEST(MemCardICON_CONFIG, LaysTheHeaderOutByFormat)
{
    const struct {
        u8 banner, count;
        s8 icon;
        // First case: 64 bytes of comments, 6144 of banner and 2048 of icon end at 64 + 6144 +
        // 2048 = 8256. Second case: the 3072-byte banner ends at 3136, its 512-byte palette at
        // 3648, two icons of 1024 at 5696, and the shared palette at 6208.
        u32 headerSize, bannerClut, icon0, icon1, iconClut;
    } cases[] = {
        {2, 1, 2, 8256, 64, 6208, 8256, 8256},           // direct colour banner and one icon
        {1, 2, 1, 6208, 3136, 3648, 4672, 5696},          // paletted: banner palette and one shared icon palette
        {0, 0, 0, 64, 64, 64, 64, 64},                    // comments only
        {0, 3, 2, 64 + 3 * 2048, 64, 64, 64 + 2048, 64 + 3 * 2048},
    };
    for (const auto& c : cases) {
        MemCard::ICON_CONFIG cfg;
        cfg.BannerFormat = c.banner;
        cfg.IconCount = c.count;
        cfg.IconFormat = c.icon;
        MemCard::ICON_DATA_INFO info;
        cfg.GetValidDataInfo(info);
        SCOPED_TRACE(std::to_string(c.banner) + "/" + std::to_string(c.count) + "/" + std::to_string(c.icon));
        EXPECT_EQ(c.headerSize, cfg.ComputeHeaderSize());
        EXPECT_EQ(0, info.Comment1Offset);
        EXPECT_EQ(32, info.Comment2Offset);
        EXPECT_EQ(64, info.BannerOffset);
        // A banner without a palette leaves this at the banner's own start, 64, as in the first
        // case; it is not moved to the banner's end.
        EXPECT_EQ(c.bannerClut, info.BannerCLUTOffset);
        EXPECT_EQ(c.icon0, info.IconOffset[0]);
        EXPECT_EQ(c.icon1, info.IconOffset[1]);
        EXPECT_EQ(c.iconClut, info.IconOffset[7]) << "unused entries repeat the end of the icons";
        EXPECT_EQ(c.iconClut, info.IconCLUTOffset);
    }
}

TEST_F(MemCardTest, SavesAndLoadsAFileWithItsHeader)
{
    Access();
    std::vector<u8> header;
    MemCard::MC_FILE* pFile = Create("save", 100, header);
    ASSERT_NE(nullptr, pFile);
    // The 8256 header bytes are rounded up to whole sectors: 2 * 8192 = 16384. File data starts
    // there, and HeaderSize keeps the unrounded number.
    EXPECT_EQ(16384u, pFile->TotalHeaderSize);
    EXPECT_EQ(8256u, pFile->IconCfg.HeaderSize);
    // One callback per operation, although the header write needs two retraces.
    EXPECT_EQ((Calls{{"create", 0}, {"write", 0}}), mRec.calls);
    EXPECT_EQ(MemCard::IS_MOUNTED, mCard.m_State);
    CARDStat stat;
    ASSERT_EQ(CARD_READY, CARDGetStatus(0, pFile->FileInfo.fileNo, &stat));
    EXPECT_EQ(0u, stat.commentAddr);
    // The icon address points at the banner, right after the two 32-byte comments.
    EXPECT_EQ(64u, stat.iconAddr);
    EXPECT_EQ(2u, stat.bannerFormat);
    EXPECT_EQ(2u, stat.iconFormat) << "icon 0 direct colour, the other seven none";
    EXPECT_EQ(3u, stat.iconSpeed);
    // Of 251 sectors, the file takes two for the header and one for its 100 data bytes, which are
    // rounded up to a sector.
    EXPECT_EQ(s32(251 - 3) * s32(CARD_SECTOR_SIZE), mCard.m_CardInfo.FreeBytes);

    const std::vector<u8> data = Pattern(CARD_SECTOR_SIZE, 7);
    std::vector<u8> buffer = data;
    // The offset counts from the start of the file, so 16384 puts the data just behind the header.
    ASSERT_EQ(CARD_READY, mCard.InternalWriteFile(pFile, buffer.data(), u32(buffer.size()), 16384, Cb("write")));
    Retrace();
    // Closing releases the record, so the open below must rebuild the icon settings from what is
    // on the card.
    ASSERT_EQ(CARD_READY, mCard.CloseFile(pFile));
    EXPECT_EQ(0u, mCard.m_OpenFiles.Count());

    u32 dataLength = 0;
    ASSERT_EQ(CARD_READY, mCard.OpenFile("save", pFile, &dataLength));
    // The length excludes the header and is in whole sectors: 8192, not the 100 bytes asked for at
    // creation.
    EXPECT_EQ(CARD_SECTOR_SIZE, dataLength);
    const MemCard::ICON_CONFIG& cfg = pFile->IconCfg;
    EXPECT_EQ(2, cfg.BannerFormat);
    EXPECT_EQ(1, cfg.IconCount);
    EXPECT_EQ(2, cfg.IconFormat);
    EXPECT_EQ(3, cfg.IconSpeeds[0]);
    EXPECT_EQ(0, cfg.IconSpeeds[1]);
    EXPECT_EQ(16384u, pFile->TotalHeaderSize);

    std::vector<u8> back(16384 + CARD_SECTOR_SIZE);
    // Offset 0 reads from the header on, so one read of 16384 + 8192 bytes checks both parts.
    ASSERT_EQ(CARD_READY, mCard.InternalReadFile(pFile, back.data(), u32(back.size()), 0, Cb("read")));
    EXPECT_EQ(MemCard::IS_READING, mCard.m_State);
    Retrace();
    EXPECT_TRUE(std::equal(header.begin(), header.end(), back.begin()));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin() + 16384));
    // The result is a card code, not a boolean: 0 means the file is there.
    EXPECT_EQ(0, mCard.FileExists("save"));
    EXPECT_EQ(CARD_NO_FILE, mCard.FileExists("other"));
}

TEST_F(MemCardTest, AWriteOfPartSectorsIsRaisedToWholeOnesWithADiagnostic)
{
    Access();
    std::vector<u8> header;
    MemCard::MC_FILE* pFile = Create("save", 2 * CARD_SECTOR_SIZE, header);
    // As long as the raised length. A write of 8193 bytes becomes 16384, so the card layer reads
    // 8191 bytes beyond the length it was given, and the caller's buffer must hold them.
    std::vector<u8> buffer(2 * CARD_SECTOR_SIZE, 0x5A);
    zkCapturePrints prints;
    ASSERT_EQ(CARD_READY, mCard.InternalWriteFile(pFile, buffer.data(), CARD_SECTOR_SIZE + 1, 16384, Cb("write")));
    const std::string text = prints.Take();
    EXPECT_NE(std::string::npos,
        text.find("MemCard::WriteFile - Length 8193 not a multiple of card sector size 8192, increasing length to 16384"))
        << text;
    Retrace();
    std::vector<u8> back(2 * CARD_SECTOR_SIZE);
    ASSERT_EQ(CARD_READY, mCard.InternalReadFile(pFile, back.data(), u32(back.size()), 16384, Cb("read")));
    Retrace();
    EXPECT_EQ(buffer, back) << "all 16384 bytes written";
}

TEST_F(MemCardTest, DeletingAnOpenFileClosesItFirst)
{
    Access();
    std::vector<u8> header;
    MemCard::MC_FILE* pFile = Create("save", 1, header);
    mRec.calls.clear();
    ASSERT_EQ(CARD_READY, mCard.DeleteFile("save", Cb("delete")));
    // Checked before the retrace: the record is released within the call itself, while the file
    // goes and "delete" is reported at the retrace.
    EXPECT_EQ(0u, mCard.m_OpenFiles.Count());
    Retrace();
    EXPECT_EQ((Calls{{"delete", 0}}), mRec.calls);
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "save.card")));
    EXPECT_EQ(MEMCARD_WRONG_STATE, mCard.CloseFile(pFile));
    // The header's two sectors and the one for the single data byte are free again, which brings
    // back all 251.
    EXPECT_EQ(s32(251) * s32(CARD_SECTOR_SIZE), mCard.m_CardInfo.FreeBytes);
}

TEST_F(MemCardTest, ADamagedCardAllowsOnlyAFormat)
{
    // The file is there to show that the format really erases the card.
    WriteCardFile(mSlot[0], "save", CARDStat{}, {});
    CARDTestForceMountResult(0, CARD_BROKEN);
    ASSERT_EQ(CARD_READY, mCard.BeginCardAccess(Cb("mount")));
    Retrace();
    // The failed mount reports its result after a single retrace; the card then counts as mounted
    // with an error, so a format can still be started.
    EXPECT_EQ((Calls{{"mount", CARD_BROKEN}}), mRec.calls);
    EXPECT_EQ(MemCard::IS_MOUNTED_ERROR, mCard.m_State);
    EXPECT_EQ(MemCard::CS_MOUNTED_ERROR, mCard.m_CardState);
    MemCard::MC_FILE* pFile = nullptr;
    EXPECT_EQ(MEMCARD_WRONG_STATE, mCard.OpenFile("save", pFile, nullptr));
    ASSERT_EQ(CARD_READY, mCard.FormatCard(Cb("format")));
    Retrace();
    EXPECT_EQ("format", mRec.calls.back().first);
    EXPECT_EQ(CARD_READY, mRec.calls.back().second);
    // The format leads straight to the mounted state; no second BeginCardAccess is needed.
    EXPECT_EQ(MemCard::IS_MOUNTED, mCard.m_State);
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "save.card")));
}

TEST_F(MemCardTest, CallsInTheWrongStateChangeNothing)
{
    WriteCardFile(mSlot[0], "save", CARDStat{}, {});
    std::vector<u8> buffer(CARD_SECTOR_SIZE);
    MemCard::MC_FILE* pFile = nullptr;
    // A record that was never opened, for the calls that need one. They must be refused before it
    // is used.
    MemCard::MC_FILE record;
    const struct {
        const char* call;
        std::function<s32()> run;
    } calls[] = {
        {"OpenFile", [&] { return mCard.OpenFile("save", pFile, nullptr); }},
        {"CreateFile", [&] { return mCard.CreateFile("new", 1, nullptr, pFile, Cb("create")); }},
        {"CloseFile", [&] { return mCard.CloseFile(&record); }},
        {"DeleteFile", [&] { return mCard.DeleteFile("save", Cb("delete")); }},
        {"FormatCard", [&] { return mCard.FormatCard(Cb("format")); }},
        {"InternalReadFile", [&] { return mCard.InternalReadFile(&record, buffer.data(), 512, 0, Cb("read")); }},
        {"InternalWriteFile", [&] { return mCard.InternalWriteFile(&record, buffer.data(), 8192, 0, Cb("write")); }},
        {"WriteFileIconData", [&] { return mCard.WriteFileIconData(&record, buffer.data(), Cb("write")); }},
    };
    const std::vector<u8> before = Bytes(FilePath(0, "save.card"));
    // The same calls run twice, first with the card idle and then during the mount, because either
    // state could let one through by itself.
    for (const auto& c : calls) {
        EXPECT_EQ(MEMCARD_WRONG_STATE, c.run()) << c.call << " while idle";
        EXPECT_EQ(MemCard::IS_IDLE, mCard.m_State) << c.call;
    }
    // While mounting, neither a second access nor any file call may start.
    ASSERT_EQ(CARD_READY, mCard.BeginCardAccess(Cb("mount")));
    EXPECT_EQ(MEMCARD_WRONG_STATE, mCard.BeginCardAccess(Cb("mount")));
    for (const auto& c : calls)
        EXPECT_EQ(MEMCARD_WRONG_STATE, c.run()) << c.call << " while mounting";
    EXPECT_EQ(MemCard::IS_MOUNTING, mCard.m_State);
    Retrace();
    Retrace();
    // A single entry: refused calls do not report through their callables, and the refused second
    // access neither replaced nor repeated the first one's.
    EXPECT_EQ((Calls{{"mount", 0}}), mRec.calls);
    // The refused open and create left the caller's pointer alone.
    EXPECT_EQ(nullptr, pFile);
    EXPECT_EQ(before, Bytes(FilePath(0, "save.card")));
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "new.card")));
}

TEST_F(MemCardTest, RemovalMidOperationReportsToBothCallablesAndReleasesTheRecords)
{
    Access();
    std::vector<u8> header;
    MemCard::MC_FILE* pFile = Create("save", 1, header);
    mRec.calls.clear();
    std::vector<u8> back(512);
    ASSERT_EQ(CARD_READY, mCard.InternalReadFile(pFile, back.data(), 512, 0, Cb("read")));
    CARDTestRemoveCard(0);
    Retrace();
    Retrace();
    // The order is part of the rule: the card's own idle callable is told first, then the one of
    // the interrupted read, both with CARD_NO_CARD.
    EXPECT_EQ((Calls{{"removed", CARD_NO_CARD}, {"read", CARD_NO_CARD}}), mRec.calls);
    EXPECT_EQ(MemCard::IS_IDLE, mCard.m_State);
    EXPECT_EQ(MemCard::CS_IDLE, mCard.m_CardState);
    EXPECT_EQ(0u, mCard.m_OpenFiles.Count());

    // With the card back and mounted again, the voided record is refused without a library call.
    CARDTestInsertCard(0);
    Access();
    // The pointer still compares as before, but its record was released at the removal. A handle
    // does not come back to life with the card, so the file has to be opened again.
    EXPECT_EQ(MEMCARD_WRONG_STATE, mCard.CloseFile(pFile));
    EXPECT_EQ(MEMCARD_WRONG_STATE, mCard.InternalReadFile(pFile, back.data(), 512, 0, Cb("read")));
    EXPECT_TRUE(mRec.calls.empty());
}

TEST_F(MemCardTest, AFailedCreateVoidsTheHandle)
{
    CARDTestSetLimits(0, 2, 127);
    Access();
    MemCard::MC_FILE* pFile = nullptr;
    testing::internal::CaptureStderr();
    // The call succeeds and hands out a record at once; the lack of space is known only at the
    // retrace and arrives through the callable. From then on the handle must not be used.
    ASSERT_EQ(CARD_READY, mCard.CreateFile("big", 2 * CARD_SECTOR_SIZE, nullptr, pFile, Cb("create")));
    ASSERT_NE(nullptr, pFile);
    Retrace();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ((Calls{{"create", CARD_NO_SPACE}}), mRec.calls);
    EXPECT_EQ(MemCard::IS_MOUNTED, mCard.m_State);
    EXPECT_EQ(0u, mCard.m_OpenFiles.Count());
    EXPECT_EQ(MEMCARD_WRONG_STATE, mCard.CloseFile(pFile));
    EXPECT_FALSE(std::filesystem::exists(FilePath(0, "big.card")));
}

TEST_F(MemCardTest, AFailedStatusWriteReportsOnceAndLeavesTheCardUsable)
{
    Access();
    MemCard::MC_FILE* pFile = nullptr;
    ASSERT_EQ(CARD_READY, mCard.CreateFile("save", 1, nullptr, pFile, Cb("create")));
    Retrace();
    std::vector<u8> header(pFile->TotalHeaderSize);
    // Makes the first write fail, which here is the one started by WriteFileIconData.
    CARDTestFailCall(CARDHostCall::Write, 1, EIO);
    testing::internal::CaptureStderr();
    ASSERT_EQ(CARD_READY, mCard.WriteFileIconData(pFile, header.data(), Cb("write")));
    EXPECT_EQ(MemCard::IS_WRITINGSTATUS, mCard.m_State);
    Retrace();
    Retrace();
    testing::internal::GetCapturedStderr();
    // The second retrace adds nothing: the failure ends the operation, so the rest of the header
    // write is not attempted or reported.
    EXPECT_EQ((Calls{{"create", 0}, {"write", CARD_IO_ERROR}}), mRec.calls);
    EXPECT_EQ(MemCard::IS_MOUNTED, mCard.m_State);
    // The pending callable's file is cleared as well, so a later operation cannot report on this
    // one.
    EXPECT_EQ(nullptr, mCard.m_pFileCB);
    // Unlike a failed create, a failed write leaves the file open, and the caller still has to
    // close it.
    EXPECT_EQ(CARD_READY, mCard.CloseFile(pFile));
}

TEST_F(MemCardTest, OpeningBeyondSixteenFilesFailsAndChangesNothing)
{
    WriteCardFile(mSlot[0], "save", CARDStat{}, {});
    Access();
    MemCard::MC_FILE* pFiles[MemCard::kMaxOpenFiles] = {};
    // By reference, so each handle is kept for closing. Opening one name again gives another
    // record, which is how a single file fills the table.
    for (MemCard::MC_FILE*& p : pFiles)
        ASSERT_EQ(CARD_READY, mCard.OpenFile("save", p, nullptr));
    MemCard::MC_FILE* pExtra = nullptr;
    zkCapturePrints prints;
    EXPECT_EQ(CARD_IO_ERROR, mCard.OpenFile("save", pExtra, nullptr));
    EXPECT_NE(std::string::npos, prints.Take().find("Error: memory card slot 0: cannot open \"save\""));
    EXPECT_EQ(nullptr, pExtra);
    EXPECT_EQ(MemCard::kMaxOpenFiles, mCard.m_OpenFiles.Count());
    for (MemCard::MC_FILE* p : pFiles)
        EXPECT_EQ(CARD_READY, mCard.CloseFile(p));
}

TEST(MemCardOpenFiles, KeepsPairsSortedByHashAndFindsByName)
{
    MemCard::OpenFiles table;
    const char* names[] = {"gamma", "alpha", "beta", "alpha", "delta"};
    MemCard::MC_FILE* records[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i) {
        // Take hands out a free record and Insert files it under the hash of its name; a record
        // can be found only after both.
        records[i] = table.Take();
        table.Insert(zkStringHash(names[i]), records[i]);
    }
    // Just the names that occur once. "alpha" is at 1 and 3, and which of the two is found first
    // is left open below.
    for (size_t i : {0u, 2u, 4u})
        EXPECT_EQ(records[i], table.Find(names[i])) << names[i];
    // Equal keys keep insertion order; removing one leaves the other findable.
    MemCard::MC_FILE* alpha = table.Find("alpha");
    EXPECT_TRUE(alpha == records[1] || alpha == records[3]);
    ASSERT_TRUE(table.Remove(alpha));
    MemCard::MC_FILE* other = table.Find("alpha");
    EXPECT_TRUE(other != alpha && (other == records[1] || other == records[3]));
    EXPECT_FALSE(table.Remove(alpha)) << "a released record is no longer in the table";
    EXPECT_EQ(nullptr, table.Find("omega"));
    EXPECT_EQ(4u, table.Count());
    // Looked up after the removal, to show that closing the gap kept the remaining pairs in a
    // findable order.
    EXPECT_EQ(records[4], table.Find("delta"));
}

struct Target {
    s32 Call(u32 slot, s32 result, void* pData)
    {
        seen = {slot, result, pData};
        return 7;
    }
    std::tuple<u32, s32, void*> seen{0, 0, nullptr};
};

TEST(MemCardFunctor, CallsTheMemberWithSlotResultAndData)
{
    Target target;
    int data = 0;
    // Binds the object, the member and the data pointer; slot and result come with each call, and
    // the tuple shows all three arriving in their places.
    const MemCardFunctor f(&target, &Target::Call, &data);
    f(1, -4);
    EXPECT_EQ(std::make_tuple(1u, -4, static_cast<void*>(&data)), target.seen);
    MemCardFunctor empty;
    EXPECT_TRUE(empty.IsEmpty());
    empty(0, 0); // skipped
}

} // namespace
