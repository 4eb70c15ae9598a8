// Element lookup by name path: screens find the instances they drive by the names the layout gives them, from a
// presentation, a slide or an instance down through nested instances ("Slide1" / "Layer" / "Message").
#pragma once

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/FEPresentation.h"

#include <type_traits>

// One step of a path: the lower hash of a name (case of A-Z ignored), or 0 for a step not needed.
struct InlineHasher {
    InlineHasher() = default;
    InlineHasher(const char* name) : m_Hash(name != nullptr ? zkStringLowerHash(name) : 0) {}
    InlineHasher(u32 hash) : m_Hash(hash) {}
    u32 m_Hash = 0;
};

// The first element of the ring (first to last) whose m_hashID is `hash`; null for an empty ring or no match.
template <typename T>
T* FindItemByHashID(T* ring, u32 hash)
{
    T* e = ring != nullptr ? ring->next : nullptr;
    if (e == nullptr)
        return nullptr;
    for (;; e = e->next) {
        if (e->m_hashID == hash)
            return e;
        if (e == ring)
            return nullptr;
    }
}

// Whether an element found for the lookup of a T is a T (TLInstance accepts every instance; a slide is a slide).
template <typename T>
bool FEIsKind(const TLInstance* e)
{
    if constexpr (std::is_same_v<T, TLTextInstance>)
        return e->type == TLAT_TEXT;
    else if constexpr (std::is_same_v<T, TLImageInstance>)
        return e->type == TLAT_IMAGE;
    else if constexpr (std::is_same_v<T, TLComponentInstance>)
        return e->type == TLAT_COMPONENT;
    else
        return std::is_same_v<T, TLInstance>;
}

// The report of a lookup that found an element of another kind than asked for.
void FEReportWrongKind(const char* wanted, s32 foundType, const u32* hashes, u32 count);

// T: the element type the caller expects (TLInstance, TLTextInstance, TLImageInstance, TLComponentInstance, or
// TLSlide for a one-step path from a presentation). `depth` names the levels the caller uses; every lookup
// searches up to six steps, stopping at the first 0. The element found must be of kind T: another kind gives
// null and an "Error: " report with the path's hashes.
template <typename T, int depth = 6>
class FEFinder {
public:
    static T* Find(FEPresentation* root, InlineHasher h1, InlineHasher h2 = {}, InlineHasher h3 = {},
                   InlineHasher h4 = {}, InlineHasher h5 = {}, InlineHasher h6 = {})
    {
        if (root == nullptr || h1.m_Hash == 0)
            return nullptr;
        TLSlide* slide = FindItemByHashID<TLSlide>(root->pChildren, h1.m_Hash);
        if (slide == nullptr)
            return nullptr;
        if (h2.m_Hash == 0) {
            if constexpr (std::is_same_v<T, TLSlide>)
                return slide;
            const u32 hashes[] = {h1.m_Hash};
            FEReportWrongKind(Name(), TLAT_SLIDE, hashes, 1);
            return nullptr;
        }
        return Walk(slide->pChildren, {h2.m_Hash, h3.m_Hash, h4.m_Hash, h5.m_Hash, h6.m_Hash}, h1.m_Hash);
    }

    static T* Find(TLSlide* root, InlineHasher h1, InlineHasher h2 = {}, InlineHasher h3 = {}, InlineHasher h4 = {},
                   InlineHasher h5 = {}, InlineHasher h6 = {})
    {
        if (root == nullptr)
            return nullptr;
        return Walk(root->pChildren, {h1.m_Hash, h2.m_Hash, h3.m_Hash, h4.m_Hash, h5.m_Hash, h6.m_Hash});
    }

    static T* Find(TLInstance* root, InlineHasher h1, InlineHasher h2 = {}, InlineHasher h3 = {},
                   InlineHasher h4 = {}, InlineHasher h5 = {}, InlineHasher h6 = {})
    {
        if (root == nullptr)
            return nullptr;
        return Walk(root->pChildren, {h1.m_Hash, h2.m_Hash, h3.m_Hash, h4.m_Hash, h5.m_Hash, h6.m_Hash});
    }

private:
    struct Path {
        u32 h[6];
    };

    static const char* Name()
    {
        if constexpr (std::is_same_v<T, TLTextInstance>)
            return "text";
        else if constexpr (std::is_same_v<T, TLImageInstance>)
            return "image";
        else if constexpr (std::is_same_v<T, TLComponentInstance>)
            return "component";
        else if constexpr (std::is_same_v<T, TLSlide>)
            return "slide";
        else
            return "instance";
    }

    // `slideHash`: the step that found the slide (0 from a slide or an instance), for the report.
    static T* Walk(TLInstance* ring, Path path, u32 slideHash = 0)
    {
        TLInstance* found = nullptr;
        u32 steps = 0;
        for (; steps < 6 && path.h[steps] != 0; ++steps) {
            found = FindItemByHashID<TLInstance>(ring, path.h[steps]);
            if (found == nullptr)
                return nullptr;
            ring = found->pChildren;
        }
        if (found == nullptr)
            return nullptr;
        if constexpr (!std::is_same_v<T, TLSlide>)
            if (FEIsKind<T>(found))
                return static_cast<T*>(found);
        u32 hashes[7] = {slideHash};
        const u32 first = slideHash != 0 ? 1 : 0;
        for (u32 i = 0; i < steps; ++i)
            hashes[first + i] = path.h[i];
        FEReportWrongKind(Name(), found->type, hashes, first + steps);
        return nullptr;
    }
};
