// The memory-card layer: one object per card slot (g_MemCards, indexed by slot) over the platform's card library.
// Long operations start, return a code, and report once through a stored callable when the library's completion
// arrives (at a later retrace, on the main thread). Every call returns the library's result (0 success, negative
// failure) or MEMCARD_WRONG_STATE, changing nothing, when the object is in the wrong state for it.
#pragma once

#include "engine/qorra/src/card/MemCardFunctor.h"
#include "platform/card/CARD.h"

constexpr s32 MEMCARD_WRONG_STATE = -100;

class MemCard {
public:
    enum INTERNAL_STATE {
        IS_IDLE = 0,
        IS_ERROR = 1, // never entered
        IS_MOUNTING = 2,
        IS_CARDCHECK = 3,
        IS_MOUNTED = 4,
        IS_MOUNTED_ERROR = 5,
        IS_FORMATTING = 6,
        IS_CREATING = 7,
        IS_DELETING = 8,
        IS_READING = 9,
        IS_WRITING = 10,
        IS_WRITINGSTATUS = 11,
    };
    // The coarse state; it also picks the callable slot of m_CB.
    enum CARD_STATE {
        CS_IDLE = 0, // its callable is called on card removal
        CS_MOUNTING = 1,
        CS_MOUNTED = 2,
        CS_MOUNTED_ERROR = 3,
        CS_FORMATTING = 4,
        CS_CREATING = 5,
        CS_DELETING = 6,
        CS_READING = 7,
        CS_WRITING = 8,
        CS_END = 9,
    };

    struct CARD_INFO {
        s32 CardSize = 0;   // as the library's probe reports it
        s32 SectorSize = 0; // bytes per card block
        s32 FreeBytes = 0;
        s32 FreeFiles = 0;
    };

    // Where each part of a file's header lies, in bytes from the start of the file.
    struct ICON_DATA_INFO {
        u16 Comment1Offset = 0;
        u16 Comment2Offset = 0;
        u16 BannerOffset = 0;
        u16 BannerCLUTOffset = 0;
        u32 IconOffset[CARD_ICON_MAX] = {};
        u32 IconCLUTOffset = 0;
        void* pHeaderData = nullptr;
    };

    // How a file's header is built. Formats: 0 none, 1 8-bit paletted, 2 direct colour.
    struct ICON_CONFIG {
        u8 BannerFormat = 0;
        u8 IconCount = 0; // 0 to 8
        s8 IconFormat = 0; // one format for every icon
        s8 IconAnimType = 0; // 0 loop, CARD_STAT_ANIM_BOUNCE back and forth
        s8 IconSpeeds[CARD_ICON_MAX] = {}; // 1 to 3 frames of speed per icon; 0 ends the animation
        u32 HeaderSize = 0; // worked out by the layer

        // 64 + banner (3072 and a 512-byte palette when paletted, 6144 direct) + IconCount icons of IconFormat x
        // 1024 bytes + the shared 512-byte icon palette when the icons are paletted.
        u32 ComputeHeaderSize() const;
        void GetValidDataInfo(ICON_DATA_INFO& info) const;
    };

    struct MC_FILE {
        CARDFileInfo FileInfo;
        ICON_CONFIG IconCfg;
        u32 TotalHeaderSize = 0; // HeaderSize in whole sectors: the file's data starts there
    };

    static constexpr u32 kMaxOpenFiles = 16;

    explicit MemCard(u32 slot);

    // Only from IS_IDLE: probes, then mounts and checks the card; the callable gets the mount's result.
    s32 BeginCardAccess(const MemCardFunctor& cb);
    // 0 when the named file exists, CARD_NO_FILE when not. Any state.
    s32 FileExists(const char* pName);
    // Mounted only. Opens a file; `rFile` is the handle (null on failure); `pDataLength`, when given, receives the
    // file's length after its header.
    s32 OpenFile(const char* pName, MC_FILE*& rFile, u32* pDataLength);
    // Mounted only. Creates a file of the configuration's header and `dataSize` bytes (a null configuration is an
    // all-zero one; its HeaderSize is written back). The handle is void if the create then fails.
    s32 CreateFile(const char* pName, u32 dataSize, ICON_CONFIG* pConfig, MC_FILE*& rFile, const MemCardFunctor& cb);
    // Mounted only. Closing a record that a removal or a failed create voided returns MEMCARD_WRONG_STATE.
    s32 CloseFile(MC_FILE* pFile);
    // Mounted only. Closes the named file first when it is open.
    s32 DeleteFile(const char* pName, const MemCardFunctor& cb);
    // Mounted, or mounted with an error (the only call allowed then).
    s32 FormatCard(const MemCardFunctor& cb);
    // Mounted only. `offset` is in bytes from the start of the file; `pBuffer` stays valid until the callable.
    s32 InternalReadFile(MC_FILE* pFile, void* pBuffer, u32 length, u32 offset, const MemCardFunctor& cb);
    // Mounted only. A length that is not whole sectors is raised to them (with a diagnostic); `pBuffer` must hold
    // the raised length.
    s32 InternalWriteFile(MC_FILE* pFile, void* pBuffer, u32 length, u32 offset, const MemCardFunctor& cb);
    // Mounted only. Writes a new file's status from its configuration, then its whole header from `pHeader`
    // (TotalHeaderSize bytes, valid until the callable); the write callable gets the result.
    s32 WriteFileIconData(MC_FILE* pFile, void* pHeader, const MemCardFunctor& cb);
    // `bytes` rounded up to a multiple of the card's sector size.
    u32 AlignBytesToSectorSize(u32 bytes) const;

    // The library's completions, by slot.
    static void MountDoneCB(s32 chan, s32 result);
    static void CardCheckDoneCB(s32 chan, s32 result);
    static void FormatDoneCB(s32 chan, s32 result);
    static void CreateFileDoneCB(s32 chan, s32 result);
    static void DeleteFileDoneCB(s32 chan, s32 result);
    static void ReadFileDoneCB(s32 chan, s32 result);
    static void WriteFileDoneCB(s32 chan, s32 result);
    static void SetStatusDoneCB(s32 chan, s32 result);
    static void CardRemovedCB(s32 chan, s32 result);

    // Set once the card library is started.
    static bool s_InitDone;

    // The open-file table: records from a fixed pool, indexed by {name hash, record} pairs sorted by hash.
    class OpenFiles {
    public:
        // A free record, or null when all are taken.
        MC_FILE* Take();
        // Enters a record after every pair whose key is not above `key`.
        void Insert(u32 key, MC_FILE* pFile);
        // A record of the name (binary search on its hash), or null.
        MC_FILE* Find(const char* pName) const;
        bool Contains(const MC_FILE* pFile) const;
        // Removes the record's pair and releases it; false when it is not in the table.
        bool Remove(MC_FILE* pFile);
        void Clear();
        u32 Count() const { return m_Count; }

    private:
        struct Pair {
            u32 key;
            MC_FILE* pFile;
        };
        MC_FILE m_Pool[kMaxOpenFiles];
        bool m_Used[kMaxOpenFiles] = {};
        Pair m_Pairs[kMaxOpenFiles] = {};
        u32 m_Count = 0;
    };

    INTERNAL_STATE m_State = IS_IDLE;
    u32 m_Slot;
    CARD_STATE m_CardState = CS_IDLE;
    CARD_INFO m_CardInfo;
    MemCardFunctor m_CB[CS_END];
    OpenFiles m_OpenFiles;
    MC_FILE* m_pFileCB = nullptr; // the file of a pending create or header write
    void* m_pDataCB = nullptr;    // the header data of a pending header write

private:
    void SetStates(INTERNAL_STATE state, CARD_STATE cardState);
    void ReadFreeSpace();
    // Back to mounted after an operation, probing again: a card that is gone leaves the object idle.
    void ReturnToMounted();
    // Takes a record, enters it under the name and points `rFile` at it; null when the pool is full.
    MC_FILE* EnterFile(const char* pName, MC_FILE*& rFile);
    bool IsMounted() const { return m_State == IS_MOUNTED; }
    bool IsOpen(const MC_FILE* pFile) const { return pFile != nullptr && m_OpenFiles.Contains(pFile); }
};

// One per slot, indexed by slot number: the card library's completions receive only the slot.
extern MemCard g_MemCards[CARD_NUM_SLOTS];
