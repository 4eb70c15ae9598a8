// The menu widgets' per-frame costs: a pass of a tween manager running 64 tweens (each re-started when done, so
// the count holds), measuring a 255-character message for the scroll text, and one layout pass of a popup with a
// two-row message and four options.
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/zkFont.h"
#include "global/src/fe/FEPopupMenu.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FETweenManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Every printable code 10 wide, line height 20 (the layout only reads the height).
std::unique_ptr<zkFont> MonoFont()
{
    // The font is described as text in the form the loader reads: header lines, one G line per
    // glyph, then E to end it.
    std::string text = "P 64 size 16 pages greyscale type english distribution\r\n"
                       "H 20 height 20 renderheight 16 ascent 15 renderascent 3 leading\r\n"
                       "C 100 spacing 100 lineheight\r\n";
    // Codes 32 to 126 give 95 glyphs. The '{' used by the scroll text message is code 123, so it
    // has a glyph too.
    for (int code = 32; code <= 126; ++code)
        text += "G " + std::to_string(code) + " " + std::to_string(code) + " 10 10 0\r\n";
    text += "E\r\n";
    auto font = std::make_unique<zkFont>();
    font->Load("fe/fonts/bench", text.data(), static_cast<u32>(text.size()), 0);
    return font;
}

// Collects what the tweens deliver, so their callbacks have a result that outlives each pass.
f32 g_sink = 0.0f;

void Sink(void*, const f32* v)
{
    g_sink += v[0];
}

// The context one tween hands to its done callback. It is passed by address, so it must stay in
// place while the manager can still finish that tween.
struct Restart {
    FETweenManager* mpManager;
    FETweener* mpTween;
};

// Serves both as the first start and as the done callback: it registers itself on each new tween,
// so a finished tween is replaced by another with the same values.
void StartAgain(void* p)
{
    Restart* r = static_cast<Restart*>(p);
    const f32 from[2] = {0.0f, 1.0f}, to[2] = {1.0f, 0.0f};
    r->mpTween = r->mpManager->createTween(from, to, 0.5f, 0.0f, 2, TweenFunctions::easeoutelastic, nullptr, Sink);
    r->mpTween->setDoneCallFunc(StartAgain, r);
    r->mpManager->startTween(r->mpTween);
}

void BM_TweenManagerUpdate64(benchmark::State& state)
{
    FETweenManager manager;
    Restart restarts[64];
    // The manager pointer goes in first because StartAgain creates the tween through it.
    for (Restart& r : restarts) {
        r.mpManager = &manager;
        StartAgain(&r);
    }
    for (auto _ : state)
        manager.Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_TweenManagerUpdate64);

void BM_ScrollTextSetMessage255(benchmark::State& state)
{
    const auto font = MonoFont();
    FEFontResource resource;
    // Marked valid by hand, since no resource manager loads this font here.
    resource.m_bValid = true;
    resource.m_pFontReference = font.get();
    FEText lib;
    lib.m_type = FEOT_TEXT;
    lib.m_pFeFontResource = &resource;
    TLTextInstance text;
    text.m_pLibRefObject = &lib;
    FEScrollText scroll(&text, 0, 640);
    std::u16string message;
    // Every seventh character opens a brace that is never closed: index 0 is '{', 1 is 'b', 7 is
    // '{', 8 is 'i'.
    for (int i = 0; i < 255; ++i)
        message += static_cast<char16_t>(i % 7 == 0 ? u'{' : u'a' + i % 26);
    // The colour tag is 12 characters long, so 243 of the built ones are kept to make 255.
    message = std::u16string(u"{clr:FF0000}") + message.substr(0, 243);
    for (auto _ : state) {
        scroll.SetDisplayMessage(message.c_str());
        benchmark::DoNotOptimize(scroll.m_messageWidth);
    }
}
BENCHMARK(BM_ScrollTextSetMessage255);

void BM_PopupLayout(benchmark::State& state)
{
    const auto font = MonoFont();
    TLTextInstance message, options[4];
    TLComponentInstance highlite;
    TLImageInstance highlight;
    FEPopupMenu popup;
    // The popup is wired to instances on the stack instead of a loaded package.
    popup.mpMessage = &message;
    popup.mpHighlite = &highlite;
    popup.mpHighlight = &highlight;
    popup.mPopup.mNumOptions = 4;
    message.m_DrawInfo.pFont = font.get();
    message.m_DrawInfo.RowCount = 2;
    for (int k = 0; k < 4; ++k) {
        popup.mpOptions[k] = &options[k];
        options[k].m_DrawInfo.pFont = font.get();
        options[k].m_DrawInfo.RowCount = 1;
    }
    for (auto _ : state) {
        // The flag and the message position are put back before each pass, so every iteration lays
        // out from the same start whatever the last one left.
        popup.mMenuDisplayed = false;
        message.SetAssetPosition(0.0f, 0.0f, 0.0f);
        popup.SetPositions();
        benchmark::DoNotOptimize(options[3].GetPosition()->y);
    }
}
BENCHMARK(BM_PopupLayout);

} // namespace
