// A stadium's one readable description: three sections, "[textures]" (a texture manifest), "[models]" (a model
// source) and "[world]" (a world source), in which "$level" stands for the level name lower-cased and "$Level"
// for it as given; a header "[world Level]" holds lines for that level only. One description serves every
// stadium.
#pragma once

#include <string>

// The section's text with the level name put in; empty when the description has no such section.
std::string StadiumSection(const std::string& description, const std::string& section, const std::string& level);
