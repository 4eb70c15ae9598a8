// Fuzz target for the pad-script reader: any bytes as a script. A script read must hold only commands whose
// values are in range.
#include "global/src/fe/SceneList.h"
#include "global/src/main/PadScript.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<PadScriptCommand> script;
    if (!ReadPadScript(reinterpret_cast<const char*>(data), size, &script)) {
        if (!script.empty())
            std::abort(); // a refused script leaves nothing to play
        return 0;
    }
    for (const PadScriptCommand& c : script) {
        if (c.mPort < 0 || c.mPort > 3 || c.mLine < 1)
            std::abort();
        if (c.mKind == PadScriptCommand::WAIT_SCENE && (c.mValue < 0 || c.mValue >= NUM_SCENES))
            std::abort();
        if ((c.mKind == PadScriptCommand::HOLD || c.mKind == PadScriptCommand::IDLE) && c.mFrames == 0)
            std::abort();
    }
    return 0;
}
