// The save file's operations over the memory-card layer. One operation runs at a time for the whole program;
// its steps run in the card library's and the disc reader's completions and only the last one reports.
#include "global/src/db/SaveLoad.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/qorra/src/card/MemCard.h"
#include "global/src/db/GameInfoManager.h"

#include <cstring>

// Runs one card operation at a time as a chain of completions over a single static Operation. A
// starter records the request and asks for the mount, OnMounted branches on the kind, and each
// later step either queues the next one or finishes through End, which unmounts and reports.
// Saving to a missing file goes through create, images, header and record, while an existing file
// gets only a new record. The file handle and buffers stay in the object between steps, so a path
// that ends early has to release them before it calls End.
bool SaveLoad::s_bBusy = false;

namespace {

// Used only when a save creates the file. The banner format has to be kBannerFormat, because
// WriteRecord and CheckSave refuse a file with another one.
MemCard::ICON_CONFIG SaveIconConfig()
{
    MemCard::ICON_CONFIG cfg;
    cfg.BannerFormat = SaveFile::kBannerFormat;
    cfg.IconCount = 1;
    cfg.IconFormat = 2;
    cfg.IconAnimType = 0;
    cfg.IconSpeeds[0] = 3;
    return cfg;
}

u32 PayloadSize()
{
    return GameInfoManager::Exists() ? GameInfoManager::Instance()->GetMemoryCardDataSize() : 0;
}

// The running operation and every buffer it holds.
class Operation {
public:
    enum Kind { EXISTS, FORMAT, DELETE, LOAD, SAVE };

    long Start(Kind kind, int slot, SaveLoad::Done done, const char* diagnostic);

    s32 OnMounted(u32 slot, s32 result, void*);
    s32 OnFinished(u32 slot, s32 result, void*); // format and delete
    s32 OnRead(u32 slot, s32 result, void*);
    s32 OnCreated(u32 slot, s32 result, void*);
    s32 OnHeaderWritten(u32 slot, s32 result, void*);
    s32 OnRecordWritten(u32 slot, s32 result, void*);
    static void OnArtLoaded(void* pBuffer, u32 size, void* param);

    bool mReadFile = false;      // a load reads the file (else it only opens it)
    bool mTestGameID = false;    // a load only compares save IDs
    bool mGameIDChanged = false; // the last save-ID test: the card's save is another user's

private:
    MemCard& Card() { return g_MemCards[mSlot]; }
    void End(s32 code);
    // The space rule: a missing file that the card has no room for is reported as a full card.
    s32 WithSpaceRule(s32 code);
    void CloseFile();
    void FreeBuffer(u8*& buffer);
    void SaveFailed(s32 code);
    void WriteHeader();
    void WriteRecord();

    Kind mKind = EXISTS;
    int mSlot = 0;
    SaveLoad::Done mDone = nullptr;
    // Usable only while the card's m_OpenFiles still contains it; OnRead and CloseFile test that
    // first.
    MemCard::MC_FILE* mFile = nullptr;
    u8* mReadBuffer = nullptr;
    u8* mHeader = nullptr;
    u8* mRecord = nullptr;
    // Image files queued and not yet arrived; the header is written when this falls to 0.
    int mArtPending = 0;
};

Operation s_Operation;

long Operation::Start(Kind kind, int slot, SaveLoad::Done done, const char* diagnostic)
{
    zkPrintf("%s", diagnostic);
    // Tested before any member is touched, so a refused start leaves the running operation's kind,
    // slot and completion function intact.
    if (SaveLoad::s_bBusy)
        return MEMCARD_WRONG_STATE;
    if (slot < 0 || slot >= CARD_NUM_SLOTS || !GameInfoManager::Exists()) {
        zkPrintf("Error: no memory card operation on slot %d without the game's data\n", slot);
        return MEMCARD_WRONG_STATE;
    }
    mKind = kind;
    mSlot = slot;
    mDone = done;
    mFile = nullptr;
    // Set, like the fields above, before the mount is requested, because OnMounted and End work on
    // them. A refused mount clears it again, and the caller learns the code from the return value
    // instead of from done.
    SaveLoad::s_bBusy = true;
    const s32 result = Card().BeginCardAccess(MemCardFunctor(this, &Operation::OnMounted));
    if (result != CARD_READY)
        SaveLoad::s_bBusy = false;
    return result;
}

// The completion function comes last, after the unmount and the cleared flag, so it can start
// another operation at once. That start overwrites the members, so callers free their buffers and
// close the file beforehand and touch nothing afterwards.
void Operation::End(s32 code)
{
    MemCard& card = Card();
    card.m_State = MemCard::IS_IDLE;
    card.m_CardState = MemCard::CS_IDLE;
    CARDUnmount(mSlot);
    SaveLoad::s_bBusy = false;
    if (mDone != nullptr)
        mDone(code);
}

// Five blocks of 8192 bytes need 40960: with 32768 free a missing file becomes CARD_NO_SPACE, with
// exactly 40960 it stays CARD_NO_FILE. Negative free space counts as 0, and other codes pass
// unchanged.
s32 Operation::WithSpaceRule(s32 code)
{
    if (code != CARD_NO_FILE)
        return code;
    const MemCard& card = Card();
    const u64 needed = static_cast<u64>(SaveLoad::GetSaveBlockSize(mSlot)) * static_cast<u32>(card.m_CardInfo.SectorSize);
    return needed > static_cast<u64>(card.m_CardInfo.FreeBytes > 0 ? card.m_CardInfo.FreeBytes : 0) ? CARD_NO_SPACE
                                                                                                  : code;
}

void Operation::CloseFile()
{
    // A handle that a removal or a failed create voided is only dropped.
    if (mFile != nullptr && Card().m_OpenFiles.Contains(mFile))
        Card().CloseFile(mFile);
    mFile = nullptr;
}

// Takes the pointer by reference so that the member itself becomes null; OnArtLoaded relies on
// this to see whether the header buffer still exists.
void Operation::FreeBuffer(u8*& buffer)
{
    zkFree(buffer);
    buffer = nullptr;
}

// For the asynchronous calls here CARD_READY means the request was accepted and its completion
// will carry on, so the branch returns without End. With any other code no completion follows, and
// the branch must finish the operation itself or the busy flag would stay set.
s32 Operation::OnMounted(u32, s32 result, void*)
{
    MemCard& card = Card();
    switch (mKind) {
    case EXISTS:
        End(WithSpaceRule(result == CARD_READY ? card.FileExists(SaveFile::kName) : result));
        return 0;
    case FORMAT:
        // A broken file system or a foreign character encoding does not stop a format, since
        // formatting is what replaces both.
        if (result == CARD_READY || result == CARD_BROKEN || result == CARD_ENCODING) {
            result = card.FormatCard(MemCardFunctor(this, &Operation::OnFinished));
            if (result == CARD_READY)
                return 0;
        }
        End(result);
        return 0;
    case DELETE:
        if (result == CARD_READY) {
            result = card.DeleteFile(SaveFile::kName, MemCardFunctor(this, &Operation::OnFinished));
            if (result == CARD_READY)
                return 0;
        }
        End(result);
        return 0;
    case LOAD: {
        u32 dataLength = 0;
        if (result == CARD_READY)
            result = card.OpenFile(SaveFile::kName, mFile, &dataLength);
        if (result != CARD_READY) {
            mFile = nullptr;
            End(result);
            return 0;
        }
        // An open-only load is done once the file has opened; the save-ID test is not reached in
        // this mode, whatever mTestGameID says.
        if (!mReadFile) {
            CloseFile();
            End(CARD_READY);
            return 0;
        }
        // Whole 512-byte blocks, no more than the file holds: a shorter file fails the size check below.
        u32 length = (PayloadSize() + SaveFile::kRecordHeader + 511) / 512 * 512;
        // A payload of 18210 bytes plus the 8-byte record header rounds up to 36 blocks, 18432
        // bytes. The buffer keeps this full size even when less is read, and the zeroing defines
        // the part that is not filled.
        mReadBuffer = static_cast<u8*>(zkMalloc(length, 32, true));
        std::memset(mReadBuffer, 0, length);
        // Rounded down because reads go in whole blocks: a data length of 1000 gives 512.
        if (length > dataLength)
            length = dataLength / 512 * 512;
        result = length == 0 ? CARD_READY
                             : card.InternalReadFile(mFile, mReadBuffer, length, mFile->TotalHeaderSize,
                                                     MemCardFunctor(this, &Operation::OnRead));
        // With no whole block to read there is no completion to wait for, so OnRead is called
        // directly. It finds a zeroed record, whose size word 0 is not the payload size, and
        // reports kInvalidSave.
        if (length == 0)
            return OnRead(static_cast<u32>(mSlot), CARD_READY, nullptr);
        if (result != CARD_READY) {
            FreeBuffer(mReadBuffer);
            CloseFile();
            End(result);
        }
        return 0;
    }
    case SAVE:
        if (result == CARD_READY) {
            result = card.FileExists(SaveFile::kName);
            // An existing file keeps its comments and images; only the record behind its header is
            // rewritten.
            if (result == CARD_READY) {
                result = card.OpenFile(SaveFile::kName, mFile, nullptr);
                if (result == CARD_READY) {
                    WriteRecord();
                    return 0;
                }
                // Cleared so that CloseFile, called from SaveFailed, has no handle to act on.
                mFile = nullptr;
            } else if (result == CARD_NO_FILE) {
                MemCard::ICON_CONFIG cfg = SaveIconConfig();
                result = card.CreateFile(SaveFile::kName, PayloadSize() + SaveFile::kRecordHeader, &cfg, mFile,
                                         MemCardFunctor(this, &Operation::OnCreated));
                if (result == CARD_READY)
                    return 0;
                mFile = nullptr;
            }
        }
        SaveFailed(result);
        return 0;
    }
    return 0;
}

s32 Operation::OnFinished(u32, s32 result, void*)
{
    End(result);
    return 0;
}

s32 Operation::OnRead(u32, s32 result, void*)
{
    long code = result;
    if (result == CARD_READY) {
        const u32 size = PayloadSize();
        // The same rounding as in OnMounted, so this is the buffer's size.
        const u32 length = (size + SaveFile::kRecordHeader + 511) / 512 * 512;
        // The card may have been removed during the read, which voids the handle, so IconCfg is
        // looked at only while the file is still listed as open.
        const bool open = mFile != nullptr && Card().m_OpenFiles.Contains(mFile);
        const char* why = open ? SaveFile::CheckSave(mFile->IconCfg.BannerFormat, mReadBuffer, length, size)
                               : "the file is no longer open";
        if (why != nullptr) {
            zkPrintf("Error: the memory card's save file is damaged or from another version: %s\n", why);
            code = SaveLoad::kInvalidSave;
        } else if (mTestGameID) {
            mGameIDChanged = GameInfoManager::Instance()->CheckSaveIDChanged(mReadBuffer + SaveFile::kRecordHeader);
        } else if (!GameInfoManager::Instance()->SetMemoryCardData(mReadBuffer + SaveFile::kRecordHeader)) {
            code = SaveLoad::kInvalidSave;
        }
    }
    FreeBuffer(mReadBuffer);
    CloseFile();
    End(static_cast<s32>(code));
    return 0;
}

// The shared exit of a save that fails after mounting. It can be called from any step, so it
// releases both buffers and the file, whichever of them exist by then.
void Operation::SaveFailed(s32 code)
{
    // A step the layer refused because the card went away (the layer is idle again) reports the missing card.
    if (code == MEMCARD_WRONG_STATE && Card().m_State == MemCard::IS_IDLE)
        code = CARD_NO_CARD;
    FreeBuffer(mHeader);
    FreeBuffer(mRecord);
    CloseFile();
    End(WithSpaceRule(code));
}

s32 Operation::OnCreated(u32, s32 result, void*)
{
    if (result != CARD_READY) {
        mFile = nullptr; // the layer released the new file's record
        SaveFailed(result);
        return 0;
    }
    // Comments fill bytes 0 to 63, the banner starts at 64, the icon at 6208 and ends at 8256; the
    // rest of the 16384 bytes stays zero.
    mHeader = static_cast<u8*>(zkMalloc(SaveFile::kTotalHeaderSize, 32, true));
    std::memset(mHeader, 0, SaveFile::kTotalHeaderSize);
    SaveFile::WriteComments(mHeader);
    // The banner is queued first and so arrives first; a file that cannot be queued leaves its image blank.
    mArtPending = 0;
    for (const char* file : {SaveFile::kBannerFile, SaveFile::kIconFile}) {
        ++mArtPending;
        // The file name travels as the parameter so that OnArtLoaded can tell banner from icon. A
        // refused request brings no completion, so its count is taken back.
        if (!zkLoadEntireFileAsync(file, &Operation::OnArtLoaded, const_cast<char*>(file), 32, AllocateEnd)) {
            zkPrintf("Error: cannot read \"%s\"; the card shows a blank image\n", file);
            --mArtPending;
        }
    }
    // When neither image could be queued, no completion would continue the save, so the header is
    // written from here with both images blank.
    if (mArtPending == 0)
        WriteHeader();
    return 0;
}

// The parameter carries the file name, so the operation is reached through s_Operation. The loaded
// buffer belongs to this function, which frees it whether or not an image was found.
void Operation::OnArtLoaded(void* pBuffer, u32 size, void* param)
{
    Operation& op = s_Operation;
    const char* file = static_cast<const char*>(param);
    const bool banner = std::strcmp(file, SaveFile::kBannerFile) == 0;
    if (op.mHeader != nullptr) {
        const u32 length = banner ? SaveFile::kBannerSize : SaveFile::kIconSize;
        if (!SaveFile::CopyFirstImage(static_cast<const u8*>(pBuffer), size,
                                      op.mHeader + (banner ? SaveFile::kBannerOffset : SaveFile::kIconOffset), length))
            zkPrintf("Error: \"%s\" holds no image of %u bytes; the card shows a blank one\n", file, length);
    }
    zkFree(pBuffer);
    // Whichever image arrives last continues the save, even when its contents were unusable.
    if (--op.mArtPending == 0)
        op.WriteHeader();
}

// The write is asynchronous, so mHeader has to live until OnHeaderWritten frees it; a refused
// write leaves that to SaveFailed.
void Operation::WriteHeader()
{
    const s32 result = Card().WriteFileIconData(mFile, mHeader, MemCardFunctor(this, &Operation::OnHeaderWritten));
    if (result != CARD_READY)
        SaveFailed(result);
}

s32 Operation::OnHeaderWritten(u32, s32 result, void*)
{
    FreeBuffer(mHeader);
    if (result != CARD_READY)
        SaveFailed(result);
    else
        WriteRecord();
    return 0;
}

// Reached from OnMounted for an existing file and from OnHeaderWritten for a new one; mFile must
// be open in both cases.
void Operation::WriteRecord()
{
    MemCard& card = Card();
    // CheckSave rejects such a file on loading, so a record written into it could not be read
    // back.
    if (mFile->IconCfg.BannerFormat != SaveFile::kBannerFormat) {
        zkPrintf("Error: the memory card's save file has no banner; delete it to save again\n");
        SaveFailed(static_cast<s32>(SaveLoad::kInvalidSave));
        return;
    }
    const u32 size = PayloadSize();
    // Writes cover whole sectors: with 8192-byte sectors 18218 bytes become 24576, and the zeroed
    // tail is written too.
    const u32 length = card.AlignBytesToSectorSize(size + SaveFile::kRecordHeader);
    mRecord = static_cast<u8*>(zkMalloc(length, 32, true));
    std::memset(mRecord, 0, length);
    u8* payload = static_cast<u8*>(zkMalloc(size, 32, true));
    GameInfoManager::Instance()->GetMemoryCardData(payload);
    SaveFile::WriteRecord(mRecord, payload, size);
    // WriteRecord has copied the payload behind its size and checksum, so only mRecord must
    // outlive the asynchronous write.
    zkFree(payload);
    const s32 result = card.InternalWriteFile(mFile, mRecord, length, mFile->TotalHeaderSize,
                                              MemCardFunctor(this, &Operation::OnRecordWritten));
    if (result != CARD_READY)
        SaveFailed(result);
}

// The layer is finished with the buffer whatever the result, so it is freed first; the file is
// closed before End unmounts the card.
s32 Operation::OnRecordWritten(u32, s32 result, void*)
{
    FreeBuffer(mRecord);
    if (result != CARD_READY) {
        SaveFailed(result);
        return 0;
    }
    CloseFile();
    End(CARD_READY);
    return 0;
}

} // namespace

long SaveLoad::StartFileExistsCheck(int slot, Done done)
{
    return s_Operation.Start(Operation::EXISTS, slot, done, "Starting memory card file exists check!\n");
}

long SaveLoad::StartFormat(int slot, Done done)
{
    return s_Operation.Start(Operation::FORMAT, slot, done, "Starting memory card format\n");
}

long SaveLoad::StartDelete(int slot, Done done)
{
    return s_Operation.Start(Operation::DELETE, slot, done, "Starting memory card file delete\n");
}

long SaveLoad::StartLoad(int slot, Done done, bool read, bool testOnly)
{
    // A running load reads these flags in its later steps, so they change only when idle; Start
    // then refuses the call by itself.
    if (!s_bBusy) {
        s_Operation.mReadFile = read;
        s_Operation.mTestGameID = testOnly;
    }
    return s_Operation.Start(Operation::LOAD, slot, done, "Starting memory card load\n");
}

long SaveLoad::StartSave(int slot, Done done)
{
    return s_Operation.Start(Operation::SAVE, slot, done, "Starting memory card save\n");
}

// Keeps the answer of the last completed test. A load that fails or does not test leaves it alone,
// so it is meaningful only after a test load that reported 0.
bool SaveLoad::DidGameIDChange()
{
    return s_Operation.mGameIDChanged;
}

// Record and header are rounded up separately because the record starts on a sector of its own:
// 18218 bytes take 3 blocks and 8256 take 2, giving 5. Without the game's data the payload counts
// as 0 and the result is 3.
int SaveLoad::GetSaveBlockSize(int)
{
    const u32 sector = SaveFile::kSectorSize;
    return static_cast<int>((PayloadSize() + SaveFile::kRecordHeader + sector - 1) / sector +
                            (SaveFile::kHeaderSize + sector - 1) / sector);
}
