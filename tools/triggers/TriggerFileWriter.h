// The writer of trigger files (".trg"), shared by the data build and the tests, and its readable source form.
//
// Source form, one statement a line ('#' starts a comment line):
//   clip <name>                          the clip the following triggers belong to
//   trigger <frame> <name|0xID> [fn]     a trigger at a frame, by name (hashed) or id, with an optional script
//                                        function named as in the byte code
//   code                                 the rest of the file is byte-code assembler source
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

struct TriggerDesc {
    f32 m_Frame = 0.0f;
    u32 m_Trigger = 0;
    // The script function by name (looked up in the byte code's function table); when empty, m_ScriptFuncOffset
    // is written as given (0xFFFFFFFF: no script).
    std::string m_Function;
    u32 m_ScriptFuncOffset = 0xFFFFFFFFu;
};

struct TriggerClipDesc {
    std::string m_Name;  // hashed into the clip record
    std::vector<TriggerDesc> m_Triggers;
};

struct TriggerFileDesc {
    std::vector<TriggerClipDesc> m_Clips;
    std::vector<u8> m_Bytecode;  // one ".byte_code" image
};

// The file bytes: clip records sorted by name hash, each clip's triggers in the order given. Returns false with
// the reason in `error` for a named function the byte code lacks or a file too large for its 16-bit fields.
bool WriteTriggerFile(const TriggerFileDesc& desc, std::vector<u8>& out, std::string& error);

// Reads the source form (assembling its code). Returns false with "line N: what" in `error`.
bool ParseTriggerSource(const std::string& text, TriggerFileDesc& desc, std::string& error);
