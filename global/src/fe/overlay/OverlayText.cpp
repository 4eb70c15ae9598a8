// Overlay texts and lookups.
#include "global/src/fe/overlay/OverlayText.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/zkLocalization.h"

#include <cstdio>
#include <iterator>
#include <string>

// Builds the texts the overlays show and finds the layout elements that show them. LocFormat takes
// a localised pattern from LocString, fills in its values and hands the result to CopyText, which
// cuts it to the caller's buffer. Lookup walks from a slide down through named children and
// reports a path that fails. The two at-end tests let callers wait for a slide to finish.
const char16_t* LocString(u32 keyHash)
{
    return g_pLocalization != nullptr ? g_pLocalization->GetString(keyHash) : u"Localization Table Not Found";
}

void CopyText(char16_t* out, u32 capacity, const char16_t* text)
{
    if (out == nullptr || capacity == 0)
        return;
    u32 i = 0;
    // The last unit is kept for the terminator: with a capacity of 4, "GOALS" is stored as "GOA"
    // and a zero.
    for (; text != nullptr && i + 1 < capacity && text[i] != 0; ++i)
        out[i] = text[i];
    out[i] = 0;
}

void LocFormat(char16_t* out, u32 capacity, u32 keyHash, std::initializer_list<const char16_t*> values)
{
    // Each value replaces every "{n}" of its index in the text built so far; text a value brought in is not
    // searched again, so a value holding a placeholder cannot repeat.
    std::u16string text = LocString(keyHash);
    char16_t index = u'0';
    for (const char16_t* value : values) {
        const std::u16string arg = value != nullptr ? value : u"";
        std::u16string built;
        for (size_t i = 0; i < text.size(); ++i) {
            if (i + 2 < text.size() && text[i] == u'{' && text[i + 1] == index && text[i + 2] == u'}') {
                built += arg;
                i += 2;
            } else {
                built.push_back(text[i]);
            }
        }
        text.swap(built);
        // Placeholders have a single digit, so the loop ends after "{9}" and an eleventh value is
        // ignored.
        if (index++ == u'9')
            break;
    }
    CopyText(out, capacity, text.c_str());
}

NumberText::NumberText(int value, bool leadingZero)
{
    char text[16];
    // With leadingZero, 7 gives "07", while 12 and -3 are printed as they are.
    std::snprintf(text, sizeof(text), leadingZero && value >= 0 && value < 10 ? "0%d" : "%d", value);
    for (u32 i = 0; i + 1 < std::size(mText) && text[i] != '\0'; ++i)
        mText[i] = static_cast<char16_t>(text[i]);
}

TLSlide* OverlayLayout::Slide(const char* name) const
{
    TLSlide* slide = mpPresentation != nullptr ? FEFinder<TLSlide>::Find(mpPresentation, name) : nullptr;
    if (slide == nullptr)
        zkPrintf("Error: %s: %s\n", mpPackage, name);
    return slide;
}

TLInstance* OverlayLayout::Lookup(TLSlide* slide, const char* from, std::initializer_list<const char*> names,
                                  s32 kind) const
{
    // A missing slide has been reported already.
    if (slide == nullptr)
        return nullptr;
    TLInstance* found = nullptr;
    TLInstance* ring = slide->pChildren;
    bool ok = names.size() != 0;
    for (const char* name : names) {
        // Each name is searched only among the children of the element found before it, so the
        // order of the names is the path.
        found = ok ? FindItemByHashID<TLInstance>(ring, zkStringLowerHash(name)) : nullptr;
        if (found == nullptr) {
            ok = false;
            break;
        }
        ring = found->pChildren;
    }
    // Find and FindIn cast the result to T without a check of their own, so an element of another
    // type has to fail here.
    if (ok && kind != TLAT_UNKNOWN && found->type != kind)
        ok = false;
    if (!ok) {
        std::string path = from;
        for (const char* name : names)
            path += std::string("/") + name;
        zkPrintf("Error: %s: %s\n", mpPackage, path.c_str());
        return nullptr;
    }
    return found;
}

void SetLocText(TLTextInstance* text, u32 stringId)
{
    if (text == nullptr)
        return;
    text->m_LocStrId = stringId;
    text->m_OverloadFlags |= TLT_USE_LOC_STRING;
}

bool SlideAtEnd(const TLSlide* slide)
{
    return slide != nullptr && slide->m_fCurrentTime >= slide->m_fStartTime + slide->m_fDuration;
}

bool ComponentAtEnd(const TLComponentInstance* component)
{
    const TLSlide* slide = component != nullptr ? component->GetActiveSlide() : nullptr;
    // The component's own clock is compared with the slide's range: with start 2 and duration 3
    // the end is reached at 5.
    return slide != nullptr && component->m_fCurrentTime >= slide->m_fStartTime + slide->m_fDuration;
}
