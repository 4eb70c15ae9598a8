// Fuzz target for fonts: the input is parsed as a font description, then loaded as a font bundle from the disc
// under each of the default fonts' description names; a font that loads converts and measures a text and has every
// glyph looked up. Nothing may crash, read outside the input or leak.
#include "GlFiles_fuzz.h"
#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/font/FontManager.h"
#include "tests/fuzz/zkFuzzDisc.h"

namespace {

void Exercise(const zkFont& font)
{
    static const char16_t kText[] = u"AV To{clr:FF0000}\u00E9\u20AC{p}x\u007F\u0001";
    FontCharString text(kText, &font, nullptr);
    volatile u32 sum = 0;
    u32 previous = 0;
    for (const char16_t* p = text.c_str(); *p != 0; ++p) {
        sum = sum + font.GetCharWidth(*p, previous);
        previous = *p;
    }
    for (u32 c = 0; c < 128 + font.m_ExtendedGlyphs.size() + 2; ++c)
        font.GetGlyph(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool made = std::filesystem::create_directories(zkFuzzDisc() / "art/fe/fonts");
    (void)made;
    zkFont parsed;
    if (parsed.Load("fe/fonts/fuzz", reinterpret_cast<const char*>(data), static_cast<u32>(size), 0))
        Exercise(parsed);

    zkFuzzWriteFile("art/fe/fonts/fuzz.res", data, size);
    GlFuzzLoad(data, 0, [](void*, u32) {
        FontManager* fonts = FontManager::CreateInstance();
        for (const char* name : {"fe/fonts/engfonttext18", "fe/fonts/engfontheading24", "fe/fonts/arial20"})
            fonts->LoadFont("art/fe/fonts/fuzz.res", name, "Fuzz");
        for (auto* e = fonts->m_fontList.m_Head; e != nullptr; e = e->next)
            Exercise(*e->entry);
        FontManager::DestroyInstance();
    });
    return 0;
}
