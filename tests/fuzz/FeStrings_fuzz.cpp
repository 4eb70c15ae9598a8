// Fuzz target for string tables: the input is the disc's "art/fe/English.loc"; a table that loads has every one of
// its strings read to its end. Nothing may crash, read outside the file or leak.
#include "engine/global/src/fe/zkLocalization.h"
#include "tests/fuzz/zkFuzzDisc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool made = std::filesystem::create_directories(zkFuzzDisc() / "art/fe");
    (void)made;
    zkFuzzWriteFile("art/fe/English.loc", data, size);
    zkLocalization::Initialize();
    if (g_pLocalization->Load(zkLocalization::LangEnglish, false)) {
        volatile u32 sum = 0;
        for (u32 i = 0; i < g_pLocalization->m_StringCount; ++i)
            for (const char16_t* p = g_pLocalization->GetString(g_pLocalization->m_LookupTable[i].HashValue); *p; ++p)
                sum = sum + *p;
    }
    g_pLocalization->GetString(0x527F4084u);
    g_pLocalization->Unload();
    return 0;
}
