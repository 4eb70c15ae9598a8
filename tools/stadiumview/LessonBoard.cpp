// The lessons' tactics board (see LessonBoard.h).
#include "tools/stadiumview/LessonBoard.h"

#include "tools/stadiumview/StadiumView.h"

#include <algorithm>
#include <array>
#include <cmath>

// Named, not anonymous: the tools' sources are compiled in unity groups, where another file's helpers are seen.
namespace lessonboard {

using V3 = std::array<f32, 3>;
using Rgb = std::array<f32, 3>;

V3 Minus(const V3& a, const V3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

f32 Dot(const V3& a, const V3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

V3 Cross(const V3& a, const V3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

V3 Unit(const V3& v)
{
    const f32 l = std::sqrt(Dot(v, v));
    return l > 0 ? V3{v[0] / l, v[1] / l, v[2] / l} : V3{0, 0, 1};
}

V3 Of(const zkVector3& v)
{
    return {v.x, v.y, v.z};
}

// The picture of the board: a field point (z up) to its pixel, as the stadium view's 90-degree lens sees it.
struct Board {
    u32 w, h;
    std::vector<u8>* p;
    V3 eye, ahead, side, up;

    Board(const LessonBoardView& view, u32 width, u32 height, std::vector<u8>* pRgb) : w(width), h(height), p(pRgb)
    {
        eye = Of(view.mEye);
        ahead = Unit(Minus(Of(view.mTarget), eye));
        side = Unit(Cross(ahead, {0, 0, 1}));
        up = Cross(side, ahead);
    }
    // The pixel of a field point, and how many pixels a metre there spans across.
    bool Pixel(f32 x, f32 y, f32 z, f32* px, f32* py, f32* perMetre) const
    {
        const V3 d = Minus({x, y, z}, eye);
        const f32 depth = Dot(d, ahead);
        if (depth < 0.5f)
            return false;
        // The lens spans 90 degrees across the picture.
        const f32 aspect = static_cast<f32>(kStadiumViewWidth) / static_cast<f32>(kStadiumViewHeight);
        *px = (Dot(d, side) / depth + 1.0f) * 0.5f * static_cast<f32>(w);
        *py = (1.0f - Dot(d, up) * aspect / depth) * 0.5f * static_cast<f32>(h);
        *perMetre = static_cast<f32>(w) / (2.0f * depth);
        return true;
    }
    void Put(s32 x, s32 y, const Rgb& c, f32 cover)
    {
        if (x < 0 || y < 0 || x >= static_cast<s32>(w) || y >= static_cast<s32>(h) || cover <= 0)
            return;
        u8* q = &(*p)[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 3];
        cover = std::min(cover, 1.0f);
        for (int k = 0; k < 3; ++k)
            q[k] = static_cast<u8>(std::lround(q[k] + (c[k] - q[k]) * cover));
    }
    // A disc flattened as the ground is seen (ry across, squashed by `flat` down the picture).
    void Spot(f32 cx, f32 cy, f32 r, f32 flat, const Rgb& c)
    {
        for (s32 y = static_cast<s32>(cy - r - 1); y <= static_cast<s32>(cy + r + 1); ++y)
            for (s32 x = static_cast<s32>(cx - r - 1); x <= static_cast<s32>(cx + r + 1); ++x) {
                const f32 dx = static_cast<f32>(x) + 0.5f - cx, dy = (static_cast<f32>(y) + 0.5f - cy) / flat;
                Put(x, y, c, r - std::sqrt(dx * dx + dy * dy) + 0.5f);
            }
    }
};

Rgb Colour(const std::string& kind)
{
    if (kind == "away")
        return {220, 45, 40};
    if (kind == "ball")
        return {250, 250, 250};
    if (kind == "powerup")
        return {250, 205, 30};
    return {45, 95, 235}; // home, captain
}

void Draw(const std::vector<MoviePiece>& pieces, const LessonBoardView& view, f32 t, u32 width, u32 height,
          std::vector<u8>* pRgb)
{
    if (pRgb->size() != static_cast<size_t>(width) * height * 3)
        return;
    Board b(view, width, height, pRgb);
    const f32 flat = std::clamp(-b.ahead[2], 0.3f, 1.0f); // the ground seen at the board's slant
    // The trails first, under every marker: dots along the way each has come.
    for (const MoviePiece& piece : pieces) {
        if (!piece.mbTrail)
            continue;
        const Rgb c = Colour(piece.mKind);
        const Rgb pale = {c[0] * 0.5f + 127.0f, c[1] * 0.5f + 127.0f, c[2] * 0.5f + 127.0f};
        const f32 t0 = piece.mKeys.front()[0];
        for (f32 s = t0; s <= t; s += 0.04f) {
            const std::array<f32, 2> at = MoviePieceAt(piece, s);
            f32 x = 0, y = 0, m = 0;
            if (b.Pixel(at[0], at[1], 0.0f, &x, &y, &m))
                b.Spot(x, y, std::max(1.0f, 0.18f * m), flat, pale);
        }
    }
    // Then the markers: the balls last, on top; each with its shadow or outline.
    for (const bool balls : {false, true}) {
        for (const MoviePiece& piece : pieces) {
            if ((piece.mKind == "ball") != balls)
                continue;
            const std::array<f32, 2> at = MoviePieceAt(piece, t);
            f32 x = 0, y = 0, m = 0;
            if (!b.Pixel(at[0], at[1], 0.0f, &x, &y, &m))
                continue;
            const Rgb c = Colour(piece.mKind);
            if (piece.mKind == "ball") {
                b.Spot(x, y, 0.6f * m, 1.0f, {20, 20, 20});
                b.Spot(x, y, 0.45f * m, 1.0f, c);
            } else if (piece.mKind == "powerup") {
                // A spinning box: its width swings with time.
                const f32 r = 0.8f * m, swing = 0.45f + 0.55f * std::fabs(std::cos(t * 4.0f));
                for (s32 yy = static_cast<s32>(y - r); yy <= static_cast<s32>(y + r); ++yy)
                    for (s32 xx = static_cast<s32>(x - r * swing); xx <= static_cast<s32>(x + r * swing); ++xx) {
                        const bool edge = std::fabs(static_cast<f32>(yy) - y) > r - 1.5f ||
                                          std::fabs(static_cast<f32>(xx) - x) > r * swing - 1.5f;
                        b.Put(xx, yy, edge ? Rgb{120, 70, 0} : c, 1.0f);
                    }
            } else {
                b.Spot(x, y, 1.2f * m, flat, {15, 15, 20});
                if (piece.mKind == "captain")
                    b.Spot(x, y, 1.08f * m, flat, {250, 205, 30});
                b.Spot(x, y, (piece.mKind == "captain" ? 0.8f : 1.02f) * m, flat, c);
            }
        }
    }
}

} // namespace lessonboard

LessonBoardView LessonBoardViewOf(const std::vector<MoviePiece>& pieces)
{
    f32 lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const MoviePiece& piece : pieces)
        for (const std::array<f32, 3>& key : piece.mKeys)
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], key[1 + k]);
                hi[k] = std::max(hi[k], key[1 + k]);
            }
    if (lo[0] > hi[0])
        lo[0] = hi[0] = lo[1] = hi[1] = 0;
    // Back and up by the ground's extent, 45 degrees down: the lens then holds it with a margin.
    const f32 cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2;
    const f32 reach = std::clamp(std::max((hi[0] - lo[0]) / 2.6f, hi[1] - lo[1]) + 4.0f, 9.0f, 24.0f);
    return {{{{cx, cy - reach, reach}}}, {{{cx, cy + 0.5f, 0.0f}}}};
}

void DrawLessonPieces(const std::vector<MoviePiece>& pieces, const LessonBoardView& view, f32 t, u32 width,
                      u32 height, std::vector<u8>* pRgb)
{
    lessonboard::Draw(pieces, view, t, width, height, pRgb);
}
