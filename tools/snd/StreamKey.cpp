// Stream-list keys for fixed stream ids: a meet-in-the-middle search over the suffix.
#include "tools/snd/StreamKey.h"

#include "engine/global/src/core/zkString.h"

#include <unordered_map>

namespace {

constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
constexpr u32 kNumChars = sizeof(kChars) - 1;

u32 Pow33(u32 n)
{
    u32 p = 1;
    while (n-- > 0)
        p *= 33u;
    return p;
}

// The hash step of `len` characters given as digits of `index` in base kNumChars.
u32 Part(u32 index, u32 len, std::string* pOut)
{
    u32 h = 0;
    for (u32 i = 0; i < len; ++i) {
        const char c = kChars[index % kNumChars];
        index /= kNumChars;
        h = h * 33u + static_cast<u8>(c);
        if (pOut != nullptr)
            *pOut += c;
    }
    return h;
}

} // namespace

std::string StreamKeyForId(const std::string& prefix, u32 id)
{
    for (char c : prefix)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return {};
    if (zkStringLowerHash(prefix.c_str()) == id)
        return prefix;
    const u32 base = zkStringLowerHash(prefix.c_str());
    // Suffix = head (h characters) + tail (t characters): hash = base * 33^(h+t) + head * 33^t + tail.
    for (u32 len = 1; len <= 7; ++len) {
        const u32 tailLen = len / 2 + len % 2, headLen = len - tailLen;
        u32 tailCount = 1, headCount = 1;
        for (u32 i = 0; i < tailLen; ++i)
            tailCount *= kNumChars;
        for (u32 i = 0; i < headLen; ++i)
            headCount *= kNumChars;
        std::unordered_map<u32, u32> tails;
        tails.reserve(tailCount);
        for (u32 t = 0; t < tailCount; ++t)
            tails.emplace(Part(t, tailLen, nullptr), t);
        const u32 need = id - base * Pow33(len);
        for (u32 h = 0; h < headCount; ++h) {
            const auto it = tails.find(need - Part(h, headLen, nullptr) * Pow33(tailLen));
            if (it == tails.end())
                continue;
            std::string key = prefix;
            Part(h, headLen, &key);
            Part(it->second, tailLen, &key);
            return key;
        }
    }
    return {};
}
