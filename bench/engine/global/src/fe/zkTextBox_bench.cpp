// Laying out and drawing one 200-character text of three rows with two colour escapes, as every text instance of a
// screen does every frame.
#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/fe/zkTextBox.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times the layout and drawing of one text, without the work that comes before them. The graphics
// layers start, a font is built from a description made in memory, and the text is converted with
// that font once. Each pass then lets ProcessString fill info and DrawString draw from it, so the
// two calls must stay in that order. The views and frame memory are reset after every pass.
void BM_TextBoxLayoutAndDraw(benchmark::State& state)
{
    if (!glxInitMemory()) {
        state.SkipWithError("no render memory");
        return;
    }
    gl_StateStartup();
    gl_MatrixStartup();
    glSetDefaultState(false);
    gl_ViewStartup();
    gl_ConstantStartup();
    GLInventory::Create();
    // A proportional-looking font on two 256-texel pages, with kerning.
    std::string d = "P 256 s 2 p g t e d\r\nH 20 h 20 rh 16 a 16 ra 2 l\r\nC 100 s 100 l\r\n";
    // Covers the 95 codes from 32 to 126, with widths from 6 to 10 so that rows are not evenly
    // spaced: 'A' is 65, 65 % 5 = 0, width 6; 'T' is 84, 84 % 5 = 4, width 10.
    for (int c = 32; c <= 126; ++c)
        d += "G " + std::to_string(c) + " x " + std::to_string(6 + c % 5) + " " + std::to_string(6 + c % 5) +
             " 0\r\n";
    // The text below contains "AV" in AVAST and "To" in Today, so the kerning pairs are really met
    // during layout.
    d += "K A V -2 W -1\r\nK T o -2\r\nE\r\n";
    zkFont font;
    if (!font.Load("fe/fonts/bench", d.data(), static_cast<u32>(d.size()), 0)) {
        state.SkipWithError("font refused");
        return;
    }
    const std::u16string text =
        u"The {clr:FDC800}captains{clr:p} take the field for the final of the cup. Whoever scores first "
        u"takes the trophy home tonight, so AVAST and watch the ball: Today the crowd is loud and the pitch is fast.";
    FontCharString converted(text.c_str(), &font, nullptr);
    const zkColour white = {{255, 255, 255, 255}};
    zkMatrix4 m;
    m.SetIdentity();
    zkTextBox::StringDrawInfo info;
    for (auto _ : state) {
        zkTextBox::ProcessString(&converted, &font, zkVector2{{{560.0f, 100.0f}}},
                                 zkTextBox::AlignCenter | zkTextBox::VAlignCenter | zkTextBox::FlipY, &m, info);
        zkTextBox::DrawString(info, zkVector2{{{40.0f, 300.0f}}}, white, GLV_Debug);
        benchmark::DoNotOptimize(info.RowCount);
        gl_ViewReset();
        glplatFrameAllocNextFrame();
    }
    // Guards the workload: a change to the text, the widths or the 560 x 100 box can alter the row
    // count, and the timings would no longer compare.
    if (info.RowCount != 3)
        state.SkipWithError("the text is not three rows");
}

} // namespace

BENCHMARK(BM_TextBoxLayoutAndDraw)->Unit(benchmark::kMicrosecond);
