// Layout compiler, package writer and lister.
#include "tools/fe/PackageWriter.h"
#include "tools/fe/PackageWriter_local.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEAnimation.h"
#include "engine/global/src/fe/FEPackageLoader.h"
#include "engine/global/src/fe/FEPresentation.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

using namespace FEFile;
using namespace LayoutSource;

namespace {

// One source line split up: `words` holds the positional words in order, `keys` the NAME=VALUE
// settings. `depth` counts two-space indentation steps, so four leading spaces give 2. Compile
// never stores a line without words, which is why the parsers read words[0] unchecked.
struct Line {
    int number = 0;
    int depth = 0;
    std::vector<std::string> words;
    std::map<std::string, std::string> keys;
};

bool Fail(std::string* pError, int line, const std::string& why)
{
    *pError = "line " + std::to_string(line) + ": " + why;
    return false;
}

// An empty text gives no parts at all, while an empty part between two separators is kept: "1,,2"
// gives "1", "" and "2", which Numbers then refuses for the empty one.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        out.push_back(part);
    return out;
}

// Reads exactly `count` comma-separated numbers. strtod must consume a whole part, so "10px"
// fails, and so do "inf" and "nan". On failure `out` may already hold the leading values, so
// callers must give up instead of using it.
bool Numbers(const std::string& text, size_t count, f32* out)
{
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        char* end = nullptr;
        const double v = std::strtod(parts[i].c_str(), &end);
        if (parts[i].empty() || *end != 0 || !std::isfinite(v))
            return false;
        out[i] = static_cast<f32>(v);
    }
    return true;
}

// Goes through Numbers so that colours share its syntax, then accepts whole values from 0 to 255:
// "255,128,0,255" passes, while "1.5" or "256" in a place fails. `count` must not exceed 4, the
// size of the local array.
bool Bytes(const std::string& text, size_t count, u8* out)
{
    f32 v[4];
    if (!Numbers(text, count, v))
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (v[i] < 0 || v[i] > 255 || v[i] != std::floor(v[i]))
            return false;
        out[i] = static_cast<u8>(v[i]);
    }
    return true;
}

// Accepts lower-case letters, digits and the characters _ . / - in names shorter than kNameLength.
// A name with a capital, a space or a non-ASCII byte is refused, and so is an empty one.
bool ResourceName(const std::string& name)
{
    if (name.empty() || name.size() >= kNameLength)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '/' || c == '-'))
            return false;
    return true;
}

// The words of a line, split at spaces; a double-quoted part (a name with spaces, "MENU ITEM1", or a value,
// active="a and b") belongs to its word without the quotes. False for a quote left open.
bool Words(const std::string& text, std::vector<std::string>* pWords)
{
    std::string word;
    // Tells an empty quoted word from no word at all: a pair of quotes with nothing between them
    // sets it, so "" still yields a word, whereas a run of spaces yields none.
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord)
                pWords->push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        pWords->push_back(word);
    return !quoted;
}

// Recursive-descent parser over the indented lines. Compile first collects the lines, then
// TopLevel, Slides, InstanceLines and AnimLines consume them through one shared position, and
// Resolve finally turns names into indices. The lines are not cleared between runs, so one
// Compiler serves one text.
class Compiler {
public:
    bool Compile(const std::string& text, Layout* pLayout, std::string* pError)
    {
        mpLayout = pLayout;
        mpError = pError;
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            ++number;
            // Sources with CRLF line ends leave the carriage return on the line; kept, it would
            // become part of the last word or value.
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            // Blank lines and comments are skipped before the tab and indentation checks, so a
            // comment may stand at any column and contain tabs. The line number has already been
            // counted, which keeps error messages in step with the source.
            const size_t first = raw.find_first_not_of(' ');
            if (first == std::string::npos || raw[first] == '#')
                continue;
            if (raw.find('\t') != std::string::npos)
                return Fail(pError, number, "tabs are not indentation; use two spaces");
            if (first % 2 != 0)
                return Fail(pError, number, "indentation is not a multiple of two spaces");
            Line line;
            line.number = number;
            line.depth = static_cast<int>(first / 2);
            std::vector<std::string> words;
            if (!Words(raw.substr(first), &words))
                return Fail(pError, number, "unterminated quoted name");
            for (const std::string& w : words) {
                // Quotes are gone by now, so active="a and b" arrives as one word and splits at
                // its first '='. The record's kind, being the first word, is never taken as a
                // setting, and on "key" lines nothing is split. A setting given twice keeps its
                // last value.
                const size_t eq = w.find('=');
                if (eq != std::string::npos && !line.words.empty() && line.words[0] != "key")
                    line.keys[w.substr(0, eq)] = w.substr(eq + 1);
                else
                    line.words.push_back(w);
            }
            mLines.push_back(line);
        }
        // Parsing starts after the whole text is read, so mLines no longer grows and the parsers
        // can hold references into it while they recurse.
        size_t at = 0;
        while (at < mLines.size())
            if (!TopLevel(&at))
                return false;
        return Resolve();
    }

private:
    // Reports against the line at hand; Resolve calls Fail directly because it works from the line
    // numbers stored in instances and animations.
    bool Err(const Line& l, const std::string& why) { return Fail(mpError, l.number, why); }

    // The limit leaves room for the closing zero in the fixed name field that Image::Name fills.
    // That copy does no check of its own, so names from the source have to pass here first.
    bool Name(const Line& l, std::string* pName)
    {
        if (l.words.size() < 2)
            return Err(l, "'" + l.words[0] + "' needs a name");
        if (l.words[1].size() >= kNameLength)
            return Err(l, "name '" + l.words[1] + "' is longer than 31 characters");
        *pName = l.words[1];
        return true;
    }

    // Fills in the settings shared by instances and library objects and sets one flag for each
    // value given. Resolve relies on these flags to tell a value written on the instance from a
    // default.
    bool Attrs(const Line& l, Attributes* a, u32* pFlags)
    {
        for (const auto& [key, value] : l.keys) {
            bool ok = true;
            if (key == "pos") {
                ok = Numbers(value, 3, a->pos);
                *pFlags |= TLO_POSITION;
            } else if (key == "rot") {
                ok = Numbers(value, 3, a->rot);
                // The source gives degrees, the package and LayoutCheck use radians. The
                // conversion happens here once, so nothing later may convert again.
                for (f32& angle : a->rot)
                    angle *= kRadiansPerDegree;
                *pFlags |= TLO_ROTATION;
            } else if (key == "scale") {
                ok = Numbers(value, 3, a->scale);
                *pFlags |= TLO_SCALE;
            } else if (key == "colour") {
                ok = Bytes(value, 4, a->colour);
                *pFlags |= TLO_COLOUR;
            } else if (key == "visible") {
                // Visibility sets no flag: Resolve takes it from the instance whatever the library
                // object says.
                ok = value == "0" || value == "1";
                a->visible = value == "1";
            } else {
                // Settings such as lib or start are handled by the caller. Unknown ones were
                // already refused by Known, which therefore has to run before this method.
                continue;
            }
            if (!ok)
                return Err(l, "bad value '" + value + "' for " + key);
        }
        return true;
    }

    // Catches misspelt settings, which would otherwise be dropped silently, and stray words after
    // the name: in `image logo big` the word "big" is an error.
    bool Known(const Line& l, std::initializer_list<const char*> allowed)
    {
        for (const auto& kv : l.keys) {
            bool found = false;
            for (const char* a : allowed)
                found = found || kv.first == a;
            if (!found)
                return Err(l, "unknown setting '" + kv.first + "' for " + l.words[0]);
        }
        if (l.words.size() > 2 && l.words[0] != "anim")
            return Err(l, "unexpected word '" + l.words[2] + "'");
        return true;
    }

    // Records a resource once per type, name and owner. Images pass their library object's name as
    // owner, so two images using the same texture get two records; fonts pass an empty owner, so
    // texts with the same font share one.
    void UseResource(s32 type, const std::string& name, const std::string& owner)
    {
        for (const auto& r : mpLayout->resources)
            if (r.type == type && r.name == name && r.owner == owner)
                return;
        mpLayout->resources.push_back({type, name, owner});
    }

    // Reads one unindented record and, for a presentation or component, the slides indented under
    // it. The position moves past the record before its body is read, so Slides starts on the
    // first line below.
    bool TopLevel(size_t* pAt)
    {
        const Line& l = mLines[*pAt];
        if (l.depth != 0)
            return Err(l, "unexpected indentation");
        ++*pAt;
        const std::string& kind = l.words[0];
        if (kind == "presentation") {
            if (mpLayout->hasPresentation)
                return Err(l, "a second presentation");
            mpLayout->hasPresentation = true;
            if (!Name(l, &mpLayout->presentation) || !Known(l, {"active"}))
                return false;
            // An empty value means no slide was named; the writer then makes the first slide the
            // active one.
            mpLayout->presentationActive = l.keys.count("active") ? l.keys.at("active") : "";
            return Slides(pAt, 1, &mpLayout->presentationSlides);
        }
        Lib lib;
        if (!Name(l, &lib.name))
            return false;
        // Names are compared by hash because the package stores that hash for a library object, so
        // two names with an equal hash count as the same one here.
        for (const Lib& other : mpLayout->libs)
            if (zkStringLowerHash(other.name.c_str()) == zkStringLowerHash(lib.name.c_str()))
                return Err(l, "library object '" + lib.name + "' named twice");
        // Library objects have no use for the flags: their attributes are written in full, and the
        // flags only matter where an instance overrides them.
        u32 flags = 0;
        if (kind == "image") {
            lib.type = FEOT_IMAGE;
            if (!Known(l, {"texture", "pos", "rot", "scale", "colour", "visible"}))
                return false;
            if (!l.keys.count("texture") || !ResourceName(l.keys.at("texture")))
                return Err(l, "an image needs texture=NAME, a lower-case ASCII name");
            lib.resource = l.keys.at("texture");
            UseResource(FERT_TEXTURE, lib.resource, lib.name);
        } else if (kind == "text") {
            lib.type = FEOT_TEXT;
            if (!Known(l, {"font", "box", "effect", "pos", "rot", "scale", "colour", "visible"}))
                return false;
            if (!l.keys.count("font") || !ResourceName(l.keys.at("font")))
                return Err(l, "a text needs font=NAME, a lower-case ASCII name");
            if (!l.keys.count("box") || !Numbers(l.keys.at("box"), 2, lib.box))
                return Err(l, "a text needs box=WIDTH,HEIGHT");
            if (l.keys.count("effect") && !Bytes(l.keys.at("effect"), 4, lib.effect))
                return Err(l, "bad effect colour");
            lib.resource = l.keys.at("font");
            // The empty owner has to match the one WriteLib passes when it looks the font up, or
            // the lookup would yield a null pointer.
            UseResource(FERT_FONT, lib.resource, "");
        } else if (kind == "component") {
            lib.type = FEOT_COMPONENT;
            if (!Known(l, {"active"}))
                return false;
            lib.active = l.keys.count("active") ? l.keys.at("active") : "";
        } else if (kind == "layer" || kind == "group") {
            lib.type = kind == "layer" ? FEOT_LAYER : FEOT_GROUP;
            if (!Known(l, {"pos", "rot", "scale", "colour", "visible"}))
                return false;
        } else {
            return Err(l, "unknown record '" + kind + "'");
        }
        if (!Attrs(l, &lib.attr, &flags))
            return false;
        // The object is stored before its slides are parsed. Slides adds slides and instances but
        // no library objects, so back() below is still this component.
        mpLayout->libs.push_back(lib);
        if (lib.type == FEOT_COMPONENT) {
            std::vector<u32> slides;
            if (!Slides(pAt, 1, &slides))
                return false;
            mpLayout->libs.back().slides = slides;
        }
        return true;
    }

    // Reads consecutive slides at `depth` and stops at the first shallower line, which belongs to
    // the caller. The slides go into the layout's common list, and the owner receives their
    // indices in source order.
    bool Slides(size_t* pAt, int depth, std::vector<u32>* pSlides)
    {
        while (*pAt < mLines.size() && mLines[*pAt].depth >= depth) {
            const Line& l = mLines[*pAt];
            if (l.depth != depth || l.words[0] != "slide")
                return Err(l, "expected a slide");
            ++*pAt;
            Slide s;
            if (!Name(l, &s.name) || !Known(l, {"start", "duration", "mode"}))
                return false;
            if (!l.keys.count("start") || !Numbers(l.keys.at("start"), 1, &s.start) || !l.keys.count("duration") ||
                !Numbers(l.keys.at("duration"), 1, &s.duration) || s.duration < 0)
                return Err(l, "a slide needs start=SECONDS and duration=SECONDS");
            const std::string mode = l.keys.count("mode") ? l.keys.at("mode") : "stop";
            if (mode != "stop" && mode != "loop")
                return Err(l, "mode is stop or loop");
            s.mode = mode == "loop" ? TLPM_LOOPING : TLPM_STOP_AT_END;
            // The slide is stored now and its contents are filled in by index once its body has
            // been read. Indices stay valid while the list grows; pointers into it would not.
            const u32 index = static_cast<u32>(mpLayout->slides.size());
            mpLayout->slides.push_back(s);
            pSlides->push_back(index);
            // Instances and animations may be mixed under a slide; they are collected separately,
            // each in source order. For instances that order matters, since LayoutCheck treats
            // earlier ones as drawn in front.
            std::vector<u32> top;
            std::vector<Anim> anims;
            while (*pAt < mLines.size() && mLines[*pAt].depth > depth) {
                const Line& c = mLines[*pAt];
                if (c.depth != depth + 1)
                    return Err(c, "unexpected indentation");
                if (c.words[0] == "anim") {
                    Anim a;
                    if (!AnimLines(pAt, &a))
                        return false;
                    anims.push_back(a);
                } else {
                    // The local copy of the slide is passed down so that instances at any depth
                    // can take its start and duration as their defaults.
                    u32 inst;
                    if (!InstanceLines(pAt, s, &inst))
                        return false;
                    top.push_back(inst);
                }
            }
            mpLayout->slides[index].instances = top;
            mpLayout->slides[index].anims = anims;
        }
        return true;
    }

    // Reads one instance and, by recursion, the instances indented below it. Targets of animations
    // and library references stay as names here, because the library object may be defined further
    // down the source; Resolve looks them up.
    bool InstanceLines(size_t* pAt, const Slide& slide, u32* pIndex)
    {
        const Line& l = mLines[*pAt];
        ++*pAt;
        static const std::map<std::string, s32> kinds = {
            {"layer", TLAT_LAYER}, {"group", TLAT_GROUP}, {"image", TLAT_IMAGE}, {"text", TLAT_TEXT},
            {"component", TLAT_COMPONENT}};
        const auto kind = kinds.find(l.words[0]);
        if (kind == kinds.end())
            return Err(l, "unknown instance kind '" + l.words[0] + "'");
        Instance inst;
        inst.type = kind->second;
        inst.line = l.number;
        if (!Name(l, &inst.name))
            return false;
        if (inst.type == TLAT_TEXT) {
            if (!Known(l, {"lib", "pos", "rot", "scale", "colour", "visible", "start", "duration", "key", "align",
                           "scissor", "box", "effect"}))
                return false;
        } else if (!Known(l, {"lib", "pos", "rot", "scale", "colour", "visible", "start", "duration"})) {
            return false;
        }
        inst.lib = l.keys.count("lib") ? l.keys.at("lib") : "";
        // Layers and groups may leave out lib, because Resolve gives them a shared library object.
        // The other kinds need one for their texture, font or slides.
        if (inst.lib.empty() && inst.type != TLAT_LAYER && inst.type != TLAT_GROUP)
            return Err(l, "an " + l.words[0] + " instance needs lib=NAME");
        if (!Attrs(l, &inst.attr, &inst.flags))
            return false;
        // An instance lasts as long as its slide unless told otherwise. On a slide with start=1
        // and duration=4, an instance with duration=2 alone runs from 1 for 2 seconds.
        inst.start = slide.start;
        inst.duration = slide.duration;
        if (l.keys.count("start") && !Numbers(l.keys.at("start"), 1, &inst.start))
            return Err(l, "bad start");
        if (l.keys.count("duration") && !Numbers(l.keys.at("duration"), 1, &inst.duration))
            return Err(l, "bad duration");
        inst.hasStart = l.keys.count("start") != 0;
        inst.hasDuration = l.keys.count("duration") != 0;
        if (inst.type == TLAT_TEXT) {
            if (l.keys.count("key")) {
                std::string key = l.keys.at("key");
                // The prefix is not part of the hashed key, so key=LOC_START and key=START give
                // the same text id. The flag set below marks that the text comes from the string
                // table; LayoutCheck looks it up only then.
                if (key.rfind("LOC_", 0) == 0)
                    key = key.substr(4);
                inst.locId = zkStringLowerHash(key.c_str());
                inst.textFlags |= TLT_USE_LOC_STRING;
            }
            if (l.keys.count("align")) {
                const std::vector<std::string> parts = Split(l.keys.at("align"), ',');
                // Horizontal alignment takes the low two bits and vertical the 0xF0 bits, so the
                // two can be combined: align=right,bottom gives 2 | 32 = 34. With one part the
                // vertical bits stay 0, which is top.
                static const std::map<std::string, u32> h = {{"left", 0}, {"center", 1}, {"right", 2}};
                static const std::map<std::string, u32> v = {{"top", 0}, {"center", 16}, {"bottom", 32}};
                if (parts.empty() || parts.size() > 2 || !h.count(parts[0]) || (parts.size() == 2 && !v.count(parts[1])))
                    return Err(l, "align is left|center|right[,top|center|bottom]");
                inst.drawOptions = h.at(parts[0]) | (parts.size() == 2 ? v.at(parts[1]) : 0);
            }
            if (l.keys.count("scissor")) {
                f32 s[4];
                if (!Numbers(l.keys.at("scissor"), 4, s))
                    return Err(l, "scissor is X,Y,W,H");
                for (int i = 0; i < 4; ++i) {
                    // The range is checked before the cast, as the package stores 16-bit values. A
                    // fraction is cut off, so 10.7 becomes 10.
                    if (s[i] < 0 || s[i] > 65535)
                        return Err(l, "scissor values are 0 to 65535");
                    inst.scissor[i] = static_cast<u16>(s[i]);
                }
                inst.useScissor = true;
            }
            // These two marks do for the box and the effect colour what the flags do for the
            // attributes: without them Resolve copies the library text's values over the
            // instance's.
            inst.hasBox = l.keys.count("box") != 0;
            if (inst.hasBox && !Numbers(l.keys.at("box"), 2, inst.box))
                return Err(l, "box is WIDTH,HEIGHT");
            inst.hasEffect = l.keys.count("effect") != 0;
            if (inst.hasEffect && !Bytes(l.keys.at("effect"), 4, inst.effect))
                return Err(l, "bad effect colour");
        }
        // The parent is stored before its children, so its index is lower than theirs. Reading the
        // children appends to the same vector and may move it, hence the index and the late
        // assignment of the child list.
        const u32 index = static_cast<u32>(mpLayout->instances.size());
        mpLayout->instances.push_back(inst);
        std::vector<u32> children;
        while (*pAt < mLines.size() && mLines[*pAt].depth > l.depth) {
            if (mLines[*pAt].depth != l.depth + 1)
                return Err(mLines[*pAt], "unexpected indentation");
            if (mLines[*pAt].words[0] == "anim")
                return Err(mLines[*pAt], "animations belong to the slide, not to an instance");
            u32 child;
            if (!InstanceLines(pAt, slide, &child))
                return false;
            children.push_back(child);
        }
        mpLayout->instances[index].children = children;
        *pIndex = index;
        return true;
    }

    // Reads an animation and its keys. The keys get control values in a second pass, because a key
    // without its own needs to know the key that follows.
    bool AnimLines(size_t* pAt, Anim* pAnim)
    {
        const Line& l = mLines[*pAt];
        ++*pAt;
        if (l.words.size() != 3 || !l.keys.empty())
            return Err(l, "anim TARGET position|rotation|scale|opacity");
        pAnim->target = l.words[1];
        pAnim->line = l.number;
        // The first value decides how many numbers a key has and which key record the writer uses,
        // the second is the animated attribute. Position, rotation and scale take three numbers,
        // opacity takes one.
        static const std::map<std::string, std::pair<u16, s32>> types = {
            {"position", {FEAC_VECTOR3, eAnimPosition}}, {"rotation", {FEAC_VECTOR3, eAnimRotation}},
            {"scale", {FEAC_VECTOR3, eAnimScale}}, {"opacity", {FEAC_FLOAT, eAnimOpacity}}};
        const auto type = types.find(l.words[2]);
        if (type == types.end())
            return Err(l, "unknown animated attribute '" + l.words[2] + "'");
        pAnim->cast = type->second.first;
        pAnim->type = type->second.second;
        const size_t n = pAnim->cast == FEAC_VECTOR3 ? 3 : 1;
        while (*pAt < mLines.size() && mLines[*pAt].depth > l.depth) {
            const Line& k = mLines[*pAt];
            ++*pAt;
            if (k.depth != l.depth + 1 || k.words[0] != "key")
                return Err(k, "expected a key");
            Key key;
            // Counting the word "key" itself, three words are a plain key, four a hold, and five a
            // key with both control values.
            if (!(k.words.size() == 3 || k.words.size() == 4 || k.words.size() == 5) ||
                !Numbers(k.words[1], 1, &key.time) || !Numbers(k.words[2], n, key.v))
                return Err(k, "key TIME VALUE [C1 C2 | hold]");
            if (k.words.size() == 4) {
                if (k.words[3] != "hold")
                    return Err(k, "key TIME VALUE [C1 C2 | hold]");
                // Both controls carry the hold marker on the three axes, even for opacity, where
                // the writer stores just the first.
                for (size_t a = 0; a < 3; ++a)
                    key.c1[a] = key.c2[a] = kFEHoldControl;
                key.controls = true;
            } else if (k.words.size() == 5) {
                if (!Numbers(k.words[3], n, key.c1) || !Numbers(k.words[4], n, key.c2))
                    return Err(k, "bad control values");
                key.controls = true;
            }
            // Controls are turned into radians only when they were written out in degrees. The
            // hold marker must stay exactly as it is, and controls worked out below start from
            // values already converted.
            if (pAnim->type == eAnimRotation) {
                for (size_t a = 0; a < 3; ++a) {
                    key.v[a] *= kRadiansPerDegree;
                    if (k.words.size() == 5) {
                        key.c1[a] *= kRadiansPerDegree;
                        key.c2[a] *= kRadiansPerDegree;
                    }
                }
            }
            // Equal times pass, so two keys at the same moment are allowed; only going back in
            // time is refused.
            if (!pAnim->keys.empty() && key.time < pAnim->keys.back().time)
                return Err(k, "keys must be in time order");
            pAnim->keys.push_back(key);
        }
        if (pAnim->keys.empty())
            return Err(l, "an animation needs at least one key");
        for (size_t i = 0; i < pAnim->keys.size(); ++i) {
            Key& key = pAnim->keys[i];
            // Keys with a hold or controls of their own are left alone; the rest get theirs from
            // the neighbouring values.
            if (key.controls)
                continue;
            // Straight to the next key; the last key holds its value (no extrapolation past the end).
            if (i + 1 == pAnim->keys.size()) {
                for (size_t a = 0; a < 3; ++a)
                    key.c1[a] = key.c2[a] = kFEHoldControl;
                continue;
            }
            const Key& next = pAnim->keys[i + 1];
            // The controls lie one third and two thirds of the way to the next value: from 0 to 90
            // degrees they are the radians of 30 and 60. Equal neighbours give controls equal to
            // the value itself.
            for (size_t a = 0; a < 3; ++a) {
                key.c1[a] = key.v[a] + (next.v[a] - key.v[a]) / 3.0f;
                key.c2[a] = key.v[a] + 2.0f * (next.v[a] - key.v[a]) / 3.0f;
            }
        }
        return true;
    }

    // Compares the exact spelling, unlike the duplicate check in TopLevel, which goes by hash.
    // kNone when no object has the name.
    u32 FindLib(const std::string& name) const
    {
        for (size_t i = 0; i < mpLayout->libs.size(); ++i)
            if (mpLayout->libs[i].name == name)
                return static_cast<u32>(i);
        return kNone;
    }

    // Searches depth first, a parent before its children, and returns the first match. If two
    // instances on a slide share a name, an animation therefore gets the one listed earlier.
    u32 FindInTree(const std::vector<u32>& ring, u32 hash) const
    {
        for (u32 i : ring) {
            if (zkStringLowerHash(mpLayout->instances[i].name.c_str()) == hash)
                return i;
            const u32 found = FindInTree(mpLayout->instances[i].children, hash);
            if (found != kNone)
                return found;
        }
        return kNone;
    }

    // Only checks that the named slide exists; the choice itself is made by Writer::ActiveSlide,
    // which would otherwise fall back to the first slide without a word.
    bool ActiveSlide(const std::vector<u32>& slides, const std::string& active, int line)
    {
        if (active.empty())
            return true;
        for (u32 s : slides)
            if (mpLayout->slides[s].name == active)
                return true;
        return Fail(mpError, line, "no slide '" + active + "'");
    }

    // Runs once the whole source is parsed, so records can refer to objects defined after them. It
    // fills libIndex, targetIndex and the final attribute values, on which both Writer and
    // LayoutCheck depend.
    bool Resolve()
    {
        Layout& L = *mpLayout;
        if (!L.hasPresentation)
            return Fail(mpError, 0, "the layout has no presentation");
        if (!ActiveSlide(L.presentationSlides, L.presentationActive, 0))
            return false;
        for (const Lib& lib : L.libs)
            if (!ActiveSlide(lib.slides, lib.active, 0))
                return false;
        // Indexed by the instance type, giving the library type it must refer to. The two
        // numberings differ, so they cannot be compared directly; entry 0 has no library type.
        static const s32 libOf[] = {-1, FEOT_LAYER, FEOT_IMAGE, FEOT_TEXT, FEOT_COMPONENT, FEOT_GROUP};
        for (Instance& inst : L.instances) {
            if (inst.lib.empty()) { // a layer or group without a library object places a shared one
                inst.lib = inst.type == TLAT_LAYER ? "layer" : "group";
                // The shared object is created at the first instance that needs it and found by
                // name afterwards. If the source defines its own object called "layer" or "group",
                // that one is used, and one of another kind fails the type check below.
                if (FindLib(inst.lib) == kNone) {
                    Lib shared;
                    shared.type = libOf[inst.type];
                    shared.name = inst.lib;
                    L.libs.push_back(shared);
                }
            }
            inst.libIndex = FindLib(inst.lib);
            if (inst.libIndex == kNone)
                return Fail(mpError, inst.line, "no library object '" + inst.lib + "'");
            // Taken after a shared object may have been added, since that push can move the list
            // and would leave an earlier reference dangling.
            const Lib& lib = L.libs[inst.libIndex];
            if (lib.type != libOf[inst.type])
                return Fail(mpError, inst.line, "'" + inst.lib + "' is not a library object of this kind");
            // Values not given on the instance are the library object's.
            const Attributes given = inst.attr;
            // Starts from the library object's attributes and puts back what the instance gave.
            // With pos=10,0,0 and a colour on the library object and pos=5,0,0 on the instance,
            // the result has position 5,0,0 and the library's colour.
            inst.attr = lib.attr;
            if (inst.flags & TLO_POSITION)
                std::copy(given.pos, given.pos + 3, inst.attr.pos);
            if (inst.flags & TLO_ROTATION)
                std::copy(given.rot, given.rot + 3, inst.attr.rot);
            if (inst.flags & TLO_SCALE)
                std::copy(given.scale, given.scale + 3, inst.attr.scale);
            if (inst.flags & TLO_COLOUR)
                std::copy(given.colour, given.colour + 4, inst.attr.colour);
            inst.attr.visible = given.visible;
            if (inst.type == TLAT_TEXT) {
                if (!inst.hasBox)
                    std::copy(lib.box, lib.box + 2, inst.box);
                if (!inst.hasEffect)
                    std::copy(lib.effect, lib.effect + 4, inst.effect);
            }
        }
        for (Slide& s : L.slides) {
            // A target is sought among the slide's own instances and their children. Instances
            // inside a component placed there belong to the component's slides and are not found.
            for (Anim& a : s.anims) {
                a.targetIndex = FindInTree(s.instances, zkStringLowerHash(a.target.c_str()));
                if (a.targetIndex == kNone)
                    return Fail(mpError, a.line, "no instance '" + a.target + "' on slide '" + s.name + "'");
            }
        }
        return true;
    }

    std::vector<Line> mLines;
    Layout* mpLayout = nullptr;
    std::string* mpError = nullptr;
};

// ---- The image ----

class Image {
public:
    // Returns the offset of a zeroed block, its size rounded up to a multiple of 4 so that the
    // next block is aligned: 45 bytes take 48. Callers keep offsets because growing the buffer may
    // move it.
    u32 Alloc(u32 size)
    {
        const u32 at = static_cast<u32>(mBytes.size());
        mBytes.resize(at + ((size + 3u) & ~3u), 0);
        return at;
    }
    // The setters write big-endian whatever machine the tool runs on. They do not grow the buffer,
    // so the place must have been allocated before.
    void Word(u32 at, u32 v) { WriteBE32(&mBytes[at], v); }
    void Half(u32 at, u16 v) { WriteBE16(&mBytes[at], v); }
    void Float(u32 at, f32 v) { WriteBEF32(&mBytes[at], v); }
    void Byte(u32 at, u8 v) { mBytes[at] = v; }
    // Stores a target as an offset from the start of the image and notes where it was stored, so
    // the field appears in the relocation table. A pointer written with Word would be missing
    // there. Null pointers are listed too.
    void Ptr(u32 at, u32 target)
    {
        Word(at, target);
        mTable.push_back(at);
    }
    void Name(u32 at, const std::string& name)
    {
        std::copy(name.begin(), name.end(), mBytes.begin() + at); // shorter than 32: the rest stays 0
    }
    // Links the elements into a circle in both directions and points the field at the last one.
    // For A, B, C: A's next is B, C's next is A, A's prev is C, and the field holds C, whose next
    // leads to the first. A single element links to itself.
    void Ring(u32 field, const std::vector<u32>& elements, u32 next, u32 prev)
    {
        if (elements.empty()) {
            Ptr(field, kNull);
            return;
        }
        const size_t n = elements.size();
        for (size_t i = 0; i < n; ++i) {
            Ptr(elements[i] + next, elements[(i + 1) % n]);
            Ptr(elements[i] + prev, elements[(i + n - 1) % n]);
        }
        Ptr(field, elements.back());
    }
    // Position, rotation and scale lie back to back as three floats each, at 0, 12 and 24. The
    // parameter type needs the leading :: because this method's name hides it inside the class.
    void Attributes(u32 at, const ::Attributes& a)
    {
        for (int i = 0; i < 3; ++i) {
            Float(at + 4 * i, a.pos[i]);
            Float(at + 12 + 4 * i, a.rot[i]);
            Float(at + 24 + 4 * i, a.scale[i]);
        }
        Byte(at + kAttrVisible, a.visible ? 1 : 0);
        for (int i = 0; i < 4; ++i)
            Byte(at + kAttrColour + i, a.colour[i]);
    }
    // Four effect colour bytes come first, then the box width and height as floats. Library texts
    // and text instances share this layout.
    void TextAttributes(u32 at, const u8* effect, const f32* box)
    {
        for (int i = 0; i < 4; ++i)
            Byte(at + i, effect[i]);
        Float(at + 4, box[0]);
        Float(at + 8, box[1]);
    }

    std::vector<u8> mBytes;
    // Image offsets of the pointer fields, in the order they were written; Writer appends them to
    // the file as the relocation table.
    std::vector<u32> mTable;
};

// Layers and groups carry nothing beyond the common instance fields, so they use the base size.
u32 InstanceSize(s32 type)
{
    switch (type) {
    case TLAT_IMAGE: return kImageInstanceSize;
    case TLAT_TEXT: return kTextInstanceSize;
    case TLAT_COMPONENT: return kComponentInstanceSize;
    default: return kInstanceSize;
    }
}

u32 LibSize(s32 type)
{
    switch (type) {
    case FEOT_IMAGE: return kImageSize;
    case FEOT_TEXT: return kTextSize;
    case FEOT_COMPONENT: return kComponentSize;
    default: return kLibSize;
    }
}

// Turns a resolved layout into the package file. It stores offsets in the layout itself and
// appends to the animations' key offsets, so a layout must have been through Resolve and can be
// written once.
class Writer {
public:
    explicit Writer(Layout& layout) : L(layout) {}

    std::vector<u8> Write(const std::string& name)
    {
        // As the first block of an empty image the package lies at offset 0.
        const u32 package = mImage.Alloc(kPackageSize);
        // Offsets first, so every pointer can be written in one pass.
        std::vector<u32> resources;
        // These offsets run parallel to L.resources, and Resource depends on matching positions in
        // the two lists.
        for (size_t i = 0; i < L.resources.size(); ++i)
            resources.push_back(mImage.Alloc(kResourceSize));
        for (Lib& lib : L.libs)
            lib.offset = mImage.Alloc(LibSize(lib.type));
        const u32 presentation = mImage.Alloc(kPresentationSize);
        for (Slide& s : L.slides)
            s.offset = mImage.Alloc(kSlideSize);
        for (Instance& i : L.instances)
            i.offset = mImage.Alloc(InstanceSize(i.type));
        for (Slide& s : L.slides) {
            for (Anim& a : s.anims) {
                a.offset = mImage.Alloc(kAnimationSize);
                // The key record differs in size between vector and single-value animations, and
                // the same test on `cast` must decide the links and fields in WriteSlide.
                for (size_t k = 0; k < a.keys.size(); ++k)
                    a.keyOffsets.push_back(mImage.Alloc(a.cast == FEAC_VECTOR3 ? kVectorKeySize : kFloatKeySize));
            }
        }

        std::vector<u32> libs;
        for (const Lib& lib : L.libs)
            libs.push_back(lib.offset);
        mImage.Ptr(package + kPkgComponents, kNull);
        mImage.Ptr(package + kPkgPresentation, presentation);
        // In resources, library objects, slides and instances the next link is the first word and
        // the previous link the second, hence 0 and 4. Animations and keys hold their links
        // elsewhere and pass their own offsets.
        mImage.Ring(package + kPkgResources, resources, 0, 4);
        mImage.Ring(package + kPkgLibrary, libs, 0, 4);
        mImage.Word(package + kPkgUniqueID, zkStringLowerHash(name.c_str()));
        mImage.Word(package + kPkgResourceCount, static_cast<u32>(resources.size()));

        for (size_t i = 0; i < L.resources.size(); ++i) {
            mImage.Word(resources[i] + kResType, static_cast<u32>(L.resources[i].type));
            mImage.Word(resources[i] + kResHash, zkStringLowerHash(L.resources[i].name.c_str()));
        }
        for (const Lib& lib : L.libs)
            WriteLib(lib, resources);

        std::vector<u32> slides;
        for (u32 s : L.presentationSlides)
            slides.push_back(L.slides[s].offset);
        mImage.Ring(presentation + kPresChildren, slides, 0, 4);
        mImage.Ptr(presentation + kPresActive, ActiveSlide(L.presentationSlides, L.presentationActive));
        mImage.Name(presentation + kPresName, L.presentation);
        mImage.Word(presentation + kPresHash, zkStringLowerHash(L.presentation.c_str()));

        for (const Slide& s : L.slides)
            WriteSlide(s);
        for (const Instance& i : L.instances)
            WriteInstance(i, resources);

        const std::vector<u8>& image = mImage.mBytes;
        // The file is the header, the image and then the relocation table. The image's size is a
        // multiple of 4, so the table's entries keep the alignment the header gives them.
        const size_t tableAt = kFEPackageHeaderSize + image.size();
        std::vector<u8> file(tableAt + mImage.mTable.size() * 4);
        std::memcpy(file.data(), "ZFEN", 4);
        WriteBE32(&file[4], 1);
        WriteBE32(&file[8], static_cast<u32>(image.size()));
        // The header holds the table's size in bytes, four per entry; ListPackage divides by 4 to
        // get the number of relocations.
        WriteBE32(&file[12], static_cast<u32>(mImage.mTable.size() * 4));
        std::memcpy(file.data() + kFEPackageHeaderSize, image.data(), image.size());
        for (size_t i = 0; i < mImage.mTable.size(); ++i)
            WriteBE32(&file[tableAt + 4 * i], mImage.mTable[i]);
        return file;
    }

private:
    // Returns null for an owner without slides, the named slide if there is one, and otherwise the
    // first. Resolve has already refused names that do not exist, so the fallback serves an empty
    // name.
    u32 ActiveSlide(const std::vector<u32>& slides, const std::string& active) const
    {
        if (slides.empty())
            return kNull;
        for (u32 s : slides)
            if (L.slides[s].name == active)
                return L.slides[s].offset;
        return L.slides[slides.front()].offset;
    }

    // Type, name and owner must be the same three values that UseResource recorded; a mismatch
    // gives a null pointer, not an error.
    u32 Resource(const std::vector<u32>& resources, s32 type, const std::string& name, const std::string& owner) const
    {
        for (size_t i = 0; i < L.resources.size(); ++i)
            if (L.resources[i].type == type && L.resources[i].name == name && L.resources[i].owner == owner)
                return resources[i];
        return kNull;
    }

    void WriteLib(const Lib& lib, const std::vector<u32>& resources)
    {
        const u32 o = lib.offset;
        mImage.Attributes(o + kLibAttributes, lib.attr);
        mImage.Word(o + kLibHash, zkStringLowerHash(lib.name.c_str()));
        mImage.Name(o + kLibName, lib.name);
        mImage.Word(o + kLibType, static_cast<u32>(lib.type));
        if (lib.type == FEOT_IMAGE) {
            // The library name is the owner, which leads to this image's own texture record even
            // if another image uses the same texture.
            mImage.Ptr(o + kImageTexture, Resource(resources, FERT_TEXTURE, lib.resource, lib.name));
        } else if (lib.type == FEOT_TEXT) {
            mImage.Ptr(o + kTextFont, Resource(resources, FERT_FONT, lib.resource, ""));
            mImage.TextAttributes(o + kTextLibAttributes, lib.effect, lib.box);
        } else if (lib.type == FEOT_COMPONENT) {
            // A component is a slide owner like the presentation: a ring of slides, an active one,
            // and a name and hash of its own besides those in the common library part.
            std::vector<u32> slides;
            for (u32 s : lib.slides)
                slides.push_back(L.slides[s].offset);
            mImage.Ring(o + kCompChildren, slides, 0, 4);
            mImage.Ptr(o + kCompActive, ActiveSlide(lib.slides, lib.active));
            mImage.Name(o + kCompName, lib.name);
            mImage.Word(o + kCompHash, zkStringLowerHash(lib.name.c_str()));
        }
    }

    void WriteSlide(const Slide& s)
    {
        const u32 o = s.offset;
        std::vector<u32> children, anims;
        for (u32 i : s.instances)
            children.push_back(L.instances[i].offset);
        for (const Anim& a : s.anims)
            anims.push_back(a.offset);
        mImage.Ring(o + kSlideChildren, children, 0, 4);
        mImage.Ring(o + kSlideAnims, anims, kAnimNext, kAnimPrev);
        mImage.Float(o + kSlideStart, s.start);
        mImage.Float(o + kSlideDuration, s.duration);
        mImage.Word(o + kSlideMode, s.mode);
        mImage.Name(o + kSlideName, s.name);
        mImage.Word(o + kSlideHash, zkStringLowerHash(s.name.c_str()));
        // Needs the targets found by Resolve and the instance offsets assigned in Write, which is
        // why allocation comes before any writing.
        for (const Anim& a : s.anims) {
            mImage.Ptr(a.offset + kAnimTarget, L.instances[a.targetIndex].offset);
            mImage.Half(a.offset + kAnimCast, a.cast);
            mImage.Word(a.offset + kAnimType, static_cast<u32>(a.type));
            const bool v3 = a.cast == FEAC_VECTOR3;
            mImage.Ring(a.offset + kAnimKeys, a.keyOffsets, v3 ? kVectorKeyNext : kFloatKeyNext,
                        v3 ? kVectorKeyPrev : kFloatKeyPrev);
            for (size_t k = 0; k < a.keys.size(); ++k) {
                const Key& key = a.keys[k];
                // A vector key is three consecutive records, one per axis, each with value, two
                // controls and time. The time is repeated in each: a position key at 2 seconds
                // stores 2 three times.
                for (u32 axis = 0; axis < (v3 ? 3u : 1u); ++axis) {
                    const u32 at = a.keyOffsets[k] + axis * kKeySize;
                    mImage.Float(at, key.v[axis]);
                    mImage.Float(at + 4, key.c1[axis]);
                    mImage.Float(at + 8, key.c2[axis]);
                    mImage.Float(at + 12, key.time);
                }
            }
        }
    }

    // Writes the attributes as merged by Resolve, so the record holds complete values; the flags
    // beside them still tell which ones the instance gave itself.
    void WriteInstance(const Instance& i, const std::vector<u32>& resources)
    {
        const u32 o = i.offset;
        std::vector<u32> children;
        for (u32 c : i.children)
            children.push_back(L.instances[c].offset);
        mImage.Ring(o + kInstChildren, children, 0, 4);
        const Lib& lib = L.libs[i.libIndex];
        mImage.Ptr(o + kInstLib, lib.offset);
        mImage.Float(o + kInstStart, i.start);
        mImage.Float(o + kInstDuration, i.duration);
        mImage.Name(o + kInstName, i.name);
        mImage.Word(o + kInstHash, zkStringLowerHash(i.name.c_str()));
        mImage.Attributes(o + kInstAttributes, i.attr);
        mImage.Word(o + kInstFlags, i.flags);
        mImage.Word(o + kInstType, static_cast<u32>(i.type));
        // Visibility is stored twice, within the attributes and in this field of the instance, and
        // both must agree.
        mImage.Byte(o + kInstVisible, i.attr.visible ? 1 : 0);
        if (i.type == TLAT_IMAGE) {
            // Points at the same resource record as the library image, so the lookup uses the
            // library object's name as owner, not the instance's.
            mImage.Ptr(o + kImageInstTexture, Resource(resources, FERT_TEXTURE, lib.resource, lib.name));
        } else if (i.type == TLAT_TEXT) {
            mImage.Word(o + kTextLocId, i.locId);
            mImage.TextAttributes(o + kTextAttributes, i.effect, i.box);
            mImage.Word(o + kTextFlags, i.textFlags);
            mImage.Word(o + kTextDrawOptions, i.drawOptions);
            mImage.Byte(o + kTextUseScissor, i.useScissor ? 1 : 0);
            for (int k = 0; k < 4; ++k)
                mImage.Half(o + kTextScissor + 2 * k, i.scissor[k]);
        }
    }

    Layout& L;
    Image mImage;
};

// ---- Listing ----

std::string Fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 255 characters is cut off by vsnprintf, so longer listings are put together from
// several calls.
std::string Fmt(const char* fmt, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof(buffer), fmt, args);
    va_end(args);
    return buffer;
}

// Visits a ring in list order from the pointer to its last element: for A, B, C it gets C, starts
// at C's next, which is A, and stops after C. The next link is read after the call, so the
// callback must not free or unlink the element.
template <typename T, typename F>
void ForRing(T* last, F f)
{
    if (last == nullptr)
        return;
    for (T* e = last->next;; e = e->next) {
        f(e);
        if (e == last)
            return;
    }
}

// Prints a ring of instances and, indented one step further, their children. An empty ring prints
// nothing, which ends the recursion.
void ListInstances(std::string& out, TLInstance* ring, int depth)
{
    // Indexed by the instance type, in the same order as libOf in Compiler::Resolve.
    static const char* const kinds[] = {"slide", "layer", "image", "text", "component", "group"};
    ForRing(ring, [&](TLInstance* i) {
        out += std::string(2 * depth, ' ') +
               Fmt("%s %s lib=%s start=%g duration=%g flags=0x%x visible=%d", kinds[i->type], i->m_szName,
                   i->m_pLibRefObject != nullptr ? i->m_pLibRefObject->m_szName : "-", i->m_fStartTime,
                   i->m_fDuration, i->m_overloadFlags, i->m_bVisible ? 1 : 0);
        if (i->type == TLAT_TEXT) {
            const auto* t = static_cast<TLTextInstance*>(i);
            out += Fmt(" loc=%08x textflags=0x%x options=0x%x box=%g,%g", t->m_LocStrId, t->m_OverloadFlags,
                       t->m_DrawOptions, t->m_OverloadedAttributes.BoxSize.x, t->m_OverloadedAttributes.BoxSize.y);
        }
        out += "\n";
        // The line is ended before the children are listed, so the text-only fields above stay on
        // their own instance's line.
        ListInstances(out, i->pChildren, depth + 1);
    });
}

// Serves both the presentation and components. The active slide is recognised by comparing
// pointers, not names, so slides with equal names are still told apart.
void ListSlides(std::string& out, TLSlide* ring, TLSlide* active, int depth)
{
    ForRing(ring, [&](TLSlide* s) {
        out += std::string(2 * depth, ' ') + Fmt("slide %s start=%g duration=%g mode=%s%s\n", s->m_szName,
                                                 s->m_fStartTime, s->m_fDuration,
                                                 s->m_uPlayMode == TLPM_LOOPING ? "loop" : "stop",
                                                 s == active ? " (active)" : "");
        ListInstances(out, s->pChildren, depth + 1);
        ForRing(s->m_pAnimationListHead, [&](FEAnimation* a) {
            u32 keys = 0;
            // The cast type decides which of the two key rings is valid; the records differ, so
            // each has to be walked with its own type.
            if (a->m_cast_type == FEAC_FLOAT)
                ForRing(a->m_pFloatKeys, [&](fAnimationKeyframe*) { ++keys; });
            else
                ForRing(a->m_pVectorKeys, [&](v3AnimationKeyframe*) { ++keys; });
            out += std::string(2 * depth + 2, ' ') +
                   Fmt("anim %s type=%d cast=%u keys=%u\n",
                       a->m_pTLInstanceTarget != nullptr ? a->m_pTLInstanceTarget->m_szName : "-", a->m_type,
                       a->m_cast_type, keys);
        });
    });
}

} // namespace

// Appends to *pLayout, so the caller passes an empty one. After a failure it may hold part of the
// layout and is not fit for use.
bool LayoutSource::CompileLayout(const std::string& layout, Layout* pLayout, std::string* pError)
{
    Compiler compiler;
    return compiler.Compile(layout, pLayout, pError);
}

// *pFile is assigned only once compiling has succeeded, so a faulty layout leaves the caller's
// bytes as they were.
bool BuildPackage(const std::string& layout, const std::string& name, std::vector<u8>* pFile, std::string* pError)
{
    Layout parsed;
    if (!CompileLayout(layout, &parsed, pError))
        return false;
    *pFile = Writer(parsed).Write(name);
    return true;
}

std::string ListPackage(const u8* pData, size_t size)
{
    // Has to come before the header words are read. The upper limit is there because the decoder
    // takes a 32-bit size, and a larger one would be cut short by the cast.
    if (size < kFEPackageHeaderSize || size > 0xFFFFFFFFu)
        return "Error: shorter than its header\n";
    // The header is printed before decoding, so a package the decoder refuses still shows its
    // mark, version and sizes ahead of the reason.
    std::string out = Fmt("package: mark %08x version %u image %u bytes, %u relocations\n", ReadBE32(pData),
                          ReadBE32(pData + 4), ReadBE32(pData + 8), ReadBE32(pData + 12) / 4);
    char why[160];
    FEPackage* package = FEDecodePackage(pData, static_cast<u32>(size), why, sizeof(why));
    if (package == nullptr)
        return out + "Error: " + why + "\n";
    static const char* const resourceKinds[] = {"texture", "font", "scene"};
    ForRing(package->m_pResourceList, [&](FEResourceHandle* h) {
        out += Fmt("resource %s %08x\n", resourceKinds[h->type], h->m_hashID);
    });
    static const char* const libKinds[] = {"layer", "image", "text", "component", "group"};
    ForRing(package->m_pFEObjectLibrary, [&](FELibObject* l) {
        out += Fmt("library %s %s\n", libKinds[l->m_type], l->m_szName);
        if (l->m_type == FEOT_COMPONENT) {
            // The cast is valid only for this library type; other objects lack the slide ring and
            // active slide read here.
            auto* c = static_cast<TLComponent*>(l);
            ListSlides(out, c->pChildren, c->m_pActiveSlide, 1);
        }
    });
    if (FEPresentation* p = package->m_pFEPresentation) {
        out += Fmt("presentation %s\n", p->m_szName);
        ListSlides(out, p->pChildren, p->m_pActiveSlide, 1);
    }
    // The rings and names belong to the decoded package, so it is released last; the listing holds
    // copies of the text.
    zkFree(package);
    return out;
}
