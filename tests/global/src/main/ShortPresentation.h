// A presentation script for match tests on a temporary disc, without cut-scenes, replays or wipes: the opening and
// the closing end as they start (the director hands the match on at its next update); a goal's entry waits for the
// characters' direction (until a fielder changes its desire, at most 2 s of simulation time).
#pragma once

#include "global/src/render/Presentation.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tools/bytecode/ByteCodeAssembler.h"

#include <gtest/gtest.h>

#include <string>

// Writes the script onto `disc` and loads it into the director.
inline void LoadShortPresentation(const GlTestDisc& disc)
{
    std::string source = "function Idle\n    enter 0\n    native 2\n    leave 0\n    return 0\n";
    for (const char* entry : {"GameBegin", "EndOfGame"})
        source += std::string("function ") + entry + "\n    enter 0\n    leave 0\n    return 0\n";
    for (const char* entry : {"GoalCaptainCelebration", "GoalSidekickCelebration", "GoalJumbotron"})
        source += std::string("function ") + entry + "\n    enter 0\n    native 7\n    native 26\n    leave 0\n"
                  "    return 0\n";
    ByteCodeImage image;
    std::string error;
    ASSERT_TRUE(AssembleByteCode(source, image, error)) << error;
    disc.Write("art/presentation/presentation.byte_code", WriteByteCode(image));
    Presentation* director = Presentation::Instance();
    director->LoadScript();
    director->mQueuedFunction = nullptr; // an earlier match's entry
    director->Call("Idle", "");
}
