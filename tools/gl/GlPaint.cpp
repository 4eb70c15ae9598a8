// The painted textures (see GlPaint.h).
#include "tools/gl/GlPaint.h"

#include "tools/gl/GlWords.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Turns a line of words, a painter's name followed by its numbers, into an RGBA picture.
// PaintGlTexture fills the buffer, wraps it in a Canvas and looks the first word up in kPainters;
// the chosen painter parses the rest, usually through Numbers and ColourAt, and refuses bad words
// with a usage message before it touches a pixel. Most painters blend opaque shapes through
// Canvas, later shapes covering earlier ones, while the see-through pictures set their opacity
// with PutRgba. Irregularity comes from Hash with fixed seeds rather than a random generator, so
// the same words and size give the same picture.
constexpr f32 kPi = 3.14159265358979f;

using Colour = std::array<f32, 3>; // 0..255

// Does not clamp t: 0 gives a, 1 gives b, and values outside carry on past them. Results may leave
// 0..255, which the pixel writers clamp.
Colour Mix(const Colour& a, const Colour& b, f32 t)
{
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// A factor above 1 can push a channel over 255; the clamp happens when the pixel is written.
Colour Scaled(const Colour& c, f32 k)
{
    return {c[0] * k, c[1] * k, c[2] * k};
}

// Mixes a lattice point and a seed into 32 bits. The signed coordinates are converted to unsigned
// first, so negative ones and the overflowing products wrap in a defined way. The seed separates
// uses: the same point under seeds 11 and 12 gives unrelated patterns.
u32 Hash(s32 x, s32 y, u32 seed)
{
    u32 h = static_cast<u32>(x) * 0x8DA6B343u ^ static_cast<u32>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}

// Takes the low 16 bits and divides by 65535, so both 0 and 1 can come out.
f32 Hash01(s32 x, s32 y, u32 seed)
{
    return static_cast<f32>(Hash(x, y, seed) & 0xFFFFu) / 65535.0f;
}

// Smooth value noise, 0..1, with features `cell` apart; `wrap` cells repeat across x when non-zero.
f32 ValueNoise(f32 x, f32 y, f32 cell, u32 seed, s32 wrap = 0)
{
    // From here on the sample lies in lattice units: x = 0.4 with cell 0.15 is 2.67, between
    // points 2 and 3. Using floor rather than a plain cast keeps the fractions in 0..1 for
    // negative coordinates too.
    const f32 fx = x / cell, fy = y / cell;
    const s32 ix = static_cast<s32>(std::floor(fx)), iy = static_cast<s32>(std::floor(fy));
    const f32 tx = fx - static_cast<f32>(ix), ty = fy - static_cast<f32>(iy);
    // The 3t² - 2t³ curve is flat at both ends, so neighbouring cells meet without a visible
    // crease.
    const f32 sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto at = [&](s32 i, s32 j) {
        // The second modulo brings negatives back into range: with wrap 12, -1 becomes 11 and 12
        // becomes 0. The point after the last is therefore the first one, and the two ends join.
        if (wrap > 0)
            i = ((i % wrap) + wrap) % wrap;
        return Hash01(i, j, seed);
    };
    const f32 top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const f32 bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// An RGBA picture being painted.
struct Canvas {
    u32 w, h;
    std::vector<u8>* p;

    // Blends a colour over the pixel by `cover` and makes the pixel opaque. Points outside the
    // picture are dropped, so shapes may hang over the edges. A cover of 0 leaves the pixel as it
    // was, opacity included.
    void Put(s32 x, s32 y, const Colour& c, f32 cover = 1.0f)
    {
        if (x < 0 || y < 0 || x >= static_cast<s32>(w) || y >= static_cast<s32>(h) || cover <= 0.0f)
            return;
        u8* px = &(*p)[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
        cover = std::min(cover, 1.0f);
        for (int k = 0; k < 3; ++k) {
            // Moves each channel the covered share of the way: from 255 towards 0 at cover 0.25
            // gives 191.25, stored as 191. Clamping the colour keeps v within 0..255, so adding a
            // half to round cannot overflow a byte.
            const f32 v = static_cast<f32>(px[k]) + (std::clamp(c[k], 0.0f, 255.0f) - static_cast<f32>(px[k])) * cover;
            px[k] = static_cast<u8>(v + 0.5f);
        }
        px[3] = 255;
    }
    // Across x the picture wraps (crowds and boards repeat along a stand).
    void PutWrapped(s32 x, s32 y, const Colour& c, f32 cover = 1.0f)
    {
        // Adds the width after the first modulo because % keeps the sign in C++: at width 256, x =
        // -3 becomes 253. Only x wraps; y is still clipped by Put.
        Put(((x % static_cast<s32>(w)) + static_cast<s32>(w)) % static_cast<s32>(w), y, c, cover);
    }
    // Half-open: x1 and y1 are not painted, so rectangles sharing an edge neither overlap nor
    // leave a gap, and one with x1 <= x0 paints nothing.
    void Rect(s32 x0, s32 y0, s32 x1, s32 y1, const Colour& c, bool wrap = false)
    {
        for (s32 y = y0; y < y1; ++y)
            for (s32 x = x0; x < x1; ++x)
                wrap ? PutWrapped(x, y, c) : Put(x, y, c);
    }
    // A round spot, its edge softened over a pixel.
    void Disc(f32 cx, f32 cy, f32 r, const Colour& c, bool wrap = false)
    {
        // The extra pixel on each side leaves room for the soft rim. The lower bound uses floor
        // because a cast rounds towards zero and would cut off a row when it is negative.
        for (s32 y = static_cast<s32>(std::floor(cy - r - 1)); y <= static_cast<s32>(cy + r + 1); ++y) {
            for (s32 x = static_cast<s32>(std::floor(cx - r - 1)); x <= static_cast<s32>(cx + r + 1); ++x) {
                const f32 d = std::hypot(static_cast<f32>(x) + 0.5f - cx, static_cast<f32>(y) + 0.5f - cy);
                // Distance is measured to the pixel's centre. A centre exactly on the rim is half
                // covered; half a pixel further in it is fully covered, half a pixel further out
                // not at all.
                const f32 cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
                wrap ? PutWrapped(x, y, c, cover) : Put(x, y, c, cover);
            }
        }
    }
    // A stroke of the given half width between two points.
    void Line(f32 ax, f32 ay, f32 bx, f32 by, f32 half, const Colour& c, bool wrap = false)
    {
        const s32 x0 = static_cast<s32>(std::floor(std::min(ax, bx) - half - 1));
        const s32 x1 = static_cast<s32>(std::max(ax, bx) + half + 1);
        const s32 y0 = static_cast<s32>(std::floor(std::min(ay, by) - half - 1));
        const s32 y1 = static_cast<s32>(std::max(ay, by) + half + 1);
        // The floor on the squared length keeps the division below defined when both ends
        // coincide; the stroke then comes out as a round dot.
        const f32 dx = bx - ax, dy = by - ay, len2 = std::max(dx * dx + dy * dy, 1e-6f);
        for (s32 y = y0; y <= y1; ++y) {
            for (s32 x = x0; x <= x1; ++x) {
                const f32 px = static_cast<f32>(x) + 0.5f - ax, py = static_cast<f32>(y) + 0.5f - ay;
                // The nearest point of the stroke, as a fraction of its length. Clamping it to
                // 0..1 makes the ends round, which lets strokes joined end to end meet without
                // notches.
                const f32 t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
                const f32 d = std::hypot(px - t * dx, py - t * dy);
                const f32 cover = std::clamp(half - d + 0.5f, 0.0f, 1.0f);
                wrap ? PutWrapped(x, y, c, cover) : Put(x, y, c, cover);
            }
        }
    }
};

// The painter's numbers from words[from] on; false unless exactly `count` of them are there (or at least, with
// `atLeast`).
bool Numbers(const std::vector<std::string>& words, size_t from, size_t count, std::vector<f32>* pOut,
             bool atLeast = false)
{
    // Checked before any word is read. A wrong count leaves pOut untouched, but a word that fails
    // to parse further on leaves it holding the numbers before it, so callers must not use it
    // after a false.
    if (words.size() < from + count || (!atLeast && words.size() != from + count))
        return false;
    pOut->clear();
    for (size_t i = from; i < words.size(); ++i) {
        f32 f = 0;
        if (!GlWordToF32(words[i], &f))
            return false;
        pOut->push_back(f);
    }
    return true;
}

// Reads three numbers starting at `at` without a bounds check. Callers rely on Numbers having
// confirmed the count first.
Colour ColourAt(const std::vector<f32>& n, size_t at)
{
    return {std::clamp(n[at], 0.0f, 255.0f), std::clamp(n[at + 1], 0.0f, 255.0f), std::clamp(n[at + 2], 0.0f, 255.0f)};
}

// ---- The pitch ----

struct Field {
    // The pitch is centred on the origin with x along its length. boxX is the distance from the
    // centre to the front line of the box, boxY half the box's width, and corner the radius of the
    // rounded corners.
    f32 halfLength, halfWidth, corner, boxX, boxY;
};

// Projects the point on the segment and clamps to its ends, as Canvas::Line does. The small floor
// keeps a segment of no length from dividing by zero.
f32 SegmentDistance(f32 x, f32 y, f32 ax, f32 ay, f32 bx, f32 by)
{
    const f32 dx = bx - ax, dy = by - ay;
    const f32 t = std::clamp(((x - ax) * dx + (y - ay) * dy) / std::max(dx * dx + dy * dy, 1e-9f), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// Signed distance to the field's boundary, negative inside.
f32 BoundaryDistance(const Field& f, f32 x, f32 y)
{
    // Folds the point into one quadrant and measures from the rectangle that holds the corner
    // arcs' centres. With half sizes 20 and 10 and corner 3, the point (20, 0) gives qx = 3 and qy
    // = -7, so 3 + 0 - 3 = 0, on the line; the centre gives -7 - 3 = -10.
    const f32 qx = std::fabs(x) - (f.halfLength - f.corner), qy = std::fabs(y) - (f.halfWidth - f.corner);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - f.corner;
}

// The sizes from here to kLineHalfWidth are fixed in pitch units and do not scale with Field, so a
// smaller pitch gets the same circle, goal areas and line width.
constexpr f32 kCentreCircle = 3.0f;  // radius
constexpr f32 kGoalAreaDepth = 2.0f; // from the goal line
constexpr f32 kGoalAreaHalfWidth = 2.6f;
constexpr f32 kSpotRadius = 0.2f;
constexpr f32 kLineHalfWidth = 0.065f;

// Distance to the nearest marking (the spots count as filled).
f32 MarkingDistance(const Field& f, f32 x, f32 y)
{
    // The absolute value turns the signed distance into a distance from the boundary line itself,
    // so both sides of it count.
    f32 d = std::fabs(BoundaryDistance(f, x, y));
    if (std::fabs(y) <= f.halfWidth)
        d = std::min(d, std::fabs(x));
    const f32 r = std::hypot(x, y);
    // Subtracting the radius and stopping at 0 makes the whole spot count as distance 0, so it is
    // painted filled, whereas the circle uses an absolute value and stays a line.
    d = std::min({d, std::fabs(r - kCentreCircle), std::max(0.0f, r - kSpotRadius)});
    // The two ends mirror each other, so only the box, goal area and spot on the point's own side
    // are measured.
    const f32 s = x < 0 ? -1.0f : 1.0f;
    const f32 goal = s * f.halfLength, box = s * f.boxX, area = s * (f.halfLength - kGoalAreaDepth);
    // Three sides of the box and three of the goal area; the fourth side of both is the goal line,
    // already covered by the boundary distance.
    d = std::min({d, SegmentDistance(x, y, box, -f.boxY, box, f.boxY), SegmentDistance(x, y, box, f.boxY, goal, f.boxY),
                  SegmentDistance(x, y, box, -f.boxY, goal, -f.boxY),
                  SegmentDistance(x, y, area, -kGoalAreaHalfWidth, area, kGoalAreaHalfWidth),
                  SegmentDistance(x, y, area, kGoalAreaHalfWidth, goal, kGoalAreaHalfWidth),
                  SegmentDistance(x, y, area, -kGoalAreaHalfWidth, goal, -kGoalAreaHalfWidth)});
    // The spot lies 65% of the way from the goal line to the front of the box: with halfLength 20
    // and boxX 14 that is 20 - 6 * 0.65 = 16.1.
    const f32 spot = s * (f.halfLength - (f.halfLength - f.boxX) * 0.65f);
    return std::min(d, std::max(0.0f, std::hypot(x - spot, y) - kSpotRadius * 0.8f));
}

enum class Surface { Grass, Concrete, Wood, Metal, Rubber };

// The blue names choose the same pattern as the plain ones, since the actual colours come from the
// painter's words. An unknown name returns false and leaves pOut alone.
bool SurfaceFromName(const std::string& name, Surface* pOut)
{
    if (name == "grass" || name == "bluegrass")
        *pOut = Surface::Grass;
    else if (name == "concrete" || name == "blueconcrete")
        *pOut = Surface::Concrete;
    else if (name == "wood")
        *pOut = Surface::Wood;
    else if (name == "metal")
        *pOut = Surface::Metal;
    else if (name == "rubber")
        *pOut = Surface::Rubber;
    else
        return false;
    return true;
}

// The colour of the bare surface at a point of the pitch, without markings. `a` is the main colour
// and `b` the second: the other stripe, the joints, the plank tint, the raised bars or the flecks,
// depending on the surface.
Colour SurfaceColour(Surface s, const Field& f, f32 x, f32 y, const Colour& a, const Colour& b)
{
    // Centred on 0, so a weight of 0.10 on the grain varies the brightness by at most 5% either
    // way without shifting its average much.
    const f32 grain = ValueNoise(x, y, 0.15f, 11) - 0.5f;
    const f32 patch = ValueNoise(x, y, 3.0f, 12) - 0.5f;
    switch (s) {
    case Surface::Grass: {
        // Twelve mown stripes across the length; the grass beyond the lines is the darker colour.
        const s32 stripe = static_cast<s32>(std::floor((x + f.halfLength) / (f.halfLength / 6.0f)));
        // The sign of the boundary distance decides what is pitch and what surrounds it, so the
        // mown stripes follow the rounded corners.
        const Colour& c = BoundaryDistance(f, x, y) > 0 ? Scaled(b, 0.85f) : (stripe % 2 == 0 ? a : b);
        return Scaled(c, 1.0f + 0.10f * grain + 0.08f * patch);
    }
    case Surface::Concrete: {
        // The distance from the middle of a 4 m slab, 2 at its joints. Above 1.96 means within
        // 0.04 of a joint, which makes joints 0.08 wide. Adding 100 keeps fmod's argument positive
        // down to x = -100; below zero its result would change sign and shift the pattern.
        const f32 jx = std::fabs(std::fmod(x + 100.0f, 4.0f) - 2.0f);
        const f32 jy = std::fabs(std::fmod(y + 100.0f, 4.0f) - 2.0f);
        if (std::max(jx, jy) > 1.96f)
            return b;
        return Scaled(a, 1.0f + 0.14f * grain + 0.10f * patch);
    }
    case Surface::Wood: {
        // Planks 0.6 m wide along the length, their ends staggered from row to row.
        const f32 row = std::floor((y + 100.0f) / 0.6f);
        // Each row starts 1.7 further along than the one before, so the plank ends of neighbouring
        // rows do not line up.
        const f32 along = x + 100.0f + row * 1.7f;
        const f32 plank = std::floor(along / 4.0f);
        const f32 inRow = std::fmod(y + 100.0f, 0.6f), inPlank = std::fmod(along, 4.0f);
        if (inRow < 0.025f || inPlank < 0.025f)
            return Scaled(b, 0.6f);
        // One hash per plank and row, so a plank has a single tint along its whole length, up to
        // 70% of the way to the second colour.
        const Colour c = Mix(a, b, Hash01(static_cast<s32>(plank), static_cast<s32>(row), 13) * 0.7f);
        // Grain lines run along the plank because the sine follows y; the noise shifts its phase
        // by up to 9 radians so that they waver.
        const f32 lines = std::sin((y * 55.0f + ValueNoise(x, y, 0.8f, 14) * 9.0f)) * 0.5f + 0.5f;
        return Scaled(c, 0.93f + 0.10f * lines + 0.05f * grain);
    }
    case Surface::Metal: {
        // Tread plate: raised bars at right angles in 0.4 m cells, seams between 4 m plates.
        const f32 cx = std::fmod(x + 100.0f, 0.4f) - 0.2f, cy = std::fmod(y + 100.0f, 0.4f) - 0.2f;
        // Neighbouring cells alternate like a chessboard. Where turn is true the long side of the
        // bar lies along x, otherwise along y; the test below makes it 0.26 long and 0.07 wide.
        const bool turn = (static_cast<s32>(std::floor((x + 100.0f) / 0.4f)) +
                           static_cast<s32>(std::floor((y + 100.0f) / 0.4f))) % 2 != 0;
        const f32 u = turn ? cx : cy, v = turn ? cy : cx;
        const f32 jx = std::fabs(std::fmod(x + 100.0f, 4.0f) - 2.0f);
        const f32 jy = std::fabs(std::fmod(y + 100.0f, 4.0f) - 2.0f);
        if (std::max(jx, jy) > 1.97f)
            return Scaled(a, 0.55f);
        const bool bar = std::fabs(u) < 0.13f && std::fabs(v) < 0.035f;
        return Scaled(bar ? b : a, 1.0f + 0.06f * grain + 0.12f * patch);
    }
    case Surface::Rubber:
        // Cells of 0.05 are either fleck or base; a hash above 0.93 picks about 7% of them as
        // flecks.
        return Hash01(static_cast<s32>(std::floor(x * 20)), static_cast<s32>(std::floor(y * 20)), 15) > 0.93f
                   ? b
                   : Scaled(a, 1.0f + 0.05f * grain);
    }
    return a;
}

// Paints a window of the pitch, QX by QY in size and centred on CX, CY, so one call can cover the
// whole field or just a part of it.
bool PaintPitch(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    Surface surface{};
    // The order matters: words[1] is read after the size test, and n after Numbers has filled it.
    // A corner larger than either half size would turn the inner rectangle of BoundaryDistance
    // inside out.
    if (words.size() < 2 || !SurfaceFromName(words[1], &surface) || !Numbers(words, 2, 15, &n) || n[0] <= 0 ||
        n[1] <= 0 || n[4] <= 0 || n[5] <= 0 || n[6] < 0 || n[6] > std::min(n[4], n[5])) {
        *pError = "pitch needs SURFACE QX QY CX CY HALFLEN HALFWID CORNER BOXX BOXY R G B R G B";
        return false;
    }
    const Field f{n[4], n[5], n[6], n[7], n[8]};
    const Colour a = ColourAt(n, 9), b = ColourAt(n, 12);
    // The pitch length one pixel covers, taking the coarser axis when the two differ, so that line
    // edges are softened enough on both.
    const f32 texel = std::max(n[0] / static_cast<f32>(c.w), n[1] / static_cast<f32>(c.h));
    const Colour white = {238, 240, 236};
    for (u32 j = 0; j < c.h; ++j) {
        for (u32 i = 0; i < c.w; ++i) {
            // Samples pixel centres: 40 units over 400 pixels around 0 puts the first at 0.05 - 20
            // = -19.95. Rows run down the picture while y runs up the pitch, hence the subtraction
            // for y.
            const f32 x = n[2] + (static_cast<f32>(i) + 0.5f) / static_cast<f32>(c.w) * n[0] - n[0] / 2;
            const f32 y = n[3] + n[1] / 2 - (static_cast<f32>(j) + 0.5f) / static_cast<f32>(c.h) * n[1];
            c.Put(static_cast<s32>(i), static_cast<s32>(j), SurfaceColour(surface, f, x, y, a, b));
            // The markings' cover, from 4 x 4 samples near a line.
            if (MarkingDistance(f, x, y) > kLineHalfWidth + texel)
                continue;
            u32 inside = 0;
            for (u32 sy = 0; sy < 4; ++sy)
                for (u32 sx = 0; sx < 4; ++sx)
                    inside += MarkingDistance(f, x + (static_cast<f32>(sx) - 1.5f) * texel / 4,
                                              y + (static_cast<f32>(sy) - 1.5f) * texel / 4) <= kLineHalfWidth;
            // Blends over the surface painted just before: 8 samples of 16 inside give a cover of
            // 0.5, and 0 leaves the surface unchanged.
            c.Put(static_cast<s32>(i), static_cast<s32>(j), white, static_cast<f32>(inside) / 16.0f);
        }
    }
    return true;
}

// ---- The crowd ----

const Colour kShirts[] = {{200, 30, 40},  {30, 70, 190},  {240, 200, 40}, {30, 150, 60}, {235, 235, 235},
                          {240, 120, 20}, {120, 40, 160}, {20, 20, 30},   {90, 170, 230}};
// The crowd painter picks from these lists with a literal % 9 for shirts and % 4 for skins, so a
// change in either list's length must be made there too.
const Colour kSkins[] = {{240, 200, 170}, {210, 160, 120}, {160, 110, 75}, {100, 65, 45}};

// Stacks eight animation frames from top to bottom, each an eighth of the height, which is why the
// height must divide by eight. Figures are drawn with wrapping across x so that the picture
// repeats along a stand.
bool PaintCrowd(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    const bool happy = words.size() == 2 && words[1] == "happy";
    if (words.size() != 2 || (!happy && words[1] != "idle") || c.h % 8 != 0) {
        *pError = "crowd needs MOOD (idle or happy) and a height of eight frames";
        return false;
    }
    const s32 band = static_cast<s32>(c.h / 8);
    const f32 k = static_cast<f32>(band) / 64.0f; // sizes are given for 64-pixel frames
    const s32 perRow = std::max(1, static_cast<s32>(static_cast<f32>(c.w) / (12.0f * k)));
    // The count is rounded down to whole people and the spacing stretched to fill the width: 512
    // pixels at k = 1 hold 42 people 12.19 apart. An even fit keeps the gap across the seam like
    // the others.
    const f32 spacing = static_cast<f32>(c.w) / static_cast<f32>(perRow);
    // Frames must be painted from the top down. The front row's waist is at the frame's lower
    // edge, so its legs spill into the next band and are covered when that frame paints its
    // background; below the last frame Put drops them.
    for (s32 frame = 0; frame < 8; ++frame) {
        const s32 top = frame * band;
        // The stand behind: dark steps with a lighter edge.
        for (s32 y = 0; y < band; ++y) {
            const bool edge = (y % static_cast<s32>(20 * k)) < static_cast<s32>(2 * k) + 1;
            c.Rect(0, top + y, static_cast<s32>(c.w), top + y + 1, edge ? Colour{70, 72, 80} : Colour{38, 40, 48});
        }
        // Back row first, so that nearer rows cover the legs of those behind.
        for (s32 row = 0; row < 3; ++row) {
            const f32 base = (static_cast<f32>(row) * 20.0f + 24.0f) * k; // the row's waist line in the frame
            for (s32 i = 0; i < perRow; ++i) {
                // The frame is left out of the hash, so a person keeps the same shirt, skin and
                // place through the animation. Separate bit ranges of this one value decide the
                // separate traits.
                const u32 h = Hash(i, row, 21);
                const f32 phase = static_cast<f32>(h % 8);
                // One full wave over eight frames, started at the person's own phase; frame 7
                // therefore leads smoothly back to frame 0.
                const f32 beat = std::sin((static_cast<f32>(frame) + phase) * 2.0f * kPi / 8.0f);
                // About four in five of a happy crowd wave in all frames; in an idle one about one
                // in seven do, and just during the half of the wave where beat is positive.
                const bool waving = happy ? (h >> 4) % 5 != 0 : (h >> 4) % 7 == 0 && beat > 0.0f;
                // Happy people jump by up to 4k, rounded to whole pixels to keep them crisp. Idle
                // ones rise by k in three frames of eight, where the sine is 0.707, 1 and 0.707.
                const f32 lift = happy ? std::round(std::max(0.0f, beat) * 4.0f * k) : (beat > 0.7f ? k : 0.0f);
                // Odd rows are shifted by half a space so that heads show between those in front,
                // and the hash adds a shift of -k to k to break up the grid.
                const f32 x = (static_cast<f32>(i) + (row % 2 == 0 ? 0.25f : 0.75f)) * spacing +
                              (static_cast<f32>((h >> 8) % 5) - 2.0f) * k * 0.5f;
                const f32 waist = static_cast<f32>(top) + base - lift;
                Colour shirt = kShirts[(h >> 12) % 9];
                const Colour skin = kSkins[(h >> 16) % 4];
                // Idle shirts are pulled 55% towards grey, which makes the quiet crowd duller than
                // the happy one.
                if (!happy)
                    shirt = Mix(shirt, Colour{60, 60, 64}, 0.55f);
                const f32 half = 4.2f * k, body = 10.0f * k, head = 3.2f * k;
                const f32 shoulder = waist - body + 1.5f * k;
                // Arms: down at the sides, or up and waving from side to side.
                for (const f32 side : {-1.0f, 1.0f}) {
                    const f32 sx = x + side * (half - 0.5f * k);
                    if (waving) {
                        // The hands change side on each frame, and the lowest hash bit puts some
                        // people on the opposite beat.
                        const f32 sway = (frame + static_cast<s32>(h % 2)) % 2 == 0 ? 1.5f * k : -1.5f * k;
                        c.Line(sx, shoulder, sx + side * 2.0f * k + sway, shoulder - 9.0f * k, 0.9f * k, shirt, true);
                        c.Disc(sx + side * 2.0f * k + sway, shoulder - 9.5f * k, 1.2f * k, skin, true);
                    } else {
                        c.Line(sx + side * 0.8f * k, shoulder, sx + side * 1.2f * k, waist - 1.0f * k, 0.9f * k, shirt,
                               true);
                    }
                }
                // The body is a block of whole pixels: shirt down to the waist, then the same
                // colour darkened for the legs.
                for (s32 y = static_cast<s32>(waist - body); y < static_cast<s32>(waist + 6.0f * k); ++y)
                    for (s32 xx = static_cast<s32>(x - half); xx < static_cast<s32>(x + half); ++xx)
                        c.PutWrapped(xx, y, Scaled(shirt, y > static_cast<s32>(waist) ? 0.55f : 1.0f));
                c.Disc(x, waist - body - head + 0.5f * k, head, skin, true);
                // Hair or a cap.
                c.Line(x - head * 0.8f, waist - body - head * 1.6f, x + head * 0.8f, waist - body - head * 1.6f,
                       0.8f * k, (h >> 20) % 3 == 0 ? shirt : Scaled(skin, 0.35f), true);
                // Happy fans hold scarves up between their hands.
                if (happy && waving && (h >> 24) % 3 == 0)
                    c.Line(x - half - 1.5f * k, shoulder - 9.5f * k, x + half + 1.5f * k, shoulder - 9.5f * k, 1.1f * k,
                           kShirts[(h >> 26) % 9], true);
            }
        }
    }
    return true;
}

// ---- Seats, boards and sky ----

bool PaintSeats(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    if (!Numbers(words, 1, 6, &n)) {
        *pError = "seats needs R G B R G B";
        return false;
    }
    const Colour seat = ColourAt(n, 0), step = ColourAt(n, 3);
    // The upper half is the tread with a row of seats, the lower half the riser below the next row.
    const s32 w = static_cast<s32>(c.w), h = static_cast<s32>(c.h), half = h / 2;
    c.Rect(0, 0, w, half, step);
    c.Rect(0, half, w, h, Scaled(step, 0.7f));
    // About one seat per 16 pixels, and at least one. Whole-pixel pitches can leave a few columns
    // over: width 100 gives 6 seats of 16, and the last 4 columns show the step.
    const s32 seats = std::max(1, w / 16), pitch = w / seats;
    for (s32 i = 0; i < seats; ++i) {
        // An eighth of the pitch stays free on each side, so a 16-pixel pitch holds a 12-pixel
        // seat.
        const s32 x0 = i * pitch + pitch / 8, x1 = (i + 1) * pitch - pitch / 8;
        c.Rect(x0, half / 4, x1, half / 2, Scaled(seat, 0.8f));  // the back
        c.Rect(x0, half / 2, x1, half * 7 / 8, seat);             // the seat
    }
    return true;
}

bool PaintBoards(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    // Accepts any longer list as well, as long as it divides into whole colours; the number of
    // colours sets the number of panels.
    if (!Numbers(words, 1, 6, &n, true) || n.size() % 3 != 0) {
        *pError = "boards needs two or more colours R G B";
        return false;
    }
    const size_t panels = n.size() / 3;
    const s32 w = static_cast<s32>(c.w), h = static_cast<s32>(c.h), pw = w / static_cast<s32>(panels);
    for (size_t p = 0; p < panels; ++p) {
        const Colour back = ColourAt(n, p * 3);
        // Weighted brightness, so that the mark contrasts with its panel: (240, 200, 40) gives 72
        // + 118 + 4.4 = 194.4, above 150, and gets the dark mark.
        const f32 luma = 0.3f * back[0] + 0.59f * back[1] + 0.11f * back[2];
        const Colour mark = luma > 150 ? Colour{25, 25, 35} : Colour{245, 245, 240};
        const s32 x0 = static_cast<s32>(p) * pw, x1 = x0 + pw;
        c.Rect(x0, 0, x1, h, back);
        const f32 cx = static_cast<f32>(x0 + x1) / 2, cy = static_cast<f32>(h) / 2;
        // The three designs repeat along the board in order, whatever the colours are.
        switch (p % 3) {
        case 0: // a bold band and a dot
            c.Rect(x0 + pw / 6, h * 3 / 8, x1 - pw / 3, h * 5 / 8, mark);
            c.Disc(static_cast<f32>(x1) - static_cast<f32>(pw) / 5, cy, static_cast<f32>(h) / 4, mark);
            break;
        case 1: // a ring
            c.Disc(cx, cy, static_cast<f32>(h) * 0.36f, mark);
            // The ring is a filled disc with a smaller one in the panel's colour over it, so the
            // order of these two matters.
            c.Disc(cx, cy, static_cast<f32>(h) * 0.22f, back);
            break;
        default: // chevrons
            for (s32 k = 0; k < 3; ++k) {
                const f32 x = static_cast<f32>(x0) + static_cast<f32>(pw) * (0.3f + 0.17f * static_cast<f32>(k));
                const f32 fh = static_cast<f32>(h);
                c.Line(x, fh * 0.25f, x + fh * 0.25f, cy, fh / 14, mark);
                c.Line(x + fh * 0.25f, cy, x, fh * 0.75f, fh / 14, mark);
            }
            break;
        }
    }
    // The dark edges are painted last so that they run unbroken over all panels and marks.
    c.Rect(0, 0, w, std::max(1, h / 16), {30, 30, 34});
    c.Rect(0, h - std::max(1, h / 16), w, h, {30, 30, 34});
    return true;
}

bool PaintSky(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    if (!Numbers(words, 1, 9, &n)) {
        *pError = "sky needs R G B R G B R G B";
        return false;
    }
    const Colour zenith = ColourAt(n, 0), horizon = ColourAt(n, 3), ground = ColourAt(n, 6);
    // Hills are mostly ground colour with some of the horizon in it, which makes them look hazy
    // and distant.
    const Colour hills = Mix(horizon, ground, 0.65f);
    // A sphere's texture: u round the horizon, v from the top (0) to the bottom (1).
    for (u32 j = 0; j < c.h; ++j) {
        const f32 v = (static_cast<f32>(j) + 0.5f) / static_cast<f32>(c.h);
        for (u32 i = 0; i < c.w; ++i) {
            const f32 u = (static_cast<f32>(i) + 0.5f) / static_cast<f32>(c.w);
            // The height of the skyline at this u. It lies between v = 0.485 and 0.415, always
            // above the horizon at 0.5, so some hill is left everywhere. The wrap counts 12 and 48
            // equal the lattice cells across the picture, so the skyline meets itself where the
            // sphere's texture closes.
            const f32 ridge = 0.5f - 0.015f - 0.05f * ValueNoise(u * 12.0f, 0.0f, 1.0f, 31, 12) -
                              0.02f * ValueNoise(u * 48.0f, 0.0f, 1.0f, 32, 48);
            Colour col;
            if (v >= 0.5f)
                col = ground;
            else if (v > ridge)
                col = hills;
            else
                col = Mix(zenith, horizon, std::pow(v / 0.5f, 2.0f));
            c.Put(static_cast<s32>(i), static_cast<s32>(j), col);
        }
    }
    return true;
}

// ---- The big screen's clips ----

void Ball(Canvas& c, f32 x, f32 y, f32 r)
{
    c.Disc(x, y, r + 1.0f, {20, 20, 20});
    c.Disc(x, y, r, {245, 245, 245});
    c.Disc(x, y, r * 0.35f, {25, 25, 25});
    for (int k = 0; k < 5; ++k) {
        const f32 a = static_cast<f32>(k) * 2.0f * kPi / 5.0f - kPi / 2;
        c.Disc(x + std::cos(a) * r * 0.82f, y + std::sin(a) * r * 0.82f, r * 0.22f, {25, 25, 25});
    }
}

// `top` is the upper rim and the whole cup is 0.9 of `size` tall: bowl to 0.5, stem to 0.78, foot
// to 0.9.
void Cup(Canvas& c, f32 x, f32 top, f32 size, const Colour& gold)
{
    const Colour shade = Scaled(gold, 0.7f);
    for (s32 y = 0; y < static_cast<s32>(size * 0.5f); ++y) {
        const f32 t = static_cast<f32>(y) / (size * 0.5f);
        // Half an ellipse: widest at the rim, where t is 0, and closing to nothing at the bottom
        // of the bowl.
        const f32 half = size * 0.38f * std::sqrt(std::max(0.0f, 1.0f - t * t));
        c.Rect(static_cast<s32>(x - half), static_cast<s32>(top) + y, static_cast<s32>(x + half),
               static_cast<s32>(top) + y + 1, y % 7 == 0 ? shade : gold);
    }
    for (const f32 side : {-1.0f, 1.0f}) {
        c.Disc(x + side * size * 0.42f, top + size * 0.15f, size * 0.12f, gold);
        // The handle's opening is painted black rather than cut out, so it shows black on any
        // background.
        c.Disc(x + side * size * 0.42f, top + size * 0.15f, size * 0.06f, {0, 0, 0});
    }
    c.Rect(static_cast<s32>(x - size * 0.05f), static_cast<s32>(top + size * 0.5f), static_cast<s32>(x + size * 0.05f),
           static_cast<s32>(top + size * 0.78f), shade);
    c.Rect(static_cast<s32>(x - size * 0.22f), static_cast<s32>(top + size * 0.78f), static_cast<s32>(x + size * 0.22f),
           static_cast<s32>(top + size * 0.9f), gold);
}

bool PaintClip(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    const std::string kind = words.size() > 1 ? words[1] : "";
    // Numbers runs before n[0] is read, and a missing kind fails the comparisons first. Frames may
    // come with a fraction, which the floor below removes.
    if ((kind != "kickoff" && kind != "goal" && kind != "wins") || !Numbers(words, 2, 4, &n) || n[0] < 0 ||
        n[0] > 15) {
        *pError = "clip needs KIND (kickoff, goal or wins) FRAME (0-15) R G B";
        return false;
    }
    const f32 frame = std::floor(n[0]);
    const Colour colour = ColourAt(n, 1);
    // Sizes in the clips are given for a picture whose shorter side is 128 pixels; s converts them
    // to this one.
    const f32 w = static_cast<f32>(c.w), h = static_cast<f32>(c.h), s = std::min(w, h) / 128.0f;
    const Colour white = {245, 245, 245};
    if (kind == "kickoff") {
        // The centre of a pitch seen from above, rings going out from the ball on the spot.
        for (s32 y = 0; y < static_cast<s32>(c.h); ++y)
            c.Rect(0, y, static_cast<s32>(c.w), y + 1,
                   (y / static_cast<s32>(16 * s)) % 2 == 0 ? colour : Scaled(colour, 0.82f));
        c.Line(w / 2, 0, w / 2, h, 1.2f * s, white);
        c.Disc(w / 2, h / 2, 34 * s, white);
        c.Disc(w / 2, h / 2, 31.6f * s, Scaled(colour, 0.9f));
        for (int k = 0; k < 2; ++k) {
            // Radii grow by 5 a frame and start again after 80, with the second ring half a cycle
            // ahead: frame 0 gives 14 and 54, frame 8 gives 54 and 14. Sixteen frames make a full
            // cycle, so the clip can loop.
            const f32 r = (std::fmod(frame * 5.0f + static_cast<f32>(k) * 40.0f, 80.0f) + 14.0f) * s;
            c.Disc(w / 2, h / 2, r + 1.5f * s, {255, 230, 60});
            c.Disc(w / 2, h / 2, r - 1.5f * s, Scaled(colour, 0.9f));
        }
        // The absolute sine gives two bounces in sixteen frames, highest at frames 4 and 12. The
        // ball comes last so that it lies over the rings.
        Ball(c, w / 2, h / 2 - std::fabs(std::sin(frame * kPi / 8.0f)) * 14.0f * s, 9.0f * s);
    } else if (kind == "goal") {
        // Rays turning behind a goal; the ball flies into the net and the screen flashes.
        const bool flash = static_cast<s32>(frame) % 4 < 2;
        const Colour back = flash ? colour : Colour{250, 210, 40};
        const Colour ray = flash ? Colour{250, 210, 40} : colour;
        for (s32 y = 0; y < static_cast<s32>(c.h); ++y) {
            for (s32 x = 0; x < static_cast<s32>(c.w); ++x) {
                const f32 a =
                    std::atan2(static_cast<f32>(y) - h * 0.45f, static_cast<f32>(x) - w / 2) + frame * kPi / 30;
                // Rays 15 degrees wide repeat every 30 degrees and turn by 6 degrees a frame.
                // Adding 4 pi changes nothing in the pattern but keeps fmod's argument positive,
                // as atan2 goes down to -pi.
                c.Put(x, y, std::fmod(a + 4 * kPi, kPi / 6) < kPi / 12 ? ray : back);
            }
        }
        const f32 gl = w * 0.18f, gr = w * 0.82f, gt = h * 0.3f, gb = h * 0.78f;
        for (f32 x = gl; x <= gr; x += 7 * s)
            c.Line(x, gt, x, gb, 0.5f * s, {210, 210, 220});
        for (f32 y = gt; y <= gb; y += 7 * s)
            c.Line(gl, y, gr, y, 0.5f * s, {210, 210, 220});
        c.Line(gl, gt, gr, gt, 3.0f * s, white);
        c.Line(gl, gt, gl, gb, 3.0f * s, white);
        c.Line(gr, gt, gr, gb, 3.0f * s, white);
        // In the net from frame 7, the ball drops towards the ground.
        const f32 t = std::min(frame / 7.0f, 1.0f), settle = std::max(0.0f, frame - 7.0f) * 2.0f * s;
        // Flies from (0.12w, 0.95h) to (0.57w, 0.55h), lifted by up to 20s in mid-flight, and
        // shrinks from radius 14s to 9s as it goes away from the viewer.
        Ball(c, w * (0.12f + 0.45f * t), h * (0.95f - 0.4f * t) - std::sin(t * kPi) * 20 * s + settle,
             (14.0f - 5.0f * t) * s);
    } else {
        // The winners' colours with a cup rising into the picture and sparkles round it.
        for (s32 y = 0; y < static_cast<s32>(c.h); ++y)
            c.Rect(0, y, static_cast<s32>(c.w), y + 1, Mix(colour, Scaled(colour, 0.35f), static_cast<f32>(y) / h));
        // The cup's top starts at the lower edge and reaches 0.2h at frame 6, then stays: at frame
        // 3 it is at 0.6h.
        const f32 rise = std::min(frame / 6.0f, 1.0f);
        Cup(c, w / 2, h * (1.0f - 0.8f * rise), 70 * s, {240, 190, 50});
        for (s32 k = 0; k < 12; ++k) {
            // Hashing the frame as well makes each sparkle blink, lit in about three frames of
            // four, while its position below leaves the frame out and so stays put.
            if ((Hash(k, static_cast<s32>(frame), 41) & 3u) == 0)
                continue;
            const f32 x = Hash01(k, 0, 42) * w, y = Hash01(k, 1, 42) * h * 0.9f;
            c.Line(x - 3 * s, y, x + 3 * s, y, 0.8f * s, white);
            c.Line(x, y - 3 * s, x, y + 3 * s, 0.8f * s, white);
        }
    }
    return true;
}

// ---- The front end's panels ----

// Sets a pixel outright, its opacity too (the front end's panels are seen through).
void PutRgba(Canvas& c, u32 x, u32 y, const Colour& col, f32 alpha)
{
    u8* px = &(*c.p)[(static_cast<size_t>(y) * c.w + x) * 4];
    for (int k = 0; k < 3; ++k)
        px[k] = static_cast<u8>(std::clamp(col[k], 0.0f, 255.0f) + 0.5f);
    px[3] = static_cast<u8>(std::clamp(alpha, 0.0f, 255.0f) + 0.5f);
}

// A framed panel: shaded from the first colour at the top to the second at the bottom, of opacity A inside, in a
// frame of the third colour BORDER pixels wide with a light line along its inner top edge, rounded at the corners.
bool PaintPanel(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    if (!Numbers(words, 1, 11, &n) || n[10] < 0) {
        *pError = "panel needs R G B R G B A R G B BORDER";
        return false;
    }
    const Colour top = ColourAt(n, 0), bottom = ColourAt(n, 3), edge = ColourAt(n, 7);
    // The corner radius follows the border, 9 for a border of 4, so it stays larger than the frame
    // is wide and the frame's inner edge is rounded as well.
    const f32 alpha = std::clamp(n[6], 0.0f, 255.0f), border = n[10], radius = border * 2.0f + 1.0f;
    const f32 w = static_cast<f32>(c.w), h = static_cast<f32>(c.h);
    for (u32 j = 0; j < c.h; ++j) {
        const f32 y = static_cast<f32>(j) + 0.5f, v = y / h;
        for (u32 i = 0; i < c.w; ++i) {
            const f32 x = static_cast<f32>(i) + 0.5f;
            // Distance inside the rounded rectangle of the whole picture.
            const f32 qx = std::max(radius - x, x - (w - radius)), qy = std::max(radius - y, y - (h - radius));
            const f32 outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
            // The depth from the outer edge, negative beyond it. With border 4 on a large enough
            // panel, a pixel centre 0.5 from a straight side has 8.5 outside and so 0.5 inside;
            // the very corner pixel gets 9 - 12.02 = -3.02 and vanishes.
            const f32 inside = radius - outside;
            const f32 cover = std::clamp(inside, 0.0f, 1.0f);
            // A soft sheen over the upper third.
            Colour col = Mix(top, bottom, v);
            // 12% white at the top edge, fading to none a third of the way down.
            col = Mix(col, {255, 255, 255}, 0.12f * std::clamp(1.0f - v * 3.0f, 0.0f, 1.0f));
            f32 a = alpha;
            if (inside < border) {
                // Darkest at the outer edge and the plain frame colour at the inner one. Dividing
                // by at least 1 keeps borders thinner than a pixel, or of 0, from blowing the
                // ratio up.
                const f32 bevel = 1.0f - inside / std::max(border, 1.0f);
                col = Mix(edge, Scaled(edge, 0.6f), bevel);
                a = 255.0f;
            } else if (inside < border + 1.0f && y < h / 2) {
                col = Mix(col, {255, 255, 255}, 0.35f);
            }
            // The outline is softened through opacity alone, so the colour at the rim is not
            // darkened.
            PutRgba(c, i, j, col, a * cover);
        }
    }
    return true;
}

// A highlight bar in the colour: brightest along its middle, with a light top edge, fading out towards both ends.
bool PaintGlow(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    if (!Numbers(words, 1, 3, &n)) {
        *pError = "glow needs R G B";
        return false;
    }
    const Colour colour = ColourAt(n, 0);
    const f32 w = static_cast<f32>(c.w), h = static_cast<f32>(c.h);
    for (u32 j = 0; j < c.h; ++j) {
        const f32 v = (static_cast<f32>(j) + 0.5f) / h;
        // Full colour at v = 0.45, slightly above the middle, falling to about 0.6 of it at the
        // top edge and 0.5 at the bottom.
        const f32 shade = 1.0f - 0.45f * std::fabs(v - 0.45f) * 2.0f;
        for (u32 i = 0; i < c.w; ++i) {
            const f32 u = (static_cast<f32>(i) + 0.5f) / w;
            const f32 ends = std::clamp(std::min(u, 1.0f - u) / 0.12f, 0.0f, 1.0f);
            // The distance to the nearer long edge in pixels, so the first and last rows get half
            // opacity.
            const f32 rim = std::clamp(std::min(v, 1.0f - v) * h, 0.0f, 1.0f);
            Colour col = Scaled(colour, shade);
            if (v < 0.18f)
                col = Mix(col, {255, 255, 255}, 0.5f);
            // The ends fade over 12% of the width along the same smooth curve ValueNoise uses, so
            // the fade has no hard start.
            PutRgba(c, i, j, col, 255.0f * ends * ends * (3 - 2 * ends) * rim);
        }
    }
    return true;
}

// A particle's frames: SIDE x SIDE cells, each a round spot of its own, white at its heart through the colour to
// clear (and black) at its rim; from frame to frame (left to right, then down) the spot shrinks a little, its heart sharpens
// and it sits a little off the middle, so that a flame or a spark flickers as the frames change.
bool PaintSparks(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    // The range is tested before the casts, which keeps the divisors in the modulos between 1 and
    // 6. Uneven sides are refused because the cells must fill the picture exactly.
    if (!Numbers(words, 1, 4, &n) || n[0] < 1 || n[0] > 6 || n[0] != std::floor(n[0]) ||
        c.w % static_cast<u32>(n[0]) != 0 || c.h % static_cast<u32>(n[0]) != 0) {
        *pError = "sparks needs SIDE (1-6, dividing the picture's sides) and R G B";
        return false;
    }
    const u32 side = static_cast<u32>(n[0]), cw = c.w / side, ch = c.h / side;
    const Colour colour = ColourAt(n, 1);
    for (u32 j = 0; j < c.h; ++j) {
        for (u32 i = 0; i < c.w; ++i) {
            const u32 frame = (j / ch) * side + i / cw;
            // Radii cycle through 0.85, 0.75 and 0.65 of half a cell. With an offset of at most
            // 0.05 a spot reaches 0.9 at most, so it does not touch the cell's edge or the next
            // frame.
            const f32 radius = 0.85f - 0.1f * static_cast<f32>(frame % 3);
            const f32 sharp = 1.0f + 0.6f * static_cast<f32>(frame % 2);
            const f32 ox = 0.05f * static_cast<f32>(static_cast<s32>(frame % 3) - 1);
            const f32 oy = 0.05f * static_cast<f32>(static_cast<s32>((frame / 2) % 3) - 1);
            // The pixel's place in its cell, from -1 to 1, measured from the shifted middle in
            // units of the spot's radius; a distance of 1 is therefore the rim.
            const f32 dx = ((static_cast<f32>(i % cw) + 0.5f) / static_cast<f32>(cw) * 2.0f - 1.0f - ox) / radius;
            const f32 dy = ((static_cast<f32>(j % ch) + 0.5f) / static_cast<f32>(ch) * 2.0f - 1.0f - oy) / radius;
            const f32 a = std::pow(std::clamp(1.0f - (dx * dx + dy * dy), 0.0f, 1.0f), sharp);
            // Dark where clear too: the sparks are added to the picture, and a blend that ignores their opacity
            // adds nothing round the spot.
            PutRgba(c, i, j, Scaled(Mix(colour, {255, 255, 255}, a * a), a), 255.0f * a);
        }
    }
    return true;
}

// A closed stadium: a padlock of the second colour over a panel shaded down from the first, its shackle an arch over
// a rounded body with a dark keyhole.
bool PaintPadlock(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    if (!Numbers(words, 1, 6, &n)) {
        *pError = "padlock needs R G B R G B";
        return false;
    }
    const Colour back = ColourAt(n, 0), lock = ColourAt(n, 3);
    const f32 w = static_cast<f32>(c.w), h = static_cast<f32>(c.h);
    for (u32 j = 0; j < c.h; ++j)
        c.Rect(0, static_cast<s32>(j), static_cast<s32>(c.w), static_cast<s32>(j) + 1,
               Scaled(back, 1.0f - 0.45f * static_cast<f32>(j) / h));
    // Everything is measured in s, half the shorter side, so the lock keeps its shape in a picture
    // of any proportion.
    const f32 cx = 0.5f * w, s = 0.5f * std::min(w, h), bodyTop = 0.5f * h, half = 0.07f * s;
    const f32 arch = 0.28f * s, archY = bodyTop - 0.22f * s;
    const f32 pi = 3.14159265f;
    // The arch is 24 short strokes over half a turn. The sine is subtracted because y runs
    // downwards, and the strokes' round ends close the joints.
    for (int k = 0; k < 24; ++k) {
        const f32 a0 = pi * static_cast<f32>(k) / 24.0f, a1 = pi * static_cast<f32>(k + 1) / 24.0f;
        c.Line(cx + arch * std::cos(a0), archY - arch * std::sin(a0), cx + arch * std::cos(a1),
               archY - arch * std::sin(a1), half, Scaled(lock, 0.85f));
    }
    // The legs reach 0.05s below the top of the body, which is painted afterwards and hides their
    // ends.
    for (const f32 side : {-1.0f, 1.0f})
        c.Line(cx + side * arch, archY, cx + side * arch, bodyTop + 0.05f * s, half, Scaled(lock, 0.85f));
    const f32 bw = 0.5f * s, bh = 0.42f * s, r = 0.08f * s;
    // Two crossing rectangles leave the four corners open, and a disc of radius r fills each,
    // which gives the rounded body.
    c.Rect(static_cast<s32>(cx - bw + r), static_cast<s32>(bodyTop), static_cast<s32>(cx + bw - r),
           static_cast<s32>(bodyTop + 2 * bh), lock);
    c.Rect(static_cast<s32>(cx - bw), static_cast<s32>(bodyTop + r), static_cast<s32>(cx + bw),
           static_cast<s32>(bodyTop + 2 * bh - r), lock);
    for (const f32 x : {cx - bw + r, cx + bw - r})
        for (const f32 y : {bodyTop + r, bodyTop + 2 * bh - r})
            c.Disc(x, y, r, lock);
    c.Rect(static_cast<s32>(cx - bw), static_cast<s32>(bodyTop), static_cast<s32>(cx + bw),
           static_cast<s32>(bodyTop + 0.12f * s), Mix(lock, {255, 255, 255}, 0.3f));
    const Colour hole = Scaled(lock, 0.2f);
    c.Disc(cx, bodyTop + 0.75f * bh, 0.09f * s, hole);
    c.Line(cx, bodyTop + 0.75f * bh, cx, bodyTop + 1.35f * bh, 0.035f * s, hole);
    return true;
}

// The eight bands of a figure's clothes (GlFigures.h), top to bottom: hair, skin, the shirt over two bands with
// its emblem, trousers, shoes, sleeves, and the dark of a mouth or a lens.
bool PaintOutfit(const std::vector<std::string>& words, Canvas& c, std::string* pError)
{
    std::vector<f32> n;
    const std::string emblem = words.size() == 17 ? words[16] : "";
    // Seventeen words are the name, fifteen numbers and the emblem. Any other count fails the
    // emblem test first, so the copy without the last word is made only when there is a last word
    // to leave off.
    if ((emblem != "none" && emblem != "cross" && emblem != "badge" && emblem != "vest") ||
        !Numbers(std::vector<std::string>(words.begin(), words.end() - 1), 1, 15, &n)) {
        *pError = "outfit needs five colours R G B (hair, skin, shirt, trousers, shoes) and an emblem (none, cross, "
                  "badge or vest)";
        return false;
    }
    const s32 w = static_cast<s32>(c.w), band = static_cast<s32>(c.h) / 8;
    const Colour hair = ColourAt(n, 0), skin = ColourAt(n, 3), shirt = ColourAt(n, 6), trousers = ColourAt(n, 9);
    const Colour shoes = ColourAt(n, 12);
    const Colour rows[8] = {hair, skin, shirt, shirt, trousers, shoes, shirt, {28, 24, 26}};
    // Lays down the plain bands first; the seams, emblem, hairline and cuffs are details painted
    // over them.
    for (s32 b = 0; b < 8; ++b)
        c.Rect(0, b * band, w, (b + 1) * band, rows[b]);
    // The shirt's two bands (the torso's faces): a seam down each side, the emblem in the middle.
    const f32 x0 = 0, y0 = static_cast<f32>(2 * band), fw = static_cast<f32>(w), fh = static_cast<f32>(2 * band);
    c.Line(x0 + 0.5f, y0, x0 + 0.5f, y0 + fh, 0.6f, Scaled(shirt, 0.8f));
    c.Line(fw - 0.5f, y0, fw - 0.5f, y0 + fh, 0.6f, Scaled(shirt, 0.8f));
    if (emblem == "cross") {
        const Colour red = {210, 30, 35};
        // Both bars are centred on 0.5 of the width and 0.4 of the height of the two shirt bands,
        // which are treated as one area.
        c.Rect(static_cast<s32>(fw * 0.42f), static_cast<s32>(y0 + fh * 0.15f), static_cast<s32>(fw * 0.58f),
               static_cast<s32>(y0 + fh * 0.65f), red);
        c.Rect(static_cast<s32>(fw * 0.3f), static_cast<s32>(y0 + fh * 0.32f), static_cast<s32>(fw * 0.7f),
               static_cast<s32>(y0 + fh * 0.48f), red);
    } else if (emblem == "badge") {
        c.Disc(fw * 0.3f, y0 + fh * 0.3f, fh * 0.08f, {235, 200, 60});
        // A belt along the lower edge of the shirt, in a darkened trouser colour.
        c.Rect(0, static_cast<s32>(y0 + fh * 0.86f), w, static_cast<s32>(y0 + fh), Scaled(trousers, 0.6f));
    } else if (emblem == "vest") {
        c.Rect(static_cast<s32>(fw * 0.08f), static_cast<s32>(y0), static_cast<s32>(fw * 0.92f),
               static_cast<s32>(y0 + fh * 0.9f), {215, 235, 45});
        // Two pale stripes across the vest, each 0.08 of the shirt's height.
        for (const f32 at : {0.45f, 0.7f})
            c.Rect(static_cast<s32>(fw * 0.08f), static_cast<s32>(y0 + fh * at), static_cast<s32>(fw * 0.92f),
                   static_cast<s32>(y0 + fh * (at + 0.08f)), {205, 210, 215});
    }
    // Hair falls a little down the head's band; the sleeves end in a cuff.
    c.Rect(0, band - std::max(1, band / 4), w, band, Mix(hair, skin, 0.5f));
    c.Rect(0, 7 * band - std::max(1, band / 5), w, 7 * band, Scaled(shirt, 0.75f));
    return true;
}

// The single list of painters, read by both functions below. A new painter needs this signature
// and a row here, and must set the error text when it returns false.
const struct {
    const char* mpName;
    bool (*mPaint)(const std::vector<std::string>&, Canvas&, std::string*);
} kPainters[] = {{"pitch", PaintPitch}, {"crowd", PaintCrowd}, {"seats", PaintSeats}, {"boards", PaintBoards},
                 {"sky", PaintSky},     {"clip", PaintClip},   {"outfit", PaintOutfit}, {"panel", PaintPanel},
                 {"glow", PaintGlow},   {"sparks", PaintSparks}, {"padlock", PaintPadlock}};

} // namespace

// Compares the exact name, case included, and says nothing about whether the numbers that follow
// are valid.
bool IsGlPainter(const std::string& kind)
{
    return std::any_of(std::begin(kPainters), std::end(kPainters), [&](const auto& p) { return kind == p.mpName; });
}

// Replaces whatever pRgba held. The buffer is resized and filled before the words are looked at,
// so it is a plain white picture even when the result is false; callers must go by the return
// value.
bool PaintGlTexture(const std::vector<std::string>& words, u32 width, u32 height, std::vector<u8>* pRgba,
                    std::string* pError)
{
    // Opaque white to start with. Widening the first factor to size_t makes the whole product use
    // that type instead of overflowing 32 bits on large pictures.
    pRgba->assign(static_cast<size_t>(width) * height * 4, 255);
    // The canvas points into the caller's vector, so painters write straight to it and must leave
    // its size alone.
    Canvas canvas{width, height, pRgba};
    for (const auto& p : kPainters)
        if (!words.empty() && words[0] == p.mpName)
            return p.mPaint(words, canvas, pError);
    *pError = "unknown painter " + (words.empty() ? std::string() : words[0]);
    return false;
}
