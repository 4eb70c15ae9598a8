// String table writer and lister.
#include "tools/fe/StringTableWriter.h"

#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkString.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// Parses "KEY = text" lines into entries sorted by hash, then either hands out their texts or lays
// them out as a big-endian table; a separate walk prints a finished table. Building and reading
// both go through ReadEntries, so they accept the same sources. The sort there serves the table's
// order and the duplicate check alike. The lister tests sizes and offsets before it reads, since
// its input may be damaged.
constexpr u32 kHeaderSize = 20;
constexpr u32 kEntrySize = 8;

// mLine outlives the sort so that a clash of hashes can still be reported by source lines.
struct Entry {
    u32 mHash;
    std::u16string mText;
    int mLine;
};

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) into UTF-16.
bool DecodeUtf8(const std::string& in, std::u16string* pOut)
{
    // On failure *pOut keeps what was decoded so far; the caller drops the entry then.
    for (size_t i = 0; i < in.size();) {
        const u8 b = static_cast<u8>(in[i]);
        u32 cp = 0;
        int extra = 0;
        // The lead byte gives the number of continuation bytes and the top bits. 0x80 to 0xBF
        // cannot start a character, 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward
        // would pass U+10FFFF, so all of these fail.
        if (b < 0x80) {
            cp = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1Fu;
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0Fu;
            extra = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07u;
            extra = 3;
        } else {
            return false;
        }
        // i + extra is the sequence's last byte; one cut off by the end of the text is refused
        // before the loop reads it.
        if (i + extra >= in.size() && extra > 0)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const u8 c = static_cast<u8>(in[i + k]);
            if ((c & 0xC0u) != 0x80u)
                return false;
            // Six bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Indexed by the continuation count. E0 80 80 passes the byte tests but gives 0, below the
        // 0x800 that three bytes must reach.
        const u32 least[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // Surrogate pair: U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            pOut->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            pOut->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FFu)));
        } else {
            pOut->push_back(static_cast<char16_t>(cp));
        }
        i += 1 + extra;
    }
    return true;
}

bool KeyHash(const std::string& key, u32* pHash)
{
    // Exactly eight hex digits fit a u32, so stoul cannot throw here. A "0x" key of another length
    // falls through and is hashed as a name.
    if (key.size() == 10 && key[0] == '0' && key[1] == 'x' &&
        key.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
        *pHash = static_cast<u32>(std::stoul(key.substr(2), nullptr, 16));
        return true;
    }
    // The prefix is dropped, so LOC_TITLE and TITLE are the same key and clash if both appear; a
    // bare "LOC_" leaves nothing to hash.
    if (key.rfind("LOC_", 0) == 0) {
        if (key.size() == 4)
            return false;
        *pHash = zkStringLowerHash(key.c_str() + 4);
        return true;
    }
    *pHash = zkStringLowerHash(key.c_str());
    return true;
}


bool ReadEntries(const std::string& source, std::vector<Entry>* pEntries, std::string* pError)
{
    std::vector<Entry>& entries = *pEntries;
    std::istringstream in(source);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The text is not trimmed at its end, so the carriage return of a CRLF line would become
        // part of it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        // The first '=' splits the line and later ones belong to the text: "A = B = C" is key A
        // with text "B = C". Without any '=' the key stays empty and is refused below, before eq
        // is used.
        const size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? "" : Trim(line.substr(0, eq));
        u32 hash = 0;
        if (key.empty() || !KeyHash(key, &hash)) {
            *pError = where + "expected \"KEY = text\"";
            return false;
        }
        std::string text = line.substr(eq + 1);
        // Just one space is taken off; further leading spaces and all trailing ones are text. An
        // empty text is allowed.
        if (!text.empty() && text[0] == ' ')
            text.erase(0, 1);
        Entry e{hash, {}, lineNo};
        if (!DecodeUtf8(text, &e.mText)) {
            *pError = where + "the text is not valid UTF-8";
            return false;
        }
        // A zero unit ends a text in the table, so one inside would cut it short.
        if (e.mText.find(u'\0') != std::u16string::npos) {
            *pError = where + "the text holds a NUL";
            return false;
        }
        entries.push_back(std::move(e));
    }
    // Stable, so lines of equal hash keep their source order and the message names the earlier one
    // first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.mHash < b.mHash; });
    // After the sort equal hashes are neighbours, so comparing each entry with the one before
    // finds every clash.
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].mHash == entries[i - 1].mHash) {
            char hash[16];
            std::snprintf(hash, sizeof hash, "0x%08X", entries[i].mHash);
            *pError = "lines " + std::to_string(entries[i - 1].mLine) + " and " + std::to_string(entries[i].mLine) +
                      ": two keys of the hash " + hash;
            return false;
        }
    }
    return true;
}

} // namespace

bool ReadStringTexts(const std::string& source, std::vector<std::pair<u32, std::u16string>>* pTexts,
                     std::string* pError)
{
    std::vector<Entry> entries;
    if (!ReadEntries(source, &entries, pError))
        return false;
    // Reached only for an accepted source; a refused one leaves *pTexts as it was.
    pTexts->clear();
    for (Entry& e : entries)
        pTexts->emplace_back(e.mHash, std::move(e.mText));
    return true;
}

bool BuildStringTable(const std::string& source, const std::string& language, std::vector<u8>* pTable,
                      std::string* pError)
{
    std::vector<Entry> entries;
    if (!ReadEntries(source, &entries, pError))
        return false;
    const u32 count = static_cast<u32>(entries.size());
    std::vector<u8>& out = *pTable;
    // Header and entries are sized up front and zeroed, which also sets the flags at byte 16; the
    // texts are then appended behind them.
    out.assign(kHeaderSize + kEntrySize * count, 0);
    std::copy_n("ZKOC", 4, out.begin());
    WriteBE32(&out[4], 1);
    WriteBE32(&out[8], zkStringLowerHash(language.c_str()));
    WriteBE32(&out[12], count);
    // Counted in 16-bit units, terminators included: "Hi" then "Bye" get offsets 0 and 3, and the
    // next text 7.
    u32 offset = 0;
    for (u32 i = 0; i < count; ++i) {
        // Indexed afresh on each pass, because the push_backs below may move the vector's storage.
        WriteBE32(&out[kHeaderSize + kEntrySize * i], entries[i].mHash);
        WriteBE32(&out[kHeaderSize + kEntrySize * i + 4], offset);
        for (char16_t c : entries[i].mText) {
            out.push_back(static_cast<u8>(c >> 8));
            out.push_back(static_cast<u8>(c));
        }
        out.push_back(0);
        out.push_back(0);
        offset += static_cast<u32>(entries[i].mText.size() + 1);
    }
    return true;
}

std::string ListStringTable(const u8* pData, size_t size)
{
    std::string out;
    char line[96];
    // The size test comes first, so the mark and the header fields can be read.
    if (size < kHeaderSize || std::string(reinterpret_cast<const char*>(pData), 4) != "ZKOC")
        return "Error: not a string table\n";
    const u32 count = ReadBE32(pData + 12);
    std::snprintf(line, sizeof line, "version %u, language 0x%08X, %u strings\n", ReadBE32(pData + 4),
                  ReadBE32(pData + 8), count);
    out += line;
    // In 64 bits, as a damaged count could wrap 32: 0x20000000 entries of 8 bytes would come to 0.
    const u64 areaStart = kHeaderSize + u64{kEntrySize} * count;
    if (areaStart > size)
        return out + "Error: the entries run past the end of the file\n";
    // Whole units only; an odd last byte is left out.
    const u64 units = (size - areaStart) / 2;
    for (u32 i = 0; i < count; ++i) {
        const u8* e = pData + kHeaderSize + kEntrySize * i;
        const u32 offset = ReadBE32(e + 4);
        std::snprintf(line, sizeof line, "%4u 0x%08X %6u ", i, ReadBE32(e), offset);
        out += line;
        u64 at = offset;
        // An offset already past the area skips the loop and ends in the same error as a text
        // without a terminator.
        for (; at < units; ++at) {
            const u16 c = ReadBE16(pData + areaStart + 2 * at);
            if (c == 0)
                break;
            if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                // Units are printed singly, so a character above U+FFFF shows as two escapes.
                std::snprintf(line, sizeof line, "\\u%04X", c);
                out += line;
            }
        }
        if (at >= units)
            return out + "\nError: string " + std::to_string(i) + " does not end inside the string area\n";
        out += '\n';
    }
    return out;
}
