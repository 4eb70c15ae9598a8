// What the in-match overlays share: localised texts formatted into their fixed 16-bit buffers, numbers as text,
// and layout lookups that report a missing element once, when the overlay binds it, so that an overlay never
// drives an element it does not have.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/FEPresentation.h"

#include <initializer_list>
#include <type_traits>

// The localised text of a key's lower hash ("missing loc string" / "Localization Table Not Found" stand in).
const char16_t* LocString(u32 keyHash);
// The text of `keyHash` with "{0}", "{1}", ... replaced by `values`, cut to `capacity` - 1 units and terminated.
void LocFormat(char16_t* out, u32 capacity, u32 keyHash, std::initializer_list<const char16_t*> values);
// Copies `text` (null: empty), cut to `capacity` - 1 units and terminated.
void CopyText(char16_t* out, u32 capacity, const char16_t* text);

// A number in decimal ("%d"), optionally with a leading "0" below 10, as a short 16-bit text.
struct NumberText {
    explicit NumberText(int value, bool leadingZero = false);
    operator const char16_t*() const { return mText; }
    char16_t mText[16] = {};
};

// Lookups by name path for one package; a path that finds nothing prints "Error: <package>: <path>" and gives
// null. The name path starts at a slide of the presentation, or inside a component's active slide.
class OverlayLayout {
public:
    OverlayLayout(const char* package, FEPresentation* presentation)
        : mpPackage(package), mpPresentation(presentation)
    {
    }

    TLSlide* Slide(const char* name) const;
    // `names`: one to five steps below the slide.
    template <typename T>
    T* Find(const char* slide, std::initializer_list<const char*> names) const
    {
        return static_cast<T*>(Lookup(Slide(slide), slide, names, Kind<T>()));
    }
    // An element of the component's active slide.
    template <typename T>
    T* FindIn(TLComponentInstance* component, std::initializer_list<const char*> names) const
    {
        TLSlide* slide = component != nullptr ? component->GetActiveSlide() : nullptr;
        return static_cast<T*>(Lookup(slide, component != nullptr ? component->m_szName : "?", names, Kind<T>()));
    }

private:
    template <typename T>
    static s32 Kind()
    {
        if constexpr (std::is_same_v<T, TLTextInstance>)
            return TLAT_TEXT;
        else if constexpr (std::is_same_v<T, TLImageInstance>)
            return TLAT_IMAGE;
        else if constexpr (std::is_same_v<T, TLComponentInstance>)
            return TLAT_COMPONENT;
        else
            return TLAT_UNKNOWN; // any instance
    }
    TLInstance* Lookup(TLSlide* slide, const char* from, std::initializer_list<const char*> names, s32 kind) const;

    const char* mpPackage;
    FEPresentation* mpPresentation;
};

// Null-safe setters of bound elements.
inline void SetShown(TLInstance* instance, bool shown)
{
    if (instance != nullptr)
        instance->m_bVisible = shown;
}
inline void SetText(TLTextInstance* text, const char16_t* buffer)
{
    if (text != nullptr)
        text->SetString(buffer);
}
// Shows the localised string of a string id.
void SetLocText(TLTextInstance* text, u32 stringId);
// The component's active slide by name; restarts its clock.
inline void SetComponentSlide(TLComponentInstance* component, const char* slide)
{
    if (component != nullptr)
        component->SetActiveSlide(slide);
}
// The active slide has played to its end (its clock at or past start + duration); false without one.
bool SlideAtEnd(const TLSlide* slide);
bool ComponentAtEnd(const TLComponentInstance* component);
