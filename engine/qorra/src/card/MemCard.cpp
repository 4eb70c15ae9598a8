// The memory-card layer's calls, its header layout and its open-file table.
#include "engine/qorra/src/card/MemCard.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"

#include <algorithm>
#include <iterator>

// Drives the memory-card slots through the CARD library, one object per slot. A slot must be
// mounted before files are used; each asynchronous operation checks the state, stores the caller's
// callback, marks the slot busy and starts the library call, undoing the state if the call is
// refused. Open files live in a fixed pool and are found through a list sorted by name hash. Each
// file starts with a header of comments, banner and icons, rounded up to whole sectors so that the
// data begins on a sector boundary.
bool MemCard::s_InitDone = false;
// Index and slot number must agree, because each object passes its slot to the library as the
// channel.
MemCard g_MemCards[CARD_NUM_SLOTS] = {MemCard(0), MemCard(1)};

namespace {

// Two comment lines of 32 bytes each, at offsets 0 and 32.
constexpr u32 kCommentBytes = 64;
constexpr u32 kBannerBytes = 3072; // per format step: 3072 paletted, 6144 direct colour
constexpr u32 kIconBytes = 1024;   // per format step and icon
constexpr u32 kPaletteBytes = 512;

// Offset just past the banner and its palette, where the icons begin. Format 0 has no banner and
// gives 64, format 1 gives 64 + 3072 + 512 = 3648, and format 2 gives 64 + 6144 = 6208.
u32 BannerEnd(const MemCard::ICON_CONFIG& c)
{
    return kCommentBytes + c.BannerFormat * kBannerBytes + (c.BannerFormat == 1 ? kPaletteBytes : 0);
}

u32 IconBytes(const MemCard::ICON_CONFIG& c)
{
    // The format is a signed byte; going through u8 first keeps a negative value from widening
    // into a huge count.
    return static_cast<u32>(static_cast<u8>(c.IconFormat)) * kIconBytes;
}

} // namespace

// The unrounded size. A format 1 banner with four format 1 icons takes 3648 + 4 * 1024 + 512 =
// 8256 bytes, the icons sharing one palette.
u32 MemCard::ICON_CONFIG::ComputeHeaderSize() const
{
    return BannerEnd(*this) + IconCount * IconBytes(*this) + (IconFormat == 1 ? kPaletteBytes : 0);
}

void MemCard::ICON_CONFIG::GetValidDataInfo(ICON_DATA_INFO& info) const
{
    info.Comment1Offset = 0;
    info.Comment2Offset = 32;
    info.BannerOffset = kCommentBytes;
    // A paletted banner has its colours right after the 3072 image bytes, at 3136. Other formats
    // have no palette, and the offset just repeats the banner's.
    info.BannerCLUTOffset = static_cast<u16>(kCommentBytes + (BannerFormat == 1 ? kBannerBytes : 0));
    const u32 count = std::min<u32>(IconCount, CARD_ICON_MAX);
    u32 at = BannerEnd(*this);
    for (u32 i = 0; i < CARD_ICON_MAX; ++i) {
        // Entries past the last icon all get the end offset. With a format 1 banner and two format
        // 1 icons the offsets are 3648 and 4672, then 5696 for the rest and for the palette.
        info.IconOffset[i] = at;
        if (i < count)
            at += IconBytes(*this);
    }
    // The icon palette follows the last icon.
    info.IconCLUTOffset = at;
}

// Reserves a pool record and resets it, so nothing of an earlier file remains. Find and Contains
// do not see the record until Insert lists it. Null means the pool is full.
MemCard::MC_FILE* MemCard::OpenFiles::Take()
{
    for (u32 i = 0; i < kMaxOpenFiles; ++i) {
        if (!m_Used[i]) {
            m_Used[i] = true;
            m_Pool[i] = MC_FILE{};
            return &m_Pool[i];
        }
    }
    return nullptr;
}

// Keeps the pairs sorted by key for the binary search in Find; equal keys stay in the order they
// were opened. It checks no bound itself and relies on a successful Take before it.
void MemCard::OpenFiles::Insert(u32 key, MC_FILE* pFile)
{
    Pair* at = std::upper_bound(m_Pairs, m_Pairs + m_Count, key, [](u32 k, const Pair& p) { return k < p.key; });
    // Moves from the back because source and target overlap; a forward move would overwrite pairs
    // not yet shifted.
    std::move_backward(at, m_Pairs + m_Count, m_Pairs + m_Count + 1);
    *at = Pair{key, pFile};
    ++m_Count;
}

// Names are compared by hash, and among equal keys the earliest opened file is returned.
MemCard::MC_FILE* MemCard::OpenFiles::Find(const char* pName) const
{
    const u32 key = zkStringHash(pName);
    const Pair* at = std::lower_bound(m_Pairs, m_Pairs + m_Count, key, [](const Pair& p, u32 k) { return p.key < k; });
    return at != m_Pairs + m_Count && at->key == key ? at->pFile : nullptr;
}

// Compares addresses without reading through the pointer, so null or a pointer from elsewhere just
// gives false.
bool MemCard::OpenFiles::Contains(const MC_FILE* pFile) const
{
    return std::any_of(m_Pairs, m_Pairs + m_Count, [&](const Pair& p) { return p.pFile == pFile; });
}

bool MemCard::OpenFiles::Remove(MC_FILE* pFile)
{
    Pair* at = std::find_if(m_Pairs, m_Pairs + m_Count, [&](const Pair& p) { return p.pFile == pFile; });
    if (at == m_Pairs + m_Count)
        return false;
    std::move(at + 1, m_Pairs + m_Count, at);
    --m_Count;
    // The position in the pool follows from the pointer, which the search above has shown to be
    // one of ours. The record's contents stay until Take hands it out again.
    m_Used[pFile - m_Pool] = false;
    return true;
}

// Forgets the files without closing them on the card.
void MemCard::OpenFiles::Clear()
{
    std::fill(std::begin(m_Used), std::end(m_Used), false);
    m_Count = 0;
}

MemCard::MemCard(u32 slot) : m_Slot(slot) {}

// The two states are set together so that they cannot drift apart. The internal one is finer: a
// status write is IS_WRITINGSTATUS but shows as CS_WRITING.
void MemCard::SetStates(INTERNAL_STATE state, CARD_STATE cardState)
{
    m_State = state;
    m_CardState = cardState;
}

void MemCard::ReadFreeSpace()
{
    CARDFreeBlocks(static_cast<s32>(m_Slot), &m_CardInfo.FreeBytes, &m_CardInfo.FreeFiles);
}

void MemCard::ReturnToMounted()
{
    SetStates(IS_MOUNTED, CS_MOUNTED);
    // The probe refreshes the card and sector size and shows whether the card is still there. If
    // not, the slot drops back to idle and must be mounted again.
    if (CARDProbeEx(static_cast<s32>(m_Slot), &m_CardInfo.CardSize, &m_CardInfo.SectorSize) != CARD_READY)
        SetStates(IS_IDLE, CS_IDLE);
}

// Lists the file before the card has opened or created it, because those calls fill in the pooled
// record. A caller whose card call then fails must remove the entry and clear rFile. With a full
// pool, rFile is left as it was.
MemCard::MC_FILE* MemCard::EnterFile(const char* pName, MC_FILE*& rFile)
{
    MC_FILE* pFile = m_OpenFiles.Take();
    if (pFile == nullptr) {
        zkPrintf("Error: memory card slot %u: cannot open \"%s\": %u files are open already\n", m_Slot, pName,
            kMaxOpenFiles);
        return nullptr;
    }
    m_OpenFiles.Insert(zkStringHash(pName), pFile);
    rFile = pFile;
    return pFile;
}

u32 MemCard::AlignBytesToSectorSize(u32 bytes) const
{
    const u32 sector = static_cast<u32>(m_CardInfo.SectorSize);
    // With no known sector size the length passes through unchanged, which also avoids dividing by
    // zero.
    if (m_CardInfo.SectorSize <= 0)
        return bytes;
    // With 8192-byte sectors, 8256 becomes 16384, while 8192 and 0 stay as they are.
    return (bytes + sector - 1) / sector * sector;
}

s32 MemCard::BeginCardAccess(const MemCardFunctor& cb)
{
    if (m_State != IS_IDLE)
        return MEMCARD_WRONG_STATE;
    // Callback and state are set before the mount starts, so the completion finds them however
    // soon it comes.
    m_CB[CS_MOUNTING] = cb;
    const s32 chan = static_cast<s32>(m_Slot);
    // Probing first fills in the sector size that later rounding depends on, and reports an absent
    // or busy card without a mount attempt.
    s32 result = CARDProbeEx(chan, &m_CardInfo.CardSize, &m_CardInfo.SectorSize);
    if (result != CARD_READY) {
        SetStates(IS_IDLE, CS_IDLE);
        return result;
    }
    SetStates(IS_MOUNTING, CS_MOUNTING);
    result = CARDMountAsync(chan, &CardRemovedCB, &MountDoneCB);
    if (result != CARD_READY)
        SetStates(IS_IDLE, CS_IDLE);
    return result;
}

// Answers with the card's own result code, where CARD_READY means the file is there. The handle is
// closed at once and no table entry is made.
s32 MemCard::FileExists(const char* pName)
{
    CARDFileInfo info;
    const s32 result = CARDOpen(static_cast<s32>(m_Slot), pName, &info);
    if (result == CARD_READY)
        CARDClose(&info);
    return result;
}

// Works synchronously, so there is no callback and the slot stays mounted. The header layout is
// rebuilt from the file's status entry rather than read from its contents.
s32 MemCard::OpenFile(const char* pName, MC_FILE*& rFile, u32* pDataLength)
{
    if (!IsMounted())
        return MEMCARD_WRONG_STATE;
    MC_FILE* pFile = EnterFile(pName, rFile);
    if (pFile == nullptr)
        return CARD_IO_ERROR;
    s32 result = CARDOpen(static_cast<s32>(m_Slot), pName, &pFile->FileInfo);
    CARDStat stat;
    if (result == CARD_READY) {
        result = CARDGetStatus(static_cast<s32>(m_Slot), pFile->FileInfo.fileNo, &stat);
        // The card has the file open by now, so it must be closed before the entry is dropped.
        if (result != CARD_READY)
            CARDClose(&pFile->FileInfo);
    }
    if (result != CARD_READY) {
        m_OpenFiles.Remove(pFile);
        rFile = nullptr;
        return result;
    }
    ICON_CONFIG& cfg = pFile->IconCfg;
    cfg.BannerFormat = stat.bannerFormat & CARD_STAT_BANNER_MASK;
    // The first icon's format stands for all of them.
    cfg.IconFormat = static_cast<s8>(CARDStatIconFormat(stat, 0));
    cfg.IconAnimType = static_cast<s8>(stat.bannerFormat & CARD_STAT_ANIM_BOUNCE);
    cfg.IconCount = 0;
    for (u32 i = 0; i < CARD_ICON_MAX; ++i) {
        cfg.IconSpeeds[i] = static_cast<s8>(CARDStatIconSpeed(stat, i));
        // A speed of 0 ends the animation, so speeds of 1, 1, 0 give two icons.
        if (cfg.IconSpeeds[i] == 0)
            break;
        ++cfg.IconCount;
    }
    cfg.HeaderSize = cfg.ComputeHeaderSize();
    pFile->TotalHeaderSize = AlignBytesToSectorSize(cfg.HeaderSize);
    if (pDataLength != nullptr) {
        // A file shorter than its own header (a damaged one) has no data.
        const u32 length = pFile->FileInfo.length;
        *pDataLength = length > pFile->TotalHeaderSize ? length - pFile->TotalHeaderSize : 0;
    }
    return CARD_READY;
}

// On success rFile is set at once, but the file can be used only after the callback, as the slot
// is busy until then. A null pConfig uses the default layout.
s32 MemCard::CreateFile(const char* pName, u32 dataSize, ICON_CONFIG* pConfig, MC_FILE*& rFile, const MemCardFunctor& cb)
{
    if (!IsMounted())
        return MEMCARD_WRONG_STATE;
    MC_FILE* pFile = EnterFile(pName, rFile);
    if (pFile == nullptr)
        return CARD_IO_ERROR;
    m_CB[CS_CREATING] = cb;
    m_pFileCB = pFile;
    ICON_CONFIG config = pConfig != nullptr ? *pConfig : ICON_CONFIG{};
    config.HeaderSize = config.ComputeHeaderSize();
    // Hands the computed size back so that the caller can lay out a matching header.
    if (pConfig != nullptr)
        pConfig->HeaderSize = config.HeaderSize;
    pFile->IconCfg = config;
    pFile->TotalHeaderSize = AlignBytesToSectorSize(config.HeaderSize);
    SetStates(IS_CREATING, CS_CREATING);
    // Header and data are rounded separately, which puts the data on a sector boundary. With
    // 8192-byte sectors, an 8256-byte header and 100 bytes of data take 16384 + 8192 = 24576
    // bytes.
    const s32 result = CARDCreateAsync(static_cast<s32>(m_Slot), pName,
        pFile->TotalHeaderSize + AlignBytesToSectorSize(dataSize), &pFile->FileInfo, &CreateFileDoneCB);
    if (result != CARD_READY) {
        m_OpenFiles.Remove(pFile);
        m_pFileCB = nullptr;
        rFile = nullptr;
        SetStates(IS_MOUNTED, CS_MOUNTED);
    }
    return result;
}

s32 MemCard::CloseFile(MC_FILE* pFile)
{
    if (!IsMounted() || !IsOpen(pFile))
        return MEMCARD_WRONG_STATE;
    pFile->TotalHeaderSize = 0;
    const s32 result = CARDClose(&pFile->FileInfo);
    // The entry goes only once the card has closed the file; after a failure it stays listed and
    // the close can be tried again.
    if (result == CARD_READY)
        m_OpenFiles.Remove(pFile);
    return result;
}

s32 MemCard::DeleteFile(const char* pName, const MemCardFunctor& cb)
{
    if (!IsMounted())
        return MEMCARD_WRONG_STATE;
    m_CB[CS_DELETING] = cb;
    // A name may be open more than once, so this repeats until none is left. Each pass removes one
    // entry, so the loop ends.
    while (MC_FILE* pOpen = m_OpenFiles.Find(pName)) {
        CARDClose(&pOpen->FileInfo);
        m_OpenFiles.Remove(pOpen);
    }
    SetStates(IS_DELETING, CS_DELETING);
    const s32 result = CARDDeleteAsync(static_cast<s32>(m_Slot), pName, &DeleteFileDoneCB);
    if (result != CARD_READY)
        SetStates(IS_MOUNTED, CS_MOUNTED);
    return result;
}

s32 MemCard::FormatCard(const MemCardFunctor& cb)
{
    // A card that mounted with an error may be formatted too, unlike the file operations, which
    // need a mounted slot.
    if (m_State != IS_MOUNTED && m_State != IS_MOUNTED_ERROR)
        return MEMCARD_WRONG_STATE;
    m_CB[CS_FORMATTING] = cb;
    SetStates(IS_FORMATTING, CS_FORMATTING);
    const s32 result = CARDFormatAsync(static_cast<s32>(m_Slot), &FormatDoneCB);
    // A refused format leaves the slot idle, not mounted, so BeginCardAccess has to run again.
    if (result != CARD_READY)
        SetStates(IS_IDLE, CS_IDLE);
    return result;
}

// The offset is passed on unchanged and counts from the start of the file, header included. The
// buffer must stay valid until the callback, since the read goes on after the return.
s32 MemCard::InternalReadFile(MC_FILE* pFile, void* pBuffer, u32 length, u32 offset, const MemCardFunctor& cb)
{
    if (!IsMounted() || !IsOpen(pFile))
        return MEMCARD_WRONG_STATE;
    m_CB[CS_READING] = cb;
    SetStates(IS_READING, CS_READING);
    const s32 result = CARDReadAsync(&pFile->FileInfo, pBuffer, static_cast<s32>(length), static_cast<s32>(offset),
        &ReadFileDoneCB);
    if (result != CARD_READY)
        SetStates(IS_MOUNTED, CS_MOUNTED);
    return result;
}

s32 MemCard::InternalWriteFile(MC_FILE* pFile, void* pBuffer, u32 length, u32 offset, const MemCardFunctor& cb)
{
    if (!IsMounted() || !IsOpen(pFile))
        return MEMCARD_WRONG_STATE;
    // The card writes whole sectors. The buffer must therefore hold the raised length: a request
    // for 100 bytes with 8192-byte sectors reads 8192 bytes from it.
    const u32 raised = AlignBytesToSectorSize(length);
    if (raised != length) {
        zkPrintf("MemCard::WriteFile - Length %d not a multiple of card sector size %d, increasing length to %d\n",
            static_cast<int>(length), static_cast<int>(m_CardInfo.SectorSize), static_cast<int>(raised));
    }
    m_CB[CS_WRITING] = cb;
    SetStates(IS_WRITING, CS_WRITING);
    const s32 result = CARDWriteAsync(&pFile->FileInfo, pBuffer, static_cast<s32>(raised), static_cast<s32>(offset),
        &WriteFileDoneCB);
    if (result != CARD_READY)
        SetStates(IS_MOUNTED, CS_MOUNTED);
    return result;
}

// Writes the banner and icon description into the file's status entry. The header itself is not
// written here; its pointer is only remembered once the status write has started, so the buffer
// must outlive this call.
s32 MemCard::WriteFileIconData(MC_FILE* pFile, void* pHeader, const MemCardFunctor& cb)
{
    if (!IsMounted() || !IsOpen(pFile))
        return MEMCARD_WRONG_STATE;
    const s32 chan = static_cast<s32>(m_Slot);
    CARDStat stat;
    // Starts from the current entry so that fields not set below keep their values.
    s32 result = CARDGetStatus(chan, pFile->FileInfo.fileNo, &stat);
    if (result != CARD_READY)
        return result;
    const ICON_CONFIG& cfg = pFile->IconCfg;
    stat.commentAddr = 0;
    // The picture data begins right after the 64 comment bytes, matching BannerOffset.
    stat.iconAddr = 64;
    stat.bannerFormat = static_cast<u8>((stat.bannerFormat & ~(CARD_STAT_BANNER_MASK | CARD_STAT_ANIM_BOUNCE)) |
                                        (cfg.BannerFormat & CARD_STAT_BANNER_MASK) |
                                        (cfg.IconAnimType & CARD_STAT_ANIM_BOUNCE));
    for (u32 i = 0; i < CARD_ICON_MAX; ++i) {
        // Unused slots are cleared, and the speed of 0 is what OpenFile later takes as the end of
        // the icons.
        const bool used = i < cfg.IconCount;
        CARDStatSetIconFormat(stat, i, used ? static_cast<u32>(cfg.IconFormat) : 0);
        CARDStatSetIconSpeed(stat, i, used ? static_cast<u32>(cfg.IconSpeeds[i]) : 0);
    }
    m_CB[CS_WRITING] = cb;
    SetStates(IS_WRITINGSTATUS, CS_WRITING);
    result = CARDSetStatusAsync(chan, pFile->FileInfo.fileNo, &stat, &SetStatusDoneCB);
    if (result == CARD_READY) {
        m_pFileCB = pFile;
        m_pDataCB = pHeader;
    } else {
        SetStates(IS_MOUNTED, CS_MOUNTED);
    }
    return result;
}
