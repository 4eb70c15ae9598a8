// Fuzz target for the script machine: any bytes attached as a byte-code image, then run from the first word, through
// every function-table entry and from an offset taken from the input, with natives that pop numbers and strings,
// wait, and restart the script. Nothing may crash, overrun or hang; a bounded step count keeps each input quick.
#include "engine/global/src/script/InterpreterCore.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

u32 ReadBE32(const uint8_t* p)
{
    return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
}

class FuzzScript : public InterpreterCore {
public:
    FuzzScript() : InterpreterCore(10, 4096) {}
    u32 m_RestartHash = 0;

protected:
    void DoFunctionCall(u32 func) override
    {
        switch (func) {
        case 0:
            PopWord();
            break;
        case 1:
            m_Length += std::strlen(PopString());
            PopFloat();
            break;
        case 2:
            if (++m_Waits % 3 != 0)
                StopWithUndo();
            break;
        case 3:
            CallFunction(m_RestartHash);
            break;
        default:
            UnknownNative(func);
            break;
        }
    }

private:
    u32 m_Waits = 0;
    size_t m_Length = 0;
};

void RunAWhile(FuzzScript& script)
{
    for (int i = 0; i < 4 && !script.IsFinished(); ++i)
        script.Run();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF)
        return 0;
    FuzzScript script;
    if (!script.LoadByteCode(data, static_cast<u32>(size)))
        return 0;
    // Attached: the header and table are known to lie inside the input.
    const u32 functions = ReadBE32(data + 4);
    if (functions > 0)
        script.m_RestartHash = ReadBE32(data + 36);
    RunAWhile(script);
    for (u32 i = 0; i < functions && i < 8; ++i) {
        script.CallFunction(ReadBE32(data + 36 + 8 * i));
        RunAWhile(script);
    }
    script.CallFunctionAt(ReadBE32(data + 12) / 2);
    RunAWhile(script);
    return 0;
}
