// Localisation: loading, checking and searching the string table.
#include "engine/global/src/fe/zkLocalization.h"

#include "engine/global/src/core/zkAlgorithm.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"

#include <cstring>
#include <iterator>

namespace {

zkLocalization s_localization;

constexpr u32 kHeaderSize = 20;
constexpr u32 kVersion = 1;

const char* const kLanguageNames[] = {"English",  "French",    "German",  "Spanish", "Italian",
                                      "Japanese", "UKEnglish", "Longest", "Quib"};
static_assert(std::size(kLanguageNames) == zkLocalization::LangEnd);

const char16_t kNoTable[] = u"Localization Table Not Found";
const char16_t kMissing[] = u"missing loc string";

// Checks the table and turns it native in place. Beyond the mark, version and language, the entry count, every
// offset and every string's end are checked against the file, and the hashes must rise strictly (the search
// relies on it); nothing read from the disc is trusted. Returns the reason of a refusal, or null.
const char* Validate(u8* p, u32 size, u32 languageId, u32* pCount)
{
    if (size < kHeaderSize)
        return "shorter than its header";
    if (std::memcmp(p, "ZKOC", 4) != 0)
        return "not a string table";
    if (ReadBE32(p + 4) != kVersion)
        return "unknown version";
    if (ReadBE32(p + 8) != languageId)
        return "a table of another language";
    const u32 count = ReadBE32(p + 12);
    const u64 areaStart = kHeaderSize + u64{sizeof(zkLocalization::StringLookup)} * count;
    if (areaStart > size)
        return "the entries run past the end of the file";
    if ((size - areaStart) % 2 != 0)
        return "the string area is not whole 16-bit characters";
    const u64 units = (size - areaStart) / 2;
    u8* area = p + areaStart;
    // A string ends inside the area when the area's last unit is 0 and the string starts inside it.
    if (count != 0 && (units == 0 || ReadBE16(area + 2 * (units - 1)) != 0))
        return "a string does not end inside the string area";
    for (u32 i = 0; i < count; ++i) {
        const u8* e = p + kHeaderSize + 8 * i;
        if (ReadBE32(e + 4) >= units)
            return "a string offset lies outside the string area";
        if (i != 0 && ReadBE32(e) <= ReadBE32(e - 8))
            return "the hashes are not in strictly rising order";
    }
    auto* lookup = reinterpret_cast<zkLocalization::StringLookup*>(p + kHeaderSize);
    for (u32 i = 0; i < count; ++i) {
        const u8* e = p + kHeaderSize + 8 * i;
        lookup[i] = {ReadBE32(e), ReadBE32(e + 4)};
    }
    for (u64 i = 0; i < units; ++i) {
        const char16_t c = static_cast<char16_t>(ReadBE16(area + 2 * i));
        std::memcpy(area + 2 * i, &c, 2);
    }
    *pCount = count;
    return nullptr;
}

} // namespace

zkLocalization* g_pLocalization = nullptr;

void zkLocalization::Initialize()
{
    s_localization.Unload();
    s_localization.m_CurrentLanguage = LangEnglish;
    g_pLocalization = &s_localization;
}

const char* zkLocalization::LanguageName(zkLanguage language)
{
    return language >= 0 && language < LangEnd ? kLanguageNames[language] : kLanguageNames[LangEnglish];
}

u32 zkLocalization::LanguageId(zkLanguage language)
{
    return zkStringLowerHash(LanguageName(language));
}

bool zkLocalization::Load(zkLanguage language, bool inGame)
{
    // An earlier table is freed here rather than trusting every caller to unload first.
    Unload();
    m_CurrentLanguage = language;
    char path[64];
    zkSNPrintf(path, sizeof(path), inGame ? "art/fe/%s_game.loc" : "art/fe/%s.loc", LanguageName(language));
    u32 size = 0xFFFFFFFFu;
    void* file = zkLoadEntireFile(path, &size, 32, AllocateStart);
    if (file == nullptr) {
        if (size == 0)
            zkPrintf("Error: %s: shorter than its header\n", path);
        else
            zkPrintf("Warning: string table %s not found\n", path);
        return false;
    }
    u32 count = 0;
    if (const char* why = Validate(static_cast<u8*>(file), size, LanguageId(language), &count)) {
        zkPrintf("Error: %s: %s\n", path, why);
        zkFree(file);
        return false;
    }
    m_pFile = file;
    m_StringCount = count;
    m_LookupTable = reinterpret_cast<StringLookup*>(static_cast<u8*>(file) + kHeaderSize);
    m_FirstString = reinterpret_cast<const char16_t*>(m_LookupTable + count);
    return true;
}

void zkLocalization::Unload()
{
    zkFree(m_pFile);
    m_pFile = nullptr;
    m_LookupTable = nullptr;
    m_FirstString = nullptr;
    m_StringCount = 0;
}

const char16_t* zkLocalization::GetString(u32 hash) const
{
    if (m_pFile == nullptr)
        return kNoTable;
    const StringLookup* hit = zkBSearch(hash, m_LookupTable, static_cast<int>(m_StringCount));
    return hit != nullptr ? m_FirstString + hit->StringOffset : kMissing;
}
