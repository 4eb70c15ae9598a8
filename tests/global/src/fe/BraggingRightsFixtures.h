// The bragging screens' tests: what a text of the layout's "Slide1/Layer" shows, localised texts in ASCII, and
// the check of a push's prints on a test disc without a texture bundle.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FELocString.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"

#include <gtest/gtest.h>

#include <string>

inline std::string BragAscii(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// The localised text of `id`.
inline std::string BragLoc(u32 id)
{
    return BragAscii(FELocString(id));
}

// What the text `name` under "Slide1/Layer" shows: its localised string or the caller's buffer.
inline std::string BragText(BaseSceneHandler* screen, const char* name)
{
    const TLTextInstance* text = FEFinder<TLTextInstance>::Find(screen->m_pFEPresentation, "Slide1", "Layer", name);
    if (text == nullptr)
        return "(unbound)";
    if ((text->m_OverloadFlags & TLT_USE_LOC_STRING) != 0)
        return BragLoc(text->m_LocStrId);
    return text->m_wcUserString != nullptr ? BragAscii(text->m_wcUserString) : "";
}

// The test's disc has no texture bundle: only the missing textures may be reported.
inline ::testing::AssertionResult OnlyTextureErrors(const std::string& printed)
{
    if (zkCapturePrints::Count(printed, "Error: texture ") == zkCapturePrints::Count(printed, "Error: "))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << printed;
}
