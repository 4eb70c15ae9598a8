// The byte-code script machine: a small stack machine with 32-bit stack words and 16-bit instructions, entered by
// function name hash. Each script language derives from it and supplies its natives through DoFunctionCall.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// Runs one attached ".byte_code" image in place. The image is never written and never trusted: it is checked when
// attached, and every instruction checks its own operands, so a bad image or a fault at run time ends with one
// "Error: " line and a finished script. Main thread only.
//
// Positions instead of addresses: the instruction pointer is a byte offset into the code segment, the stack
// pointers are word indexes into the stack, and a pushed string is its byte offset into the string segment. A
// return address on the stack is the code offset of the call word; RETURN_SENTINEL marks the outermost frame and
// differs from every real code offset (those are even).
class InterpreterCore {
public:
    static constexpr u32 RETURN_SENTINEL = 0xFFFFFFFFu;
    static constexpr u32 NO_POSITION = 0xFFFFFFFFu;  // m_IP of a finished or detached script
    // A Run that executes this many instructions without a native waiting is a runaway script and is finished.
    static constexpr u32 DEFAULT_STEP_LIMIT = 1u << 20;
    // Runs nested through natives that start functions (CallFunction inside DoFunctionCall) deeper than this
    // finish the script instead of exhausting the host stack.
    static constexpr u32 MAX_RUN_NESTING = 8;

    enum eRunState : u32 { RUN_IDLE = 0, RUN_RUNNING = 1, RUN_FINISHED = 2 };

    // Allocates `stackSize` 32-bit words with zkMalloc. Every script language here passes 10.
    // Detached until LoadByteCode: Run does nothing and IsFinished is true.
    explicit InterpreterCore(u32 stackSize, u32 stepLimit = DEFAULT_STEP_LIMIT);
    // Frees the stack; the image belongs to whoever loaded it.
    virtual ~InterpreterCore();
    InterpreterCore(const InterpreterCore&) = delete;
    InterpreterCore& operator=(const InterpreterCore&) = delete;

    // Attaches the image of `size` bytes at `pData` (any alignment; kept alive by the caller while attached) and
    // makes it idle at the first word of its code segment. m_Return and m_Stop keep their values.
    // Returns false, after an "Error: " line, when the image is malformed (bad signature, sizes past the end,
    // unsorted function table, an entry outside the code, an unterminated string segment); the interpreter is then
    // detached and finished.
    bool LoadByteCode(const void* pData, u32 size);
    // Reads the disc file `pPath` whole (a zkMalloc block from the start of the heap, 32-byte aligned) and
    // attaches it with LoadByteCode. Returns the image, which the caller frees with zkFree after Detach; null when
    // the file is missing, empty or malformed, after an "Error: " line naming `pWhat` ("the sound-event script")
    // and the path; the interpreter is then detached and finished.
    void* LoadByteCodeFile(const char* pPath, const char* pWhat);
    // Forgets the attached image (before its owner frees it): detached and finished.
    void Detach();
    // Whether the function table has an entry for `hash` (zkStringHash of the name). False when detached.
    bool FunctionExists(u32 hash) const;
    // Abandons whatever ran or waited, then runs the function `hash` (the last entry among equal hashes) until it
    // waits or finishes. An unknown hash is reported and leaves the script finished.
    void CallFunction(u32 hash);
    // As CallFunction, entering at byte offset `entryOffset` of the code segment (even, inside the segment).
    void CallFunctionAt(u32 entryOffset);
    // Starts (pushing the return sentinel) or resumes the script; returns when a native waits or it finishes.
    // Does nothing when finished or detached.
    void Run();
    // Executes the one instruction at m_IP.
    void Step();
    // Called by a native that must wait: undoes its pops and stops Run; the native runs again with the same
    // arguments at the next Run.
    void StopWithUndo();
    bool IsFinished() const { return m_RunState == RUN_FINISHED; }
    // Bytes of code in the attached image; 0 when detached.
    u32 CodeSize() const { return m_Header == nullptr ? 0 : m_CodeSize; }

protected:
    // Runs native `func`. A native pops its arguments (the last pushed comes off first) with PopWord, PopFloat
    // and PopString, may wait with StopWithUndo, and reports a number it does not know with UnknownNative.
    virtual void DoFunctionCall(u32 func) = 0;

    // Native helpers. A pop past the stack base is a fault: it is reported, the script finishes and 0 comes back.
    u32 PopWord();
    f32 PopFloat();
    // Pops a string argument and resolves it with StringAt.
    const char* PopString();
    // The text at byte offset `word` of the string segment, the one way every language turns a string argument
    // into text. An offset outside the segment is a fault and gives "".
    const char* StringAt(u32 word);
    // For DoFunctionCall: a native number the language does not know (a fault, not a debug stop).
    void UnknownNative(u32 func);
    // The attached image's string segment and its size in bytes; null and 0 while detached. For languages that
    // keep string arguments beyond the native call and must tell them apart from other text.
    const char* StringSegment(u32* pSize) const
    {
        *pSize = m_Header != nullptr ? m_StringSize : 0;
        return m_Header != nullptr ? reinterpret_cast<const char*>(m_Header + m_StringSegment) : nullptr;
    }
    // Reports "Error: script fault ..." with the code offset and finishes the script.
    void Fault(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Ends the script at once: it counts as finished and Run does nothing until the next call.
    void Finish();

    u32 m_Return = 0;                 // the Return register
    const u8* m_Header = nullptr;     // the attached image; null while detached
    u32* m_StackSegment = nullptr;    // m_StackSize words, owned
    u32 m_IP = NO_POSITION;           // code offset of the word executed next
    u32 m_SP = 0;                     // stack index of the next free word; the stack grows upwards
    u32 m_BP = 0;                     // stack index of the current frame's slot 0
    u32 m_SavedSP = 0;                // m_SP just before the running native was called
    u32 m_Stop : 1 = 0;               // the running Run must return
    u32 m_RunState : 2 = RUN_FINISHED; // eRunState

private:
    // Address of the function-table entry for `hash` (the last among equal hashes), or null.
    const u8* FindFunction(u32 hash) const;
    bool Push(u32 value);
    bool Pop(u32& value);
    // Stack index of slot `arg` (a signed byte) of the current frame, or false (after a fault) when it is not a
    // live word of the stack.
    bool SlotIndex(u8 arg, u32& index);
    void Operation(u16 word);
    void Reset();

    u32 m_StackSize = 0;
    u32 m_StepLimit = DEFAULT_STEP_LIMIT;
    u32 m_RunNesting = 0;
    u32 m_Attachment = 0;  // changes whenever the stack is reset, so a native that restarted the script is noticed

    // Positions inside the attached image, checked against its size at attach time.
    u32 m_NumFunctions = 0;
    u32 m_FunctionTable = 0;
    u32 m_DataSegment = 0;
    u32 m_DataWords = 0;
    u32 m_CodeSegment = 0;
    u32 m_CodeSize = 0;
    u32 m_StringSegment = 0;
    u32 m_StringSize = 0;
};
