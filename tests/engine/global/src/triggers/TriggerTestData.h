// What the trigger tests share: trigger files made with the writer from readable parts.
#pragma once

#include "engine/global/src/core/zkString.h"
#include "tools/bytecode/ByteCodeAssembler.h"
#include "tools/triggers/TriggerFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trigger_test {

inline std::vector<u8> Assemble(const std::string& source)
{
    ByteCodeImage image;
    std::string error;
    // A source error fails the test with the assembler's message but does not stop it; the bytes
    // returned then come from whatever the image holds.
    EXPECT_TRUE(AssembleByteCode(source, image, error)) << error;
    return WriteByteCode(image);
}

// `frame` counts clip frames: 15 on a 30-key clip installs as time 0.5. An empty `function` means
// no script.
inline TriggerDesc Trigger(f32 frame, const char* name, const char* function = "")
{
    TriggerDesc t;
    t.m_Frame = frame;
    t.m_Trigger = zkStringHash(name);
    t.m_Function = function;
    return t;
}

inline std::vector<u8> TrgFile(const TriggerFileDesc& desc)
{
    std::vector<u8> out;
    std::string error;
    // Also non-fatal, so callers go on with `out` as the writer left it.
    EXPECT_TRUE(WriteTriggerFile(desc, out, error)) << error;
    return out;
}

} // namespace trigger_test
