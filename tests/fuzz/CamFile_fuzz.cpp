// Fuzz target for the camera animation readers: the input is read as a whole ".cam" file and, from its ninth byte
// on, as a cut-scene's range of camera chunks; each animation read is selected and played through, mirrored and
// turned, cyclic and not; then it is listed as zklist lists it. Nothing may crash, read outside its data or leak.
#include "engine/global/src/core/zkMemory.h"
#include "global/src/camera/cAnimCamera.h"
#include "tools/camera/CamLister.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

f32 s_sum = 0.0f; // keeps every value computed

void Play(const char* name)
{
    if (!cAnimCamera::CameraAnimationExists(name))
        return;
    cAnimCamera camera;
    camera.SelectCameraAnimation(name);
    camera.m_Mirror = {{{-1.0f, 1.0f, 1.0f}}};
    camera.mFacingAngle = 0x3000;
    for (int i = 0; i < 8; ++i) {
        camera.m_bCyclic = i < 4;
        camera.Update(0.1f);
        s_sum += camera.GetViewMatrix().m41 + camera.GetFOV();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFF)
        return 0;
    auto* block = static_cast<u8*>(zkMalloc(size != 0 ? size : 1, 32, false));
    if (size != 0)
        std::memcpy(block, data, size);
    if (cAnimCamera::LoadCameraAnimationFromMemory(block, static_cast<u32>(size), "file", "fuzz"))
        Play("file");
    if (size >= 8 && cAnimCamera::LoadCameraAnimation(block + 8, block + size, "range"))
        Play("range");
    cAnimCamera::FreeCameraAnimations();
    zkFree(block);
    s_sum += static_cast<f32>(ListCamFile(data, size).size());
    return 0;
}
