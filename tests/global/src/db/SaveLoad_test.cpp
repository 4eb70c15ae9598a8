// The save file's operations over a temporary slot folder and disc: exists checks and the space rule, the first
// and later saves, loads of sound and damaged files, test loads, damaged cards, failures and removal mid-save.
#include "global/src/db/SaveLoad.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/qorra/src/card/MemCard.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameInfoManager.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/platform/card/CARDTestSupport.h"
#include "tools/card/CardArtWriter.h"
#include "tools/card/CardFileWriter.h"
#include "tools/card/CardFolderReader.h"
#include "tools/card/SaveFileWriter.h"

#include <cerrno>

namespace {

// What one completion delivered. The busy state is noted at that moment, since looking at it after
// the callback has returned could not show whether a new operation could be started from inside
// it.
struct Report {
    long code;
    bool busy; // CardBusy when the completion ran
};
// The completion is a plain function without access to the fixture, so its reports are gathered
// here. SetUp and Run empty the list.
std::vector<Report> s_reports;

void OnDone(long code)
{
    s_reports.push_back({code, SaveLoad::CardBusy()});
}

class SaveLoadTest : public CardFolderTest {
protected:
    // Much of the state is global and survives a test, so everything is put back here: disc root,
    // configuration, services, card objects and the busy flag. A test that stopped in the middle
    // of an operation would otherwise make the next one fail at its first start.
    void SetUp() override
    {
        CardFolderTest::SetUp();
        mDisc = mRoot + "/disc";
        std::filesystem::create_directories(mDisc + "/art/fe");
        DVDSetRoot(mDisc.c_str());
        zkInitFileSystem();
        Config::Global().Clear();
        ResetDbServices();
        // A fixed seed makes any random choice the same on each run.
        zkSetRandomSeed(1234, &zkDefaultSeed);
        for (u32 slot = 0; slot < CARD_NUM_SLOTS; ++slot)
            g_MemCards[slot] = MemCard(slot);
        s_reports.clear();
        SaveLoad::s_bBusy = false;
        mInfo = GameInfoManager::CreateInstance();
        // Banner and icon get different seeds so that their pixels can be told apart in the file.
        WriteArt(SaveFile::kBannerFile, 96, 32, 0x11);
        WriteArt(SaveFile::kIconFile, 32, 32, 0x77);
    }
    // The disc root goes back to "data" because the temporary folder of this test must not stay
    // the root for tests that run later in the process.
    void TearDown() override
    {
        GameInfoManager::DestroyInstance();
        for (u32 slot = 0; slot < CARD_NUM_SLOTS; ++slot)
            g_MemCards[slot] = MemCard(slot);
        ResetDbServices();
        Config::Global().Clear();
        DVDSetRoot("data");
        CardFolderTest::TearDown();
    }

    // Keeps the raw pixels, two bytes each, in mArt and writes them to the disc wrapped as an art
    // file. Tests compare the header of a save with the kept pixels.
    void WriteArt(const char* path, u16 w, u16 h, u8 seed)
    {
        mArt[path] = Pattern(size_t(w) * h * 2, seed);
        const std::vector<u8> bytes = CardArtBytes(w, h, mArt[path]);
        std::ofstream(mDisc + "/" + path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs retraces and disc service steps until the operation reports (at most 50); its one code.
    long Run(long started)
    {
        EXPECT_EQ(0, started);
        if (started != 0)
            return started;
        EXPECT_TRUE(SaveLoad::CardBusy());
        // A save waits for both the card and the disc, so each step moves both; driving one alone
        // would stall it. The limit turns a hang into a failed check.
        for (int step = 0; step < 50 && s_reports.empty(); ++step) {
            Retrace();
            zkServiceFileSystem();
        }
        EXPECT_EQ(1u, s_reports.size()) << "one report per operation";
        // Extra retraces after the report, in which a second completion would show up.
        for (int step = 0; step < 5; ++step)
            Retrace();
        EXPECT_EQ(1u, s_reports.size()) << "and no more";
        // Guards back(), which is undefined on an empty vector.
        if (s_reports.empty())
            return 1;
        const Report r = s_reports.back();
        EXPECT_FALSE(r.busy) << "not busy when the completion runs";
        EXPECT_FALSE(SaveLoad::CardBusy());
        EXPECT_EQ(MemCard::IS_IDLE, g_MemCards[0].m_State);
        // Without this the next run would find the old report, stop its loop at once and return
        // the wrong code.
        s_reports.clear();
        return r.code;
    }
    long Save() { return Run(SaveLoad::StartSave(0, &OnDone)); }
    long Load(bool read = true, bool test = false) { return Run(SaveLoad::StartLoad(0, &OnDone, read, test)); }
    long Exists() { return Run(SaveLoad::StartFileExistsCheck(0, &OnDone)); }

    // Serializes the game's present state, so a copy must be taken before fields are changed if it
    // is to be compared later.
    std::vector<u8> Payload() const
    {
        std::vector<u8> bytes(mInfo->GetMemoryCardDataSize());
        mInfo->GetMemoryCardData(bytes.data());
        return bytes;
    }
    // Reads the slot folder with the card tool's reader, so what is checked does not pass through
    // the code that wrote it. A missing file is recorded as a failure and gives an empty entry;
    // the test itself carries on.
    CardFolderEntry SaveEntry()
    {
        std::vector<CardFolderEntry> entries;
        EXPECT_TRUE(ReadCardFolder(mSlot[0], entries, true));
        for (const CardFolderEntry& e : entries) {
            if (e.name == SaveFile::kName)
                return e;
        }
        ADD_FAILURE() << "no save file";
        return {};
    }
    // Places a file in the slot directly, bypassing the save code, which allows damaged or foreign
    // contents. The ASSERT leaves just this helper, not the calling test.
    void PutSaveFile(const std::vector<u8>& image, CARDStat stat = SaveFileStat(),
        CardFileForm form = CardFileForm::Whole)
    {
        ASSERT_TRUE(WriteCardFile(mSlot[0], SaveFile::kName, stat, image, form));
    }

    std::string mDisc;
    std::map<std::string, std::vector<u8>> mArt;
    // Not owned through this pointer: it is the instance made in SetUp and ended by
    // DestroyInstance in TearDown.
    GameInfoManager* mInfo = nullptr;
};

} // namespace

TEST_F(SaveLoadTest, TheFileNeedsFiveBlocks)
{
    // Measured on the file a save writes: the header's two blocks, then the record (size, CRC, payload), whose
    // last byte lies in the file's last block.
    EXPECT_EQ(0, Save());
    const CardFolderEntry e = SaveEntry();
    ASSERT_FALSE(e.damaged);
    const size_t block = SaveFile::kSectorSize;
    ASSERT_EQ(0u, e.image.size() % block);
    const size_t blocks = e.image.size() / block;
    const size_t header = SaveFile::kTotalHeaderSize;
    // Makes sure the size field can be read before it is indexed.
    ASSERT_GE(e.image.size(), header + SaveFile::kRecordHeader);
    const u32 payload = ReadBE32(&e.image[header]);
    EXPECT_EQ(Payload().size(), payload);
    const size_t recordEnd = header + SaveFile::kRecordHeader + payload;
    EXPECT_LE(recordEnd, e.image.size()) << "the record fits the file";
    // With a payload of 18210 the record ends at 16384 + 8 + 18210 = 34602. Four blocks are 32768
    // bytes and five are 40960, so four are too few and five are enough. A payload that grows past
    // the fifth block has to change the block count too.
    EXPECT_GT(recordEnd, e.image.size() - block) << "and reaches into its last block";
    EXPECT_TRUE(SaveFile::RecordIsValid(&e.image[header], static_cast<u32>(e.image.size() - header), payload));
    EXPECT_EQ(5u, blocks);
    EXPECT_EQ(static_cast<int>(blocks), SaveLoad::GetSaveBlockSize(0));
    EXPECT_EQ(static_cast<int>(blocks), SaveLoad::GetSaveBlockSize(1));
}

TEST_F(SaveLoadTest, ExistsCheckReportsAMissingFileOrAFullCard)
{
    EXPECT_EQ(CARD_NO_FILE, Exists());
    CARDTestSetLimits(0, 4, 127);
    EXPECT_EQ(CARD_NO_SPACE, Exists()) << "four free blocks cannot take five";
    // Room is given back first, because the save needs five free blocks.
    CARDTestSetLimits(0, 251, 127);
    EXPECT_EQ(0, Save());
    EXPECT_EQ(0, Exists());
}

TEST_F(SaveLoadTest, AFirstSaveWritesHeaderAndRecordALaterOneOnlyTheRecord)
{
    mInfo->mUserInfo.mNumGoalsScored = 42;
    EXPECT_EQ(0, Save());
    CardFolderEntry e = SaveEntry();
    ASSERT_FALSE(e.damaged);
    EXPECT_EQ(SaveFile::kBannerFormat, e.stat.bannerFormat);
    EXPECT_EQ(2u, CARDStatIconFormat(e.stat, 0));
    EXPECT_EQ(3u, CARDStatIconSpeed(e.stat, 0));
    EXPECT_EQ(64u, e.stat.iconAddr);
    EXPECT_EQ(5u * 8192, e.image.size());
    EXPECT_STREQ("Zibbo Soccer", reinterpret_cast<const char*>(e.image.data()));
    EXPECT_EQ(0, e.image[32]);
    const std::vector<u8>& banner = mArt[SaveFile::kBannerFile];
    const std::vector<u8>& icon = mArt[SaveFile::kIconFile];
    // The header starts with 64 bytes of text. The banner follows with 96 x 32 x 2 = 6144 bytes,
    // which puts the icon at 6208; its 2048 bytes end at 8256, and the rest up to 16384 is zero.
    EXPECT_TRUE(std::equal(banner.begin(), banner.end(), e.image.begin() + 64));
    EXPECT_TRUE(std::equal(icon.begin(), icon.end(), e.image.begin() + 6208));
    for (u32 i = 8256; i < 16384; ++i)
        ASSERT_EQ(0, e.image[i]) << i;
    const std::vector<u8> first = Payload();
    // The record opens with the payload size at 16384 and the CRC at 16388; the payload itself
    // starts at 16392. The CRC covers the payload and not the size field.
    EXPECT_EQ(18210u, ReadBE32(e.image.data() + 16384));
    EXPECT_EQ(SaveFile::kPayloadSize, mInfo->GetMemoryCardDataSize()) << "the card tool checks this size";
    EXPECT_EQ(OSCrc32(0, first.data(), 18210), ReadBE32(e.image.data() + 16388));
    EXPECT_TRUE(std::equal(first.begin(), first.end(), e.image.begin() + 16392));
    for (size_t i = 16392 + first.size(); i < e.image.size(); ++i)
        ASSERT_EQ(0, e.image[i]) << i;

    // The second save finds the file: the header stays as it was, even with the art gone from the disc.
    std::filesystem::remove(mDisc + "/" + SaveFile::kBannerFile);
    // A changed field gives the second save a different payload, so the record check below cannot
    // pass on the old bytes.
    mInfo->mUserInfo.mNumGoalsScored = 43;
    EXPECT_EQ(0, Save());
    const CardFolderEntry again = SaveEntry();
    EXPECT_TRUE(std::equal(e.image.begin(), e.image.begin() + 16384, again.image.begin()));
    const std::vector<u8> second = Payload();
    EXPECT_TRUE(std::equal(second.begin(), second.end(), again.image.begin() + 16392));
    std::string why;
    EXPECT_TRUE(VerifySaveFile(again.stat, again.image, 18210, why)) << why;
}

TEST_F(SaveLoadTest, AMissingOrMalformedBannerLeavesItBlankAndTheSaveGoesOn)
{
    std::filesystem::remove(mDisc + "/" + SaveFile::kBannerFile);
    // Covers the second kind of failure: the banner is absent, while the icon opens but is too
    // short to be an image.
    std::ofstream(mDisc + "/" + SaveFile::kIconFile, std::ios::binary | std::ios::trunc) << "tiny";
    zkCapturePrints prints;
    EXPECT_EQ(0, Save());
    const std::string text = prints.Take();
    EXPECT_NE(std::string::npos, text.find("Error: cannot read \"art/fe/MC_Banner.tpl\"")) << text;
    EXPECT_NE(std::string::npos, text.find("Error: \"art/fe/MC_icon.tpl\" holds no image")) << text;
    const CardFolderEntry e = SaveEntry();
    // The range spans both pictures, 6144 + 2048 bytes from offset 64, so neither leaves partial
    // data behind.
    for (u32 i = 64; i < 8256; ++i)
        ASSERT_EQ(0, e.image[i]) << i;
    EXPECT_EQ(0, Load());
}

TEST_F(SaveLoadTest, ALoadReplacesTheGameOnlyFromASoundFile)
{
    // A save of another game state, made with the card tool's writer.
    mInfo->mUserInfo.mNumHits = 77;
    mInfo->mUserInfo.mSaveID = 0xABCD;
    // Both states come from the same instance: this copy is taken with 77 hits, then the fields
    // are changed and copied again. The game is left holding the second state, which every refused
    // load must preserve.
    const std::vector<u8> good = Payload();
    mInfo->mUserInfo.mNumHits = 1;
    mInfo->mUserInfo.mSaveID = 0x1234;
    const std::vector<u8> mine = Payload();

    std::vector<u8> badField = good;
    // SaveFileImage works out the CRC after this change, so the checksum matches and just the
    // check of the field itself can refuse the file.
    badField[4048] = 7; // a bool of 7, under a fixed CRC
    const std::vector<u8> whole = SaveFileImage(good);
    std::vector<u8> flipped = whole;
    // Flips one bit 5000 bytes into the payload after the image was built, so the stored CRC no
    // longer fits.
    flipped[16392 + 5000] ^= 0x01;
    CARDStat noBanner = SaveFileStat();
    noBanner.bannerFormat = 1;
    struct Case {
        const char* what;
        std::vector<u8> image;
        CARDStat stat;
        CardFileForm form;
        long code;
    };
    // Each row breaks one thing and leaves the rest sound, so a refusal points to that one check.
    // The short record keeps three blocks, 24576 bytes, while its size field asks for data up to
    // 34602.
    const Case cases[] = {
        {"a payload one byte short", SaveFileImage(std::vector<u8>(good.begin(), good.end() - 1)), SaveFileStat(),
         CardFileForm::Whole, SaveLoad::kInvalidSave},
        {"a flipped payload byte", flipped, SaveFileStat(), CardFileForm::Whole, SaveLoad::kInvalidSave},
        {"a paletted banner", SaveFileImage(good), noBanner, CardFileForm::Whole, SaveLoad::kInvalidSave},
        {"an unsound field under a fixed CRC", SaveFileImage(badField), SaveFileStat(), CardFileForm::Whole,
         SaveLoad::kInvalidSave},
        {"a record cut short", std::vector<u8>(whole.begin(), whole.begin() + 3 * 8192),
         SaveFileStat(), CardFileForm::Whole, SaveLoad::kInvalidSave},
        {"a damaged card file", SaveFileImage(good), SaveFileStat(), CardFileForm::Truncated, SaveLoad::kInvalidSave},
    };
    for (const Case& c : cases) {
        PutSaveFile(c.image, c.stat, c.form);
        zkCapturePrints prints;
        const long code = Load();
        prints.Take();
        EXPECT_EQ(c.code, code) << c.what;
        EXPECT_EQ(mine, Payload()) << c.what << ": the game's data are unchanged";
    }

    // A test load compares save IDs and never replaces the game's data.
    PutSaveFile(SaveFileImage(good));
    // The file carries save ID 0xABCD and the game 0x1234, hence a change. The file built from the
    // game's own state below has the same ID and reports none.
    EXPECT_EQ(0, Load(true, true));
    EXPECT_TRUE(SaveLoad::DidGameIDChange());
    EXPECT_EQ(mine, Payload());
    PutSaveFile(SaveFileImage(mine));
    EXPECT_EQ(0, Load(true, true));
    EXPECT_FALSE(SaveLoad::DidGameIDChange());

    // A real load of a sound file.
    PutSaveFile(SaveFileImage(good));
    EXPECT_EQ(0, Load());
    EXPECT_EQ(good, Payload());
    // The game had 1 hit before this load, so 77 can only have come from the file.
    EXPECT_EQ(77, mInfo->mUserInfo.mNumHits);
}

TEST_F(SaveLoadTest, WithoutTheReadFlagALoadOnlyOpensTheFile)
{
    EXPECT_EQ(CARD_NO_FILE, Load(false));
    PutSaveFile(std::vector<u8>(8192, 0xEE)); // not even a save: opening is all that is asked
    EXPECT_EQ(0, Load(false));
}

TEST_F(SaveLoadTest, ADamagedCardCanOnlyBeFormatted)
{
    // Both mount results leave the slot without a usable file system, so each operation passes the
    // mount's code on, and the format is the one that gets through.
    for (s32 mountResult : {CARD_BROKEN, CARD_ENCODING}) {
        struct Op {
            const char* what;
            // A function pointer rather than a finished call, so that the operation starts after
            // the mount result has been forced.
            long (*start)();
        };
        const Op ops[] = {
            {"exists", [] { return SaveLoad::StartFileExistsCheck(0, &OnDone); }},
            {"load", [] { return SaveLoad::StartLoad(0, &OnDone, true, false); }},
            {"save", [] { return SaveLoad::StartSave(0, &OnDone); }},
            {"delete", [] { return SaveLoad::StartDelete(0, &OnDone); }},
        };
        for (const Op& op : ops) {
            // Forced anew before each operation so that every one of them meets the bad card.
            // Nothing clears it by hand, yet the save after the loop is expected to work on the
            // formatted card.
            CARDTestForceMountResult(0, mountResult);
            EXPECT_EQ(mountResult, Run(op.start())) << op.what << " " << mountResult;
        }
        CARDTestForceMountResult(0, mountResult);
        EXPECT_EQ(0, Run(SaveLoad::StartFormat(0, &OnDone))) << mountResult;
    }
    EXPECT_EQ(0, Save());
}

TEST_F(SaveLoadTest, AStartWhileBusyIsRefusedAndChangesNothing)
{
    // Started without Run, which leaves the operation under way for the refused starts below.
    ASSERT_EQ(0, SaveLoad::StartSave(0, &OnDone));
    zkCapturePrints prints;
    // Asks for a test load on purpose: if a refused start stored its flags, the running save would
    // be affected.
    EXPECT_EQ(MEMCARD_WRONG_STATE, SaveLoad::StartLoad(0, &OnDone, true, true));
    EXPECT_EQ(MEMCARD_WRONG_STATE, SaveLoad::StartDelete(0, &OnDone));
    EXPECT_NE(std::string::npos, prints.Take().find("Starting memory card load\n"));
    // Goes on with the save started above. Run accepts exactly one report, so the two refused
    // starts must not call the completion.
    EXPECT_EQ(0, Run(0)) << "the save goes on and reports once";
    EXPECT_EQ(0, Load()) << "it was a save, not a test load";
}

TEST_F(SaveLoadTest, AFailedSecondSaveKeepsTheFirstLoadable)
{
    mInfo->mUserInfo.mNumGamesPlayed = 10;
    ASSERT_EQ(0, Save());
    const std::vector<u8> first = Payload();
    // Three points at which writing the new file can fail: storing the data, flushing it, and
    // moving it into place. The earlier file has to survive each of them.
    for (CARDHostCall call : {CARDHostCall::Write, CARDHostCall::Sync, CARDHostCall::Rename}) {
        mInfo->mUserInfo.mNumGamesPlayed = 11;
        CARDTestFailCall(call, 1, EIO);
        zkCapturePrints prints;
        EXPECT_EQ(CARD_IO_ERROR, Save()) << static_cast<int>(call);
        prints.Take();
        // A value found in neither save, so the comparison below passes only if the load really
        // brought back the 10.
        mInfo->mUserInfo.mNumGamesPlayed = 99;
        EXPECT_EQ(0, Load());
        EXPECT_EQ(first, Payload()) << static_cast<int>(call);
    }
}

TEST_F(SaveLoadTest, ACardRemovedBetweenHeaderAndRecordEndsTheSaveOnce)
{
    ASSERT_EQ(0, SaveLoad::StartSave(0, &OnDone));
    // Mount, check, create, the art reads, the status and the header: the record write is then queued.
    for (int step = 0; step < 50; ++step) {
        Retrace();
        zkServiceFileSystem();
        // Stops the card at one exact moment: a write is queued, one file is open, and the status
        // with banner format 2 has reached the folder. The exists test has to come before
        // SaveEntry, which records a failure when there is no file.
        if (g_MemCards[0].m_State == MemCard::IS_WRITING && g_MemCards[0].m_pDataCB == nullptr &&
            g_MemCards[0].m_OpenFiles.Count() == 1 && std::filesystem::exists(FilePath(0, "ZibboSoccer.card")) &&
            SaveEntry().stat.bannerFormat == 2)
            break;
    }
    // The save must still be running, or pulling the card would test nothing.
    ASSERT_TRUE(s_reports.empty());
    CARDTestRemoveCard(0);
    EXPECT_EQ(CARD_NO_CARD, Run(0));
    EXPECT_EQ(0u, g_MemCards[0].m_OpenFiles.Count()) << "no handle left behind";
    CARDTestInsertCard(0);
    // The interrupted file already has its banner format, so it can be saved over without being
    // deleted first.
    EXPECT_EQ(0, Save());
    EXPECT_EQ(0, Load());

    // Removed while a first save reads its banner and icon from the disc.
    ASSERT_EQ(0, Run(SaveLoad::StartDelete(0, &OnDone)));
    ASSERT_EQ(0, SaveLoad::StartSave(0, &OnDone));
    // Only the card is moved here. The disc is not serviced, so the art reads stay pending when
    // the card is pulled.
    for (int step = 0; step < 3; ++step)
        Retrace(); // mount, check, create
    ASSERT_TRUE(s_reports.empty());
    CARDTestRemoveCard(0);
    EXPECT_EQ(CARD_NO_CARD, Run(0));
    EXPECT_EQ(0u, g_MemCards[0].m_OpenFiles.Count());
}

TEST_F(SaveLoadTest, AFileWithoutItsBannerMustBeDeletedBeforeSavingAgain)
{
    // What a first save stopped after its create leaves: a file of the right size with banner format 0.
    CARDStat bare;
    // Five zeroed blocks with a default status: the size is right, so the file is refused for its
    // contents and not its length.
    PutSaveFile(std::vector<u8>(5 * 8192, 0), bare);
    zkCapturePrints prints;
    // The save refuses as well and does not repair the file, so the delete below is the way out;
    // after it the next save writes a complete new file.
    EXPECT_EQ(SaveLoad::kInvalidSave, Save());
    EXPECT_EQ(SaveLoad::kInvalidSave, Load());
    prints.Take();
    EXPECT_EQ(0, Run(SaveLoad::StartDelete(0, &OnDone)));
    EXPECT_EQ(CARD_NO_FILE, Exists());
    EXPECT_EQ(0, Save());
    EXPECT_EQ(0, Load());
}
