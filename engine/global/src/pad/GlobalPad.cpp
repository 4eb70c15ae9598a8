// The pad interface's shared code: polar sticks, the pad manager and button indices.
#include "engine/global/src/pad/GlobalPad.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"

#include <bit>

// Each frame's stick positions become polar values here: cPadManager::Update calls Update on the
// pads present, which reads the sticks through the virtual Analog getters and hands them to
// UpdatePolar. The remap table and button index lookups work independently of that.
cGlobalPad* cPadManager::m_aPads[4] = {};
s32* cPadManager::m_pRemapArray = nullptr;
u32 cPadManager::m_nRemapCount = 0;

// When it returns false, *pMask is left as it was.
bool cPadManager::GetRemappedMask(int action, int* pMask)
{
    if (m_pRemapArray == nullptr || action < 0 || static_cast<u32>(action) >= m_nRemapCount)
        return false;
    *pMask = m_pRemapArray[action];
    return true;
}
f32 cPadManager::m_DeltaT = 0.0f;

namespace {

void UpdatePolar(zkPolar& polar, f32 x, f32 y)
{
    polar.r = zkSqrt(x * x + y * y, true);
    if (x != 0.0f || y != 0.0f)
        polar.a = zkRadiansToAngle(zkATan2f(y, x));
}

} // namespace

void cGlobalPad::Update(float)
{
    UpdatePolar(polarAnalogLeft, AnalogLeftX(), AnalogLeftY());
    UpdatePolar(polarAnalogRight, AnalogRightX(), AnalogRightY());
}

void cPadManager::Update(float dt)
{
    for (cGlobalPad* pad : m_aPads) {
        if (pad)
            pad->Update(dt);
    }
    m_DeltaT = dt;
}

int GetButtonIndex(int mask)
{
    const u32 bits = static_cast<u32>(mask);
    // Mask 0x1000 has 19 leading zeros, giving index 12.
    return bits == 0 ? -1 : 31 - std::countl_zero(bits);
}
