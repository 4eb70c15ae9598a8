// Fuzz target for the stadium's value readers: the input, cut at its first two lines "%%", is the disc's
// "PlanarShadow.ini", "Stadium.ini" and "GoalPostDimensions.ini", which a stadium of an empty world reads when it
// is set up (shadow height and opacity, pitch terrain, goal and net sizes). Nothing may crash, read outside its
// data or leak, and every size and opacity the match is given must be a finite number.
#include "global/src/ai/cField.h"
#include "global/src/physics/PhysicsNet.h"
#include "global/src/render/DrawableObject.h"
#include "global/src/world/BasicStadium.h"
#include "tests/fuzz/zkFuzzDisc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF)
        return 0;
    const char* const files[] = {"PlanarShadow.ini", "Stadium.ini", "GoalPostDimensions.ini"};
    const char* text = reinterpret_cast<const char*>(data);
    const char* const stop = text + size;
    for (const char* file : files) {
        static const char kCut[] = "\n%%\n";
        const char* end = std::search(text, stop, kCut, kCut + 4);
        zkFuzzWriteFile(file, text, static_cast<size_t>(end - text));
        text = end == stop ? stop : end + 4;
    }
    {
        BasicStadium stadium("Zibbo_Stadium");
        stadium.DoInitialize();
    }
    const float values[] = {cNet::GetNetWidth(), cNet::GetNetHeight(), PhysicsNet::sfPhysicsNetWidth,
                            PhysicsNet::sfPhysicsNetHeight, PhysicsNet::sfPhysicsNetDepth, PhysicsNet::sfWallSoftness,
                            GetCoPlanarZ(), GetPlanarShadowOpacity()};
    for (float v : values)
        if (!std::isfinite(v))
            std::abort();
    return 0;
}
