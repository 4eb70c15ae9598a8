// Trigger files (".trg"): the named moments of a character kind's clips, and the byte code their scripts run.
//
// Layout, big-endian: a 12-byte header {thumbprint u32, version u16, clip count u16, byte-code offset u16,
// reserved u16}; one clip record {clip name hash u32, trigger count u16, first trigger u16} per clip, sorted by
// hash (unsigned); the trigger records {frame f32, trigger id u32, script function offset u32} that follow up to
// the byte-code offset; then one byte-code image to the end of the file.
#pragma once

#include "engine/global/src/core/zkTypes.h"

namespace TriggerFile {
constexpr u32 HEADER_SIZE = 12;
constexpr u32 HEADER_THUMBPRINT = 0;
constexpr u32 HEADER_VERSION = 4;
constexpr u32 HEADER_ANIM_COUNT = 6;
constexpr u32 HEADER_BYTECODE_OFFSET = 8;
constexpr u32 ANIM_RECORD_SIZE = 8;
constexpr u32 TRIGGER_RECORD_SIZE = 12;
// Written by the tool; the reader does not examine it.
constexpr u32 THUMBPRINT = 0x5A4B5447u; // "ZKTG"
constexpr u16 VERSION = 1;
// The script function offset of a trigger without a script.
constexpr u32 NO_SCRIPT = 0xFFFFFFFFu;
} // namespace TriggerFile

// One clip's entry, in native order (the key first, for zkBSearch).
struct TriggerAnimRecord {
    u32 m_AnimNameHash;
    u16 m_TriggerCount;
    u16 m_TriggerOffset;
};

struct TriggerRecord {
    f32 m_Frame;             // frame within the clip
    u32 m_Trigger;           // zkStringHash of the trigger's name
    u32 m_ScriptFuncOffset;  // code offset of its script function, or TriggerFile::NO_SCRIPT
};

// A trigger file read whole and checked. The file is untrusted: every record range lies inside the file, each
// clip's triggers lie inside the trigger records, and the byte code starts inside the file. Script offsets are
// checked against the byte code by whoever attaches it. A file that fails a check is reported ("Error: ") and is
// not valid.
class BinaryTriggerFile {
public:
    // Loads `pFileName` from the top of the heap (32-byte aligned). A missing file is reported and not valid.
    explicit BinaryTriggerFile(const char* pFileName);
    // Reads `size` bytes at `pData` (copied). `pName` names the file in reports.
    BinaryTriggerFile(const void* pData, u32 size, const char* pName);
    ~BinaryTriggerFile();
    BinaryTriggerFile(const BinaryTriggerFile&) = delete;
    BinaryTriggerFile& operator=(const BinaryTriggerFile&) = delete;

    bool IsValid() const { return m_bValid; }
    // The record of the clip whose name hashes to `hash`, or null (always null when not valid).
    const TriggerAnimRecord* FindAnim(u32 hash) const;
    // Trigger record `index` (below GetTriggerCount).
    TriggerRecord GetTrigger(u32 index) const;
    u32 GetTriggerCount() const { return m_TriggerCount; }
    const u8* GetByteCode() const { return m_pFileData + m_BytecodeOffset; }
    u32 GetByteCodeSize() const { return m_FileSize - m_BytecodeOffset; }
    const char* GetName() const { return m_pName; }

private:
    void Check();

    const char* m_pName = "";
    u32 m_FileSize = 0;
    u8* m_pFileData = nullptr;                  // the whole file, owned
    TriggerAnimRecord* m_pFirstAnim = nullptr;  // the clip records read into native order, owned
    u32 m_AnimCount = 0;
    u32 m_FirstTrigger = 0;                     // file offset of the first trigger record
    u32 m_TriggerCount = 0;
    u32 m_BytecodeOffset = 0;
    bool m_bValid = false;
};
