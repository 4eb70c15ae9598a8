// Layout checks: instances placed on the screen as the front end draws them (each instance's scale, turn and
// position on its parent's), texts laid out by the engine's own text box, and the faults a player would see.
#include "tools/fe/LayoutCheck.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/fe/zkTextBox.h"
#include "tools/fe/FontWriter.h"
#include "tools/fe/PackageWriter_local.h"
#include "tools/fe/StringTableWriter.h"
#include "tools/files/ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

using namespace LayoutSource;

namespace {

// The safe area in layout units, centred on the screen; y grows upward.
constexpr f32 kHalfWidth = 320.0f, kHalfHeight = 240.0f;
// Overlaps and overhangs smaller than this are rounding, not faults.
constexpr f32 kSlack = 1.0f;

struct Affine {
    f32 a = 1, b = 0, c = 0, d = 1, x = 0, y = 0; // p' = (a p.x + b p.y + x, c p.x + d p.y + y)

    Affine Then(const Affine& parent) const
    {
        Affine r;
        r.a = parent.a * a + parent.b * c;
        r.b = parent.a * b + parent.b * d;
        r.c = parent.c * a + parent.d * c;
        r.d = parent.c * b + parent.d * d;
        r.x = parent.a * x + parent.b * y + parent.x;
        r.y = parent.c * x + parent.d * y + parent.y;
        return r;
    }
};

struct Point {
    f32 x = 0, y = 0;
};

// A rectangle as the screen shows it: its four corners in order round it.
struct Quad {
    Point p[4];

    f32 MinX() const { return std::min({p[0].x, p[1].x, p[2].x, p[3].x}); }
    f32 MaxX() const { return std::max({p[0].x, p[1].x, p[2].x, p[3].x}); }
    f32 MinY() const { return std::min({p[0].y, p[1].y, p[2].y, p[3].y}); }
    f32 MaxY() const { return std::max({p[0].y, p[1].y, p[2].y, p[3].y}); }
};

// Whether two quads overlap by more than the slack: on no edge's normal of either do they lie apart.
bool Overlap(const Quad& a, const Quad& b)
{
    for (const Quad* q : {&a, &b})
        for (int e = 0; e < 4; ++e) {
            const Point& p0 = q->p[e];
            const Point& p1 = q->p[(e + 1) % 4];
            f32 nx = p0.y - p1.y, ny = p1.x - p0.x;
            const f32 length = std::sqrt(nx * nx + ny * ny);
            if (length == 0)
                continue;
            nx /= length;
            ny /= length;
            f32 a0 = 1e9f, a1 = -1e9f, b0 = 1e9f, b1 = -1e9f;
            for (const Point& v : a.p) {
                a0 = std::min(a0, v.x * nx + v.y * ny);
                a1 = std::max(a1, v.x * nx + v.y * ny);
            }
            for (const Point& v : b.p) {
                b0 = std::min(b0, v.x * nx + v.y * ny);
                b1 = std::max(b1, v.x * nx + v.y * ny);
            }
            if (std::min(a1, b1) - std::max(a0, b0) <= kSlack)
                return false;
        }
    return true;
}

// The screen quad of a local rectangle.
Quad Place(const Affine& m, f32 x0, f32 y0, f32 x1, f32 y1)
{
    const Point local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Quad q;
    for (int k = 0; k < 4; ++k)
        q.p[k] = {m.a * local[k].x + m.b * local[k].y + m.x, m.c * local[k].x + m.d * local[k].y + m.y};
    return q;
}

Affine Local(const Attributes& a)
{
    // Scale first, then the turn about z (the front end's screens turn only about z), then the position.
    const f32 cs = std::cos(a.rot[2]), sn = std::sin(a.rot[2]);
    Affine m;
    m.a = cs * a.scale[0];
    m.b = -sn * a.scale[1];
    m.c = sn * a.scale[0];
    m.d = cs * a.scale[1];
    m.x = a.pos[0];
    m.y = a.pos[1];
    return m;
}

// An image or a text as the screen shows it, with the slides it needs shown (component instance, slide).
struct Drawn {
    const Instance* mpInstance = nullptr;
    Quad mBox;
    bool mbOpaque = false; // covers what lies under it: half or more of what is behind it is hidden
    std::string mWhat; // "text NAME", "image NAME"
    std::vector<std::pair<const void*, u32>> mSlides;
};

bool SameTime(const Drawn& a, const Drawn& b)
{
    for (const auto& [owner, slide] : a.mSlides)
        for (const auto& [owner2, slide2] : b.mSlides)
            if (owner == owner2 && slide != slide2)
                return false;
    return true;
}

class Checker {
public:
    Checker(const Layout& layout, const std::string& name, const LayoutCheckData& data)
        : mL(layout), mName(name), mData(data)
    {
    }

    std::string Run()
    {
        WalkSlides(mL.presentationSlides, &mL, Affine{}, {}, 0, 1.0f);
        for (size_t j = 0; j < mDrawn.size(); ++j) {
            const Drawn& text = mDrawn[j];
            if (text.mpInstance->type != TLAT_TEXT)
                continue;
            for (size_t i = 0; i < j; ++i) {
                const Drawn& image = mDrawn[i];
                if (image.mbOpaque && Overlap(image.mBox, text.mBox) && SameTime(image, text)) {
                    Report(text.mpInstance, text.mWhat + " lies under the " + image.mWhat + " (line " +
                                                std::to_string(image.mpInstance->line) +
                                                "), which is listed before it and so drawn in front");
                    break;
                }
            }
        }
        return mOut;
    }

private:
    // Each fault once, though a library component shows it wherever it is placed.
    void Report(const Instance* inst, const std::string& why)
    {
        const std::string line = "Error: " + mName + ":" + std::to_string(inst->line) + ": " + why + "\n";
        if (mOut.find(line) == std::string::npos)
            mOut += line;
    }

    void WalkSlides(const std::vector<u32>& slides, const void* owner, const Affine& m,
                    const std::vector<std::pair<const void*, u32>>& context, int depth, f32 alpha)
    {
        for (u32 s : slides) {
            std::vector<std::pair<const void*, u32>> inner = context;
            inner.emplace_back(owner, s);
            for (u32 i : mL.slides[s].instances)
                Walk(mL.instances[i], m, inner, depth, alpha);
        }
    }

    // `alpha`: the product of the ancestors' colour alphas (0-1), which every colour below them is multiplied by; 0
    // under a hidden instance.
    void Walk(const Instance& inst, const Affine& parent, const std::vector<std::pair<const void*, u32>>& context,
              int depth, f32 alpha)
    {
        if (depth > 16)
            return;
        const Affine m = Local(inst.attr).Then(parent);
        // A hidden instance hides what it holds: shown, it would be shown by the game, which knows when.
        alpha *= inst.attr.visible ? inst.attr.colour[3] / 255.0f : 0.0f;
        const Lib& lib = mL.libs[inst.libIndex];
        if (inst.type == TLAT_IMAGE) {
            Drawn d{&inst, Place(m, -50, -50, 50, 50), false, "image " + inst.name, context};
            const auto texture = mData.mOpacity.find(lib.resource);
            d.mbOpaque = texture != mData.mOpacity.end() && alpha * texture->second >= 0.5f;
            Inside(d);
            mDrawn.push_back(d);
        } else if (inst.type == TLAT_TEXT) {
            Text(inst, lib, m, context);
        } else if (inst.type == TLAT_COMPONENT) {
            WalkSlides(lib.slides, &inst, m, context, depth + 1, alpha);
        }
        for (u32 c : inst.children)
            Walk(mL.instances[c], m, context, depth + 1, alpha);
    }

    void Inside(const Drawn& d)
    {
        const Quad& b = d.mBox;
        if (b.MinX() < -kHalfWidth - kSlack || b.MaxX() > kHalfWidth + kSlack || b.MinY() < -kHalfHeight - kSlack ||
            b.MaxY() > kHalfHeight + kSlack) {
            std::ostringstream where;
            where << d.mWhat << " reaches x " << b.MinX() << " to " << b.MaxX() << ", y " << b.MinY() << " to "
                  << b.MaxY() << ": outside the 640 x 480 safe area";
            Report(d.mpInstance, where.str());
        }
    }

    void Text(const Instance& inst, const Lib& lib, const Affine& m,
              const std::vector<std::pair<const void*, u32>>& context)
    {
        const f32 w = inst.box[0], h = inst.box[1];
        const f32 left = (inst.drawOptions & 3) == 1 ? -w * 0.5f : (inst.drawOptions & 3) == 2 ? -w : 0.0f;
        const f32 top = (inst.drawOptions & 0xF0) == 16 ? h * 0.5f : (inst.drawOptions & 0xF0) == 32 ? h : 0.0f;
        Drawn d{&inst, Place(m, left, top - h, left + w, top), false, "text " + inst.name, context};
        const auto font = mData.mFonts.find(lib.resource);
        const auto text = mData.mTexts.find(inst.locId);
        const bool known = (inst.textFlags & TLT_USE_LOC_STRING) != 0 && text != mData.mTexts.end() &&
                           font != mData.mFonts.end();
        if (known) {
            const zkFont& f = *font->second;
            std::vector<char16_t> buffer(text->second.size() + 1);
            FontCharString converted(text->second.c_str(), &f, buffer.data());
            // The word that does not fit: the text box would break it inside the word.
            std::u16string word;
            auto checkWord = [&] {
                u32 width = 0, previous = 0;
                for (char16_t c : word) {
                    width += f.GetCharWidth(c, previous);
                    previous = c;
                }
                if (static_cast<f32>(width) > w + kSlack) {
                    std::ostringstream why;
                    why << d.mWhat << ": the word \"" << std::string(word.begin(), word.end()) << "\" is " << width
                        << " wide in a box " << w << " wide";
                    Report(&inst, why.str());
                }
                word.clear();
            };
            for (const char16_t* p = converted.c_str(); *p != 0; ++p) {
                if (*p == '{') {
                    const char16_t* end = p;
                    while (*end != 0 && *end != '}')
                        ++end;
                    checkWord();
                    p = *end == 0 ? end - 1 : end;
                } else if (*p == ' ') {
                    checkWord();
                } else {
                    word += *p;
                }
            }
            checkWord();
            // The rows as the engine lays them out: their number against the box's height, their extent as drawn.
            zkTextBox::StringDrawInfo right;
            zkTextBox::ProcessString(&converted, &f, {{w, h}}, zkTextBox::AlignRight | zkTextBox::FlipY, nullptr,
                                     right);
            zkTextBox::StringDrawInfo laid;
            zkTextBox::ProcessString(&converted, &f, {{w, h}}, inst.drawOptions | zkTextBox::FlipY, nullptr, laid);
            const f32 rowsHigh = static_cast<f32>(laid.RowCount) * f.m_Metrics.Height;
            if (rowsHigh > h + kSlack) {
                std::ostringstream why;
                why << d.mWhat << ": " << laid.RowCount << " rows, " << rowsHigh << " high, in a box " << h
                    << " high";
                Report(&inst, why.str());
            }
            f32 x0 = w, x1 = 0;
            for (u32 k = 0; k < laid.RowCount && k < zkTextBox::kMaxRows; ++k) {
                const f32 rowWidth = w - right.Rows[k].XOffset;
                if (rowWidth <= 0)
                    continue;
                x0 = std::min(x0, static_cast<f32>(laid.Rows[k].XOffset));
                x1 = std::max(x1, laid.Rows[k].XOffset + rowWidth);
            }
            const f32 rowsTop = top - laid.YOffset;
            if (x1 > x0)
                d.mBox = Place(m, left + x0, rowsTop - rowsHigh, left + x1, rowsTop);
        }
        // A ticker's box is wider than the screen by design: it is checked by what it shows, or not at all.
        if (known || w <= 2 * kHalfWidth)
            Inside(d);
        mDrawn.push_back(d);
    }

    const Layout& mL;
    const std::string& mName;
    const LayoutCheckData& mData;
    std::vector<Drawn> mDrawn; // in the order listed: earlier ones are drawn in front
    std::string mOut;
};

// The opacity of each texture of a manifest: a colour's or a panel's alpha, 1 for a checker, an image, a glow or a
// format without alpha, 0 for anything else (a blob fades to clear).
void ReadOpacity(const std::string& text, std::map<std::string, f32>* pOpacity)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, format, source, word;
        if (!(words >> name) || name[0] == '#')
            continue;
        words >> format;
        f32 opacity = 0.0f;
        while (words >> word) {
            if (word == "colour") {
                int r = 0, g = 0, b = 0, a = 0;
                if (words >> r >> g >> b >> a)
                    opacity = static_cast<f32>(a) / 255.0f;
            } else if (word == "panel") {
                int r = 0, g = 0, b = 0, a = 0;
                if (words >> r >> g >> b >> r >> g >> b >> a)
                    opacity = static_cast<f32>(a) / 255.0f;
            } else if (word == "checker" || word == "image" || word == "glow") {
                opacity = 1.0f;
            }
        }
        (*pOpacity)[name] = format == "RGB565" ? 1.0f : opacity;
    }
}

} // namespace

bool ReadLayoutCheckData(const std::string& stringsSource, const std::vector<std::string>& fonts,
                         const std::vector<std::string>& manifests, LayoutCheckData* pData, std::string* pError)
{
    std::string text;
    std::vector<std::pair<u32, std::u16string>> texts;
    if (!ReadInputFile(stringsSource, text, *pError) || !ReadStringTexts(text, &texts, pError))
        return false;
    pData->mTexts.insert(texts.begin(), texts.end());
    for (const std::string& entry : fonts) {
        const size_t eq = entry.find('=');
        if (eq == std::string::npos) {
            *pError = "a font is LAYOUTNAME=SOURCE, not \"" + entry + "\"";
            return false;
        }
        const std::string source = entry.substr(eq + 1);
        FontSpec spec;
        FontImages images;
        std::vector<FontGlyphPlace> places;
        u32 pages = 0;
        if (!ReadInputFile(source, text, *pError) ||
            !ReadFontSource(text, std::filesystem::path(source).parent_path().string(), &spec, pError) ||
            !DrawFontGlyphs(spec, &images, pError) || !PackFontGlyphs(spec, images, &places, &pages, pError))
            return false;
        const std::string description = BuildFontDescription(spec, images, pages);
        auto font = std::make_shared<zkFont>();
        if (!font->Load(spec.mName.c_str(), description.data(), static_cast<u32>(description.size()), 0)) {
            *pError = source + ": the font's description does not load";
            return false;
        }
        std::string name = entry.substr(0, eq);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        pData->mFonts[name] = font;
    }
    for (const std::string& manifest : manifests) {
        if (!ReadInputFile(manifest, text, *pError))
            return false;
        ReadOpacity(text, &pData->mOpacity);
    }
    return true;
}

std::string CheckLayout(const std::string& layout, const std::string& layoutName, const LayoutCheckData& data)
{
    Layout parsed;
    std::string error;
    if (!CompileLayout(layout, &parsed, &error))
        return "Error: " + layoutName + ": " + error + "\n";
    return Checker(parsed, layoutName, data).Run();
}
