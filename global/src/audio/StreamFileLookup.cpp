// The stream-name list: stream ids to file names, and a file name's parameter expansion.
#include "global/src/audio/TrackManager.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace AudioStreamTrack {
namespace {

constexpr const char* kStreamDir = "audio/data/streams/";

// A value the configuration reader would store as text: not empty, not a bool word and not a number.
bool IsText(const char* value)
{
    bool b = false;
    if (*value == '\0' || Config::IsBool(value, b))
        return false;
    // strspn counts the leading characters of numeric shape, so only a value made wholly of them
    // is refused: "12.5" gives 4 of 4 and is a number, "7up.str" gives 1 of 7 and is text.
    return std::strspn(value, "0123456789-.,") != std::strlen(value);
}

class NameCollector : public Config::Parser {
public:
    struct Entry {
        u32 hash;
        u32 order;
        std::string name;
    };
    void TagValuePair(const Config::String& tag, const Config::String& value) override
    {
        if (IsText(value.c_str()))
            mEntries.push_back({zkStringLowerHash(tag.c_str()), static_cast<u32>(mEntries.size()), value.c_str()});
    }
    std::vector<Entry> mEntries;
};

} // namespace

void StreamFileLookup::Load(const char* pPath)
{
    const Config::String text = Config::LoadFileAsString(pPath);
    LoadFromText(text.c_str());
}

void StreamFileLookup::LoadFromText(const char* pText)
{
    // A load replaces the list rather than adding to it, and pointers from an earlier Find stop
    // being valid here.
    Clear();
    NameCollector names;
    Config::Parse(pText != nullptr ? pText : "", names);
    // Sorted by id; of equal ids the later entry wins, as in the configuration store.
    std::stable_sort(names.mEntries.begin(), names.mEntries.end(),
                     [](const NameCollector::Entry& a, const NameCollector::Entry& b) { return a.hash < b.hash; });
    for (size_t i = 0; i < names.mEntries.size(); ++i) {
        const NameCollector::Entry& e = names.mEntries[i];
        // The stable sort keeps equal ids in file order, so skipping an entry whose successor has
        // the same id leaves the last one: hashes 5, 5, 9 keep the second and third entries.
        if (i + 1 < names.mEntries.size() && names.mEntries[i + 1].hash == e.hash)
            continue;
        if (e.name.size() > kMaxFileName) {
            zkPrintf("Error: stream name list: \"%.40s...\" is longer than %u characters; it is left out\n",
                     e.name.c_str(), kMaxFileName);
            continue;
        }
        // The offset is taken before the name is appended; unlike a pointer it survives the growth
        // of m_Strings. Names "a.x" and "b.x" get offsets 0 and 4, the terminator included.
        m_Lookup.push_back({e.hash, static_cast<u32>(m_Strings.size())});
        m_Strings.insert(m_Strings.end(), e.name.begin(), e.name.end());
        m_Strings.push_back('\0');
    }
}

void StreamFileLookup::Clear()
{
    m_Lookup.clear();
    m_Strings.clear();
}

const char* StreamFileLookup::Find(u32 id) const
{
    // The binary search relies on the order by id that LoadFromText leaves.
    const auto it = std::lower_bound(m_Lookup.begin(), m_Lookup.end(), id,
                                     [](const STREAM_FILE_LOOKUP& e, u32 v) { return e.NameHash < v; });
    return it != m_Lookup.end() && it->NameHash == id ? &m_Strings[it->NameOffset] : nullptr;
}

bool StreamFileLookup::BuildPath(u32 id, const char* param, char* pOut, u32 size) const
{
    const char* name = Find(id);
    if (name == nullptr || pOut == nullptr || size == 0)
        return false;
    const u32 dirLen = static_cast<u32>(std::strlen(kStreamDir));
    std::string path(kStreamDir);
    const char* mark = std::strchr(name, '%');
    if (mark == nullptr) {
        path += name;
    } else {
        path.append(name, static_cast<size_t>(mark - name));
        // kMaxFileName covers the name without the directory, so only the characters before the
        // mark count: with 10 of them the callback gets a size of 237 - 10 + 1 = 228, the
        // terminator included.
        const u32 used = static_cast<u32>(path.size()) - dirLen;
        char expansion[kMaxFileName + 1] = {};
        if (m_ParamCB && param != nullptr && used < kMaxFileName &&
            m_ParamCB(param, expansion, kMaxFileName - used + 1))
            path += expansion;
        // The placeholder is "%" and two characters.
        const size_t after = std::min<size_t>(3, std::strlen(mark));
        // A name that ends inside the placeholder moves only to its terminator: for "a%" the step
        // is 1, not 3.
        path += mark + after;
    }
    std::snprintf(pOut, size, "%s", path.c_str());
    return true;
}

} // namespace AudioStreamTrack
