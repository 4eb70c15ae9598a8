// Checks of a layout against what the player will see, made when the disc is built: every instance inside the
// 640 x 480 safe area, no text under an image drawn in front of it that hides half or more of it, every text of
// the English table fitting its box at its font's size.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class zkFont;

// What the checks measure with: the English texts by key hash, the fonts by the lower-case name layouts use, and
// each texture's opacity (0 clear to 1 opaque).
struct LayoutCheckData {
    std::map<u32, std::u16string> mTexts;
    std::map<std::string, std::shared_ptr<zkFont>> mFonts;
    std::map<std::string, f32> mOpacity;
};

// Reads the check data: a string table source, fonts as "LAYOUTNAME=FONTSOURCE" (the font writer's sources), and
// texture manifests. False with the reason in *pError.
bool ReadLayoutCheckData(const std::string& stringsSource, const std::vector<std::string>& fonts,
                         const std::vector<std::string>& manifests, LayoutCheckData* pData, std::string* pError);

// Checks a layout; each fault is one "Error: <layoutName>:<line>: ..." line in the result (empty: none). A text
// whose string the game sets is checked by its box alone.
std::string CheckLayout(const std::string& layout, const std::string& layoutName, const LayoutCheckData& data);
