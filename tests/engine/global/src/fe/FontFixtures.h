// Small fonts for the text tests, described line by line as the font loader reads them.
#pragma once

#include "engine/global/src/fe/zkFont.h"

#include <initializer_list>
#include <memory>
#include <string>

// The description of `lines`, each ended with CR LF.
inline std::string Describe(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A font parsed from a description under the name "fe/fonts/test"; null when the loader refused it.
inline std::unique_ptr<zkFont> ParseFont(const std::string& description, u32 nameHash = 0)
{
    auto font = std::make_unique<zkFont>();
    if (!font->Load("fe/fonts/test", description.data(), static_cast<u32>(description.size()), nameHash))
        return nullptr;
    return font;
}

// A monospaced font: every printable code advances 10 and is 10 wide, line height 20, two pages of 64 texels
// (six glyphs a row, three rows a page), plus the extra lines given.
inline std::string MonoDescription(const std::string& extra = "", const std::string& type = "greyscale")
{
    std::string text = "P 64 size 16 pages " + type + " type english distribution\r\n"
                       "H 20 height 20 renderheight 16 ascent 15 renderascent 3 leading\r\n"
                       "C 100 spacing 100 lineheight\r\n";
    for (int code = 32; code <= 126; ++code)
        text += "G " + std::to_string(code) + " " + std::to_string(code) + " 10 10 0\r\n";
    return text + extra + "E\r\n";
}
