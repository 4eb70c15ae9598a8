// The words of the graphics sources: lines split into words, whole numbers and finite floats read strictly (the
// whole word or nothing).
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

inline bool GlWordToU32(const std::string& s, u32* pOut)
{
    try {
        size_t used = 0;
        const unsigned long v = std::stoul(s, &used, 0);
        if (used != s.size() || v > 0xFFFFFFFFul)
            return false;
        *pOut = static_cast<u32>(v);
        return true;
    } catch (...) {
        return false;
    }
}

inline bool GlWordToF32(const std::string& s, f32* pOut)
{
    try {
        size_t used = 0;
        *pOut = std::stof(s, &used);
        return used == s.size() && std::isfinite(*pOut);
    } catch (...) {
        return false;
    }
}

// The words of a line, a '#' and what follows it left out.
inline std::vector<std::string> GlSplitWords(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}
