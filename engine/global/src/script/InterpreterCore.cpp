// The byte-code script machine: attaching and checking an image, entering functions, and the instruction set.
#include "engine/global/src/script/InterpreterCore.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/script/ByteCode.h"

#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>

using namespace ByteCode;

namespace {

// Big-endian reads of image fields (local until the engine has shared byte-order helpers).
u32 ReadBE32(const u8* p)
{
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}
u16 ReadBE16(const u8* p)
{
    return static_cast<u16>((p[0] << 8) | p[1]);
}

}  // namespace

InterpreterCore::InterpreterCore(u32 stackSize, u32 stepLimit)
    : m_StackSize(stackSize), m_StepLimit(stepLimit)
{
    // A stack size of 0 still allocates one word, but m_StackSize stays 0, so Push faults before
    // it writes there.
    const size_t words = stackSize == 0 ? 1 : stackSize;
    m_StackSegment = static_cast<u32*>(zkMalloc(words * sizeof(u32)));
    // The locals made by enter are not cleared; a zeroed stack keeps a script that reads one before writing it
    // deterministic.
    std::memset(m_StackSegment, 0, words * sizeof(u32));
}

InterpreterCore::~InterpreterCore()
{
    zkFree(m_StackSegment);
}

void InterpreterCore::Detach()
{
    m_Header = nullptr;
    m_IP = NO_POSITION;
    m_RunState = RUN_FINISHED;
    // A Step that is waiting for its native to return compares this number and stops when it has
    // changed, so detaching from inside a native is noticed.
    ++m_Attachment;
}

void* InterpreterCore::LoadByteCodeFile(const char* pPath, const char* pWhat)
{
    // Detaching first means that a failed load leaves nothing attached, not the former image. On
    // success the returned block is the one m_Header points into, so it must stay allocated while
    // it is attached.
    Detach();
    u32 size = 0;
    void* pImage = zkLoadEntireFile(pPath, &size, 32, AllocateStart);
    if (pImage == nullptr) {
        // zkLoadEntireFile gives nothing for an empty file.
        zkPrintf("Error: %s \"%s\" is missing or empty; it is not run\n", pWhat, pPath);
        return nullptr;
    }
    if (!LoadByteCode(pImage, size)) {
        zkPrintf("Error: %s \"%s\" is damaged; it is not run\n", pWhat, pPath);
        zkFree(pImage);
        return nullptr;
    }
    return pImage;
}

bool InterpreterCore::LoadByteCode(const void* pData, u32 size)
{
    // Detached and finished until the image passes every check.
    m_Header = nullptr;
    m_IP = NO_POSITION;
    m_RunState = RUN_FINISHED;
    ++m_Attachment;

    const u8* p = static_cast<const u8*>(pData);
    if (p == nullptr || size < HEADER_SIZE) {
        zkPrintf("Error: byte code image too small (%u bytes)\n", p == nullptr ? 0u : size);
        return false;
    }
    const u32 signature = ReadBE32(p + HEADER_SIGNATURE);
    if (signature != SIGNATURE) {
        zkPrintf("Error: byte code image has a bad signature 0x%08X\n", signature);
        return false;
    }
    const u32 numFunctions = ReadBE32(p + HEADER_NUM_FUNCTIONS);
    const u32 dataSize = ReadBE32(p + HEADER_DATA_SIZE);
    const u32 codeSize = ReadBE32(p + HEADER_CODE_SIZE);
    const u32 stringSize = ReadBE32(p + HEADER_STRING_SIZE);
    // Summed in 64 bits because 0x20000000 functions of 8 bytes would wrap to 0 in 32. Once the
    // total fits, the 32-bit offsets below cannot wrap either. With 2 functions, 8 bytes of data,
    // 10 of code and 6 of strings the total is 76, and the segments start at 52, 60 and 70.
    const u64 total = u64(HEADER_SIZE) + u64(numFunctions) * ENTRY_SIZE + dataSize + codeSize + stringSize;
    if (total > size) {
        zkPrintf("Error: byte code image needs %llu bytes but has %u\n", static_cast<unsigned long long>(total),
                 size);
        return false;
    }
    if (dataSize % DATA_WORD_SIZE != 0 || codeSize % INSTRUCTION_SIZE != 0) {
        zkPrintf("Error: byte code image has a data segment of %u or a code segment of %u bytes\n", dataSize,
                 codeSize);
        return false;
    }
    const u32 functionTable = HEADER_SIZE;
    const u32 dataSegment = functionTable + numFunctions * ENTRY_SIZE;
    const u32 codeSegment = dataSegment + dataSize;
    const u32 stringSegment = codeSegment + codeSize;
    for (u32 i = 0; i < numFunctions; ++i) {
        const u8* pEntry = p + functionTable + i * ENTRY_SIZE;
        // The call instruction clears bit 0, so the word there must lie inside the code.
        const u32 offset = ReadBE32(pEntry + ENTRY_OFFSET) & ~1u;
        if (u64(offset) + INSTRUCTION_SIZE > codeSize) {
            zkPrintf("Error: byte code function %u enters at 0x%X, outside its %u bytes of code\n", i, offset,
                     codeSize);
            return false;
        }
        // Binary search needs ascending hashes; equal hashes are allowed (the last one is found).
        if (i > 0 && ReadBE32(pEntry + ENTRY_HASH) < ReadBE32(pEntry - ENTRY_SIZE + ENTRY_HASH)) {
            zkPrintf("Error: byte code function table is not sorted at entry %u\n", i);
            return false;
        }
    }
    // Natives read strings up to their terminator: the last one must end inside the segment.
    if (stringSize > 0 && p[stringSegment + stringSize - 1] != 0) {
        zkPrintf("Error: byte code string segment does not end with a terminator\n");
        return false;
    }

    m_Header = p;
    m_NumFunctions = numFunctions;
    m_FunctionTable = functionTable;
    m_DataSegment = dataSegment;
    m_DataWords = dataSize / DATA_WORD_SIZE;
    m_CodeSegment = codeSegment;
    m_CodeSize = codeSize;
    m_StringSegment = stringSegment;
    m_StringSize = stringSize;
    // Leaves the machine idle; with m_IP at 0, a Run straight after attaching starts at the first
    // code word.
    Reset();
    m_IP = 0;
    return true;
}

bool InterpreterCore::FunctionExists(u32 hash) const
{
    return FindFunction(hash) != nullptr;
}

const u8* InterpreterCore::FindFunction(u32 hash) const
{
    if (m_Header == nullptr || m_NumFunctions == 0)
        return nullptr;
    // The engine's hash-table search: among equal hashes the last entry answers.
    const u8* pTable = m_Header + m_FunctionTable;
    // Entries up to lo have hashes not above the wanted one, and entries past hi have greater
    // ones. For 20 in {10, 20, 20, 30}, lo goes from -1 to 1 to 2 while hi stays 3. Entry 3 does
    // not match, so entry 2, the last of the equal ones, answers.
    s64 lo = -1;
    s64 hi = s64(m_NumFunctions) - 1;
    while (hi - lo > 1) {
        const s64 mid = (lo + hi) / 2;
        if (ReadBE32(pTable + mid * ENTRY_SIZE + ENTRY_HASH) > hash)
            hi = mid;
        else
            lo = mid;
    }
    // The loop may end without ever having compared entry hi, so both ends are tested here, the
    // higher one first.
    if (ReadBE32(pTable + hi * ENTRY_SIZE + ENTRY_HASH) == hash)
        return pTable + hi * ENTRY_SIZE;
    if (lo >= 0 && ReadBE32(pTable + lo * ENTRY_SIZE + ENTRY_HASH) == hash)
        return pTable + lo * ENTRY_SIZE;
    return nullptr;
}

void InterpreterCore::CallFunction(u32 hash)
{
    if (m_Header == nullptr) {
        zkPrintf("Error: script function 0x%08X called with no byte code attached\n", hash);
        return;
    }
    const u8* pEntry = FindFunction(hash);
    if (pEntry == nullptr) {
        // An unknown function still ends whatever was running. Reset raises m_Attachment, so if a
        // native made this call, its Step does not go on with the old script.
        Reset();
        zkPrintf("Error: no script function with hash 0x%08X\n", hash);
        Finish();
        return;
    }
    CallFunctionAt(ReadBE32(pEntry + ENTRY_OFFSET));
}

void InterpreterCore::CallFunctionAt(u32 entryOffset)
{
    if (m_Header == nullptr) {
        zkPrintf("Error: script entered at 0x%X with no byte code attached\n", entryOffset);
        return;
    }
    // Discards the stack of a script that is still waiting, so starting a function replaces it and
    // does not queue behind it.
    Reset();
    if ((entryOffset & 1u) != 0 || u64(entryOffset) + INSTRUCTION_SIZE > m_CodeSize) {
        // Set only so that Fault can print the offset; Finish then clears it.
        m_IP = entryOffset;
        Fault("entry offset outside the %u bytes of code", m_CodeSize);
        return;
    }
    m_IP = entryOffset;
    Run();
}

void InterpreterCore::Run()
{
    if (m_Header == nullptr || m_RunState == RUN_FINISHED)
        return;
    // A native that calls CallFunction enters Run again on the C++ stack, so the depth is bounded
    // here.
    if (m_RunNesting >= MAX_RUN_NESTING) {
        Fault("natives restart the script more than %u times within one run", MAX_RUN_NESTING);
        return;
    }
    // A fresh start puts the sentinel where a caller's return address would be, so the outermost
    // return ends the script. A script stopped by StopWithUndo is still RUN_RUNNING, skips this
    // and goes on with its stack intact.
    if (m_RunState == RUN_IDLE) {
        if (!Push(RETURN_SENTINEL))
            return;
        m_RunState = RUN_RUNNING;
    }
    m_Stop = 0;
    ++m_RunNesting;
    // The count starts again with each Run, so a script that waits in a native gets the full limit
    // on every resume. A limit of 0 faults before the first instruction.
    for (u32 steps = 0; !m_Stop; ++steps) {
        if (steps == m_StepLimit) {
            Fault("%u instructions without a native waiting", m_StepLimit);
            break;
        }
        Step();
    }
    --m_RunNesting;
}

void InterpreterCore::Step()
{
    if (m_Header == nullptr || m_IP == NO_POSITION)
        return;
    if (u64(m_IP) + INSTRUCTION_SIZE > m_CodeSize) {
        Fault("instruction pointer outside the %u bytes of code", m_CodeSize);
        return;
    }
    const u16 word = ReadBE16(m_Header + m_CodeSegment + m_IP);
    const u32 operand = word & OPERAND_MASK;
    switch (word & CLASS_MASK) {
    case CLASS_PUSH_DATA:
        if (operand >= m_DataWords) {
            Fault("data word %u past the %u words of data", operand, m_DataWords);
            return;
        }
        if (!Push(ReadBE32(m_Header + m_DataSegment + operand * DATA_WORD_SIZE)))
            return;
        break;
    case CLASS_PUSH_STRING:
        if (operand >= m_StringSize) {
            Fault("string offset %u past the %u bytes of strings", operand, m_StringSize);
            return;
        }
        // The offset itself is pushed, not an address; StringAt turns it into a pointer when a
        // native asks for the text.
        if (!Push(operand))
            return;
        break;
    case CLASS_CALL_NATIVE: {
        // Kept for StopWithUndo. Pop only lowers m_SP and leaves the words in place, so restoring
        // it gives the native its arguments back, provided nothing was pushed over them.
        m_SavedSP = m_SP;
        const u32 attachment = m_Attachment;
        DoFunctionCall(operand);
        if (m_Attachment != attachment) {
            // The native started another function (or attached another image): that run has already gone as
            // far as it could, and m_IP belongs to it now.
            m_Stop = 1;
            return;
        }
        // The native faulted, so m_IP is already NO_POSITION and must not be advanced.
        if (m_RunState == RUN_FINISHED)
            return;
        break;  // after StopWithUndo this lands back on the native
    }
    default:
        Operation(word);
        return;
    }
    m_IP += INSTRUCTION_SIZE;
}

void InterpreterCore::Operation(u16 word)
{
    const u8 arg = static_cast<u8>(word & 0xFF);
    u32 value = 0;
    u32 slot = 0;
    switch (OperationOf(word)) {
    // The base pointer ends up just above its saved copy. With two arguments in words 5 and 6 and
    // the return address in 7, enter 2 saves the old base in 8, sets m_BP to 9 and m_SP to 11. The
    // locals are then slots 0 and 1, and the arguments slots -4 and -3.
    case OP_ENTER:
        if (!Push(m_BP))
            return;
        m_BP = m_SP;
        // m_SP never exceeds m_StackSize, so the subtraction cannot wrap. With 64 words and m_SP
        // at 60, 4 locals fit and 5 fault.
        if (arg > m_StackSize - m_SP) {
            Fault("stack overflow entering a frame of %u locals", arg);
            return;
        }
        m_SP += arg;
        break;
    // m_SP is lowered by the count and not reset from m_BP, so the script must have popped its
    // temporaries first; otherwise the wrong word is taken as the saved base.
    case OP_LEAVE:
        if (arg > m_SP) {
            Fault("stack underflow leaving a frame of %u locals", arg);
            return;
        }
        m_SP -= arg;
        if (!Pop(value))
            return;
        // A saved base pointer always lies at or below the word that held it.
        if (value > m_SP) {
            Fault("saved base pointer %u above the stack pointer %u", value, m_SP);
            return;
        }
        m_BP = value;
        break;
    // Drops the return address and then the caller's arguments: in the frame above, m_SP goes from
    // 8 to 7 to 5. A result travels in m_Return, which neither leave nor return touches.
    case OP_RETURN:
        if (!Pop(value))
            return;
        if (arg > m_SP) {
            Fault("stack underflow dropping %u arguments", arg);
            return;
        }
        m_SP -= arg;
        if (value == RETURN_SENTINEL) {
            m_Stop = 1;
            m_RunState = RUN_FINISHED;
            m_IP = NO_POSITION;
            return;
        }
        // A return address is the code offset of the call word; execution resumes after it.
        if ((value & 1u) != 0 || u64(value) + INSTRUCTION_SIZE > m_CodeSize) {
            Fault("return address 0x%X outside the code", value);
            return;
        }
        m_IP = value;
        break;
    case OP_PUSH_SLOT:
        if (!SlotIndex(arg, slot) || !Push(m_StackSegment[slot]))
            return;
        break;
    // The word is popped before the slot is checked, so the target must lie below it. With m_BP at
    // 9 and m_SP at 11, slot 1 is word 10, the popped word itself, and faults.
    case OP_POP_SLOT:
        if (!Pop(value) || !SlotIndex(arg, slot))
            return;
        m_StackSegment[slot] = value;
        break;
    case OP_POP_RETURN:
        if (!Pop(m_Return))
            return;
        break;
    case OP_PUSH_RETURN:
        if (!Push(m_Return))
            return;
        break;
    case OP_STORE_RETURN:
        if (!SlotIndex(arg, slot))
            return;
        m_StackSegment[slot] = m_Return;
        break;
    case OP_LOAD_RETURN:
        if (!SlotIndex(arg, slot))
            return;
        m_Return = m_StackSegment[slot];
        break;
    // Unlike a slot number, the argument is not sign-extended: 0xFF pushes 255, not -1.
    case OP_PUSH_BYTE:
        if (!Push(arg))
            return;
        break;
    case OP_CALL_FUNCTION: {
        if (arg >= m_NumFunctions) {
            Fault("call of function %u of %u", arg, m_NumFunctions);
            return;
        }
        // Entries were checked at attach time: the even offset lies inside the code.
        const u32 target = ReadBE32(m_Header + m_FunctionTable + arg * ENTRY_SIZE + ENTRY_OFFSET) & ~1u;
        // Pushes the offset of the call word itself. A call at offset 20 pushes 20, and return
        // restores 20 and lets the common step at the end move on to 22. The jump returns early
        // because the target must not be stepped over.
        if (!Push(m_IP))
            return;
        m_IP = target;
        return;
    }
    default:
        Fault("invalid instruction 0x%04X", word);
        return;
    }
    m_IP += INSTRUCTION_SIZE;
}

void InterpreterCore::StopWithUndo()
{
    if (m_RunState == RUN_FINISHED)
        return;  // a fault inside the native has already ended the script
    // Step adds the same amount after the native returns, so a native at offset 40 goes to 38 and
    // back to 40. The next Run therefore calls it again with the same arguments. This holds only
    // when called from inside the native.
    m_IP -= INSTRUCTION_SIZE;
    m_SP = m_SavedSP;
    m_Stop = 1;
}

u32 InterpreterCore::PopWord()
{
    // Pop leaves the value alone on underflow, so a native then gets 0 and runs on to its end with
    // the script already finished.
    u32 value = 0;
    Pop(value);
    return value;
}

f32 InterpreterCore::PopFloat()
{
    // The stack holds raw bits, so 0x3F800000 gives 1.0; no integer is converted.
    return std::bit_cast<f32>(PopWord());
}

const char* InterpreterCore::PopString()
{
    u32 word = 0;
    if (!Pop(word))
        return "";  // already reported
    return StringAt(word);
}

const char* InterpreterCore::StringAt(u32 word)
{
    // The word comes from the script's stack and may be any number, so it is checked again here.
    // Failure gives an empty text and not null, so the native can still read it.
    if (m_Header == nullptr || word >= m_StringSize) {
        Fault("string offset %u past the %u bytes of strings", word, m_StringSize);
        return "";
    }
    // The segment ends with a terminator (checked at attach time), so every offset inside it is a valid text.
    return reinterpret_cast<const char*>(m_Header + m_StringSegment + word);
}

void InterpreterCore::UnknownNative(u32 func)
{
    Fault("unknown native %u", func);
}

void InterpreterCore::Fault(const char* fmt, ...)
{
    char reason[160];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(reason, sizeof(reason), fmt, args);
    va_end(args);
    // Finish clears m_IP, so the position is printed first. A second fault in the same native has
    // none left to print. Fault returns normally, and its callers must leave the instruction
    // themselves.
    if (m_IP == NO_POSITION)
        zkPrintf("Error: script fault: %s\n", reason);
    else
        zkPrintf("Error: script fault at code offset 0x%X: %s\n", m_IP, reason);
    Finish();
}

bool InterpreterCore::Push(u32 value)
{
    if (m_SP >= m_StackSize) {
        Fault("stack overflow (%u words)", m_StackSize);
        return false;
    }
    // m_SP is the index of the next free word, so the top of the stack is at m_SP - 1.
    m_StackSegment[m_SP++] = value;
    return true;
}

bool InterpreterCore::Pop(u32& value)
{
    if (m_SP == 0) {
        Fault("stack underflow");
        return false;
    }
    value = m_StackSegment[--m_SP];
    return true;
}

bool InterpreterCore::SlotIndex(u8 arg, u32& index)
{
    // Computed in 64 bits so that a slot below the stack is negative and not a huge index. With
    // m_BP at 9, the argument 0xFD is -3 and gives word 6. Words at or above m_SP are refused too.
    const s64 slot = s64(m_BP) + static_cast<s8>(arg);
    if (slot < 0 || slot >= s64(m_SP)) {
        Fault("slot %d outside the stack", static_cast<s8>(arg));
        return false;
    }
    index = static_cast<u32>(slot);
    return true;
}

void InterpreterCore::Finish()
{
    // The image stays attached, so another function can be started afterwards.
    m_Stop = 1;
    m_RunState = RUN_FINISHED;
    m_IP = NO_POSITION;
}

void InterpreterCore::Reset()
{
    m_SP = 0;
    m_SavedSP = 0;
    m_BP = 0;
    m_RunState = RUN_IDLE;
    // Marks a change of run for a native's Step. m_Return keeps its value, and m_IP is left for
    // the caller to set.
    ++m_Attachment;
}
