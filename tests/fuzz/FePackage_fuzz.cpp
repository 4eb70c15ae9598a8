// Fuzz target for the front-end package loader: any bytes as a package file. A package that loads is run
// through its time lines for a few frames (every slide of the presentation made active in turn), so the native
// records it built are walked as the game walks them.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/fe/FEPackageLoader.h"
#include "engine/global/src/fe/FEPresentation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    char why[160];
    FEPackage* package = FEDecodePackage(data, static_cast<u32>(size), why, sizeof(why));
    if (package == nullptr)
        return 0;
    if (FEPresentation* p = package->GetPresentation()) {
        TLSlide* last = p->pChildren;
        for (TLSlide* s = last != nullptr ? last->next : nullptr; s != nullptr; s = s == last ? nullptr : s->next) {
            p->m_pActiveSlide = s;
            for (int frame = 0; frame < 4; ++frame)
                package->Update(0.4f);
        }
    }
    zkFree(package);
    return 0;
}
