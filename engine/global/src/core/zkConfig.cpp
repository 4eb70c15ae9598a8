// The configuration store: the slot hash and its linear probe, the character memory, typed sets and gets with
// type inference, and the ini reader.
#include "engine/global/src/core/zkConfig.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkLexicalCast.h"
#include "engine/global/src/core/zkMemory.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Holds typed settings in an open-addressed table, with keys and texts packed one after another
// into a fixed character buffer. File text runs from LoadFromFile through Parse to a
// SetTagValuePair, which prefixes the section and calls Set; Set infers the type and Store writes
// the slot. Typed lookups go through FindForGet, store the default when the key is missing and
// convert when the stored type differs. Per-slot flags lie in arrays parallel to the table,
// indexed by the slot's distance from its start. ConfigSetting and ConfigSwitch keep a value until
// the store's generation moves.
constexpr u32 kSlotMask = Config::kNumSlots - 1;
static_assert((Config::kNumSlots & kSlotMask) == 0, "the slot count must be a power of two");

// Folds ASCII letters alone, whatever the locale. HomeSlot and the stored tags both use it, since
// keys that zkStrICmp takes as equal must start their probe at the same slot.
char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// h = h * 33 + byte from 5381, each byte upper-cased and taken as signed; the home slot is the low 10 bits.
u32 HomeSlot(const char* key)
{
    // For "a" or "A" this gives 5381 * 33 + 65 = 177638, whose low 10 bits are slot 486. Longer
    // keys wrap modulo 2^32.
    u32 h = 5381;
    for (const char* p = key; *p != 0; ++p)
        h = h * 33 + static_cast<u32>(static_cast<s32>(static_cast<s8>(Upper(*p))));
    return h & kSlotMask;
}

// The empty text passes for any set, which is how Set comes to type it as INT.
bool AllOf(const char* text, const char* set)
{
    return std::strspn(text, set) == std::strlen(text);
}

bool InSet(char c, const char* set)
{
    // strchr also finds the set's own terminator, so a zero byte has to be ruled out first.
    return c != 0 && std::strchr(set, c) != nullptr;
}

// Moves the two ends towards each other without touching the text; a range made up of set
// characters ends empty, with first == last.
void TrimRange(const char*& first, const char*& last, const char* set)
{
    while (first != last && InSet(*first, set))
        ++first;
    while (last != first && InSet(last[-1], set))
        --last;
}

// The last generation given to any store; 0 is never given, so a reader that has read nothing never matches.
std::atomic<u32> sLastGeneration{0};

u32 NextGeneration()
{
    u32 g = ++sLastGeneration;
    // After 2^32 - 1 steps the counter wraps to 0, which is skipped because a fresh ConfigSetting
    // or ConfigSwitch starts with generation 0.
    if (g == 0)
        g = ++sLastGeneration;
    return g;
}

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// True when the whole text reads as one number (the grammar the numeric lookups read with).
bool IsWholeNumber(const char* text)
{
    char* end = nullptr;
    (void)std::strtod(text, &end);
    // strtod must have used at least one character and stopped at the terminator: "1e5" passes,
    // "12abc" and the empty text do not.
    return end != text && *end == 0;
}

}  // namespace

void SetTagValuePair::TagValuePair(const Config::String& tag, const Config::String& value)
{
    // With no section the bare tag is the key. Under "[Video]" the line "width = 640" becomes
    // "Video/width", stored as the INT 640.
    if (mCurrentSection.length() == 0) {
        mConfig->Set(tag.c_str(), value.c_str());
        return;
    }
    const Config::String key = mCurrentSection.Append("/").Append(tag);
    mConfig->Set(key.c_str(), value.c_str());
}

Config::Config()
{
    Clear();
}

void Config::Clear()
{
    // Zero bytes make each tag null, which is what marks a slot as empty to the probe.
    std::memset(mTvpHash, 0, sizeof mTvpHash);
    std::memset(mStringMemory, 0, sizeof mStringMemory);
    std::memset(mNumberText, 0, sizeof mNumberText);
    std::memset(mRead, 0, sizeof mRead);
    std::memset(mWarned, 0, sizeof mWarned);
    std::memset(mMisreadAsBool, 0, sizeof mMisreadAsBool);
    mStringEnd = mStringMemory;
    // A new generation makes each ConfigSetting and ConfigSwitch that read this store read again.
    mGeneration = NextGeneration();
}

Config& Config::Global()
{
    static Config global;
    return global;
}

const Config::TagValuePair* Config::Find(const char* key) const
{
    if (key == nullptr)
        key = "";
    const u32 home = HomeSlot(key);
    for (u32 n = 0; n < kNumSlots; ++n) {
        // The mask wraps the probe from slot 1023 to slot 0. Stopping at the first empty slot is
        // sound because keys are not removed singly: Clear empties the whole table at once.
        // Freeing one slot in the middle of a run would hide the keys stored beyond it.
        const TagValuePair* tvp = &mTvpHash[(home + n) & kSlotMask];
        if (tvp->tag == nullptr || zkStrICmp(tvp->tag, key) == 0)
            return tvp;
    }
    return nullptr;
}

Config::TagValuePair* Config::FindTvp(const char* key)
{
    // The number moves here, before the caller writes, and not at the write itself. A caller that
    // keeps the slot and writes to it again later has to call FindTvp again, or cached readers
    // keep the old value.
    mGeneration = NextGeneration(); // the caller may write through the slot
    return const_cast<TagValuePair*>(Find(key));
}

const Config::TagValuePair* Config::FindForGet(const char* key)
{
    const TagValuePair* tvp = Find(key);
    // An empty slot is marked too. When a Get then stores its default, the key lands in this same
    // slot and so already counts as read.
    if (tvp != nullptr)
        mRead[tvp - mTvpHash] = true;
    return tvp;
}

bool Config::WasRead(const char* key) const
{
    const TagValuePair* tvp = Find(key);
    return tvp != nullptr && tvp->tag != nullptr && mRead[tvp - mTvpHash];
}

bool Config::WasMisreadAsBool(const char* key) const
{
    const TagValuePair* tvp = Find(key);
    return tvp != nullptr && tvp->tag != nullptr && mMisreadAsBool[tvp - mTvpHash];
}

bool Config::Exists(const char* key) const
{
    const TagValuePair* tvp = Find(key);
    return tvp != nullptr && tvp->tag != nullptr;
}

char* Config::StoreText(const char* text, bool upper)
{
    // The caller has checked that the text and its terminator fit before the last byte.
    char* start = mStringEnd;
    // The end pointer moves on with each character, so texts lie back to back and earlier ones
    // stay in place. Replacing a text value takes new room and leaves the old copy where it was.
    for (const char* p = text; *p != 0; ++p)
        *mStringEnd++ = upper ? Upper(*p) : *p;
    *mStringEnd++ = 0;
    return start;
}

// Checks the room for text and tag together before writing either, so a refusal leaves slot and
// character memory as they were. It relies on FindTvp returning the key's own slot or the empty
// one it would take.
bool Config::Store(const char* key, Type type, TagValuePair::Value value, const char* text)
{
    if (key == nullptr)
        key = "";
    TagValuePair* tvp = FindTvp(key);
    if (tvp == nullptr) {
        zkPrintf("Error: configuration table is full; key %s is not stored\n", key);
        return false;
    }
    const bool isNew = tvp->tag == nullptr;
    // A new key "Speed" with the text "fast" needs 5 + 6 = 11 bytes, terminators included. Setting
    // it again needs the 5 for the text alone, and a number on a known key needs none.
    const size_t need = (text != nullptr ? std::strlen(text) + 1 : 0) + (isNew ? std::strlen(key) + 1 : 0);
    // An empty store has 10240 - 1 - 0 = 10239 bytes to give; the one held back is the last byte,
    // which stays zero.
    const size_t room = kStringMemorySize - 1 - StringMemoryUsed();
    if (need > room) {
        zkPrintf("Error: configuration text memory is full; key %s is not stored\n", key);
        return false;
    }
    if (text != nullptr)
        value.s = StoreText(text, false);
    tvp->type = type;
    tvp->value = value;
    // A new value may be reported afresh, so both report flags are dropped. The read mark stays,
    // as it belongs to the key and not to the value.
    mWarned[tvp - mTvpHash] = false;
    mMisreadAsBool[tvp - mTvpHash] = false;
    // The tag is what turns an empty slot into a taken one; a known key keeps the tag it was first
    // stored with.
    if (isNew)
        tvp->tag = StoreText(key, true);
    mGeneration = NextGeneration();
    return true;
}

void Config::Set(const char* key, int value)
{
    TagValuePair::Value v{};
    v.i = value;
    Store(key, INT, v, nullptr);
}

void Config::Set(const char* key, float value)
{
    TagValuePair::Value v{};
    v.f = value;
    Store(key, FLOAT, v, nullptr);
}

void Config::Set(const char* key, bool value)
{
    TagValuePair::Value v{};
    v.b = value;
    Store(key, BOOL, v, nullptr);
}

void Config::Set(const char* key, const char* text)
{
    if (text == nullptr)
        text = "";
    bool b = false;
    // The INT set lies within the FLOAT set, so it has to be tried first. "640" becomes INT, "0.5"
    // FLOAT, "on" BOOL, and "1e5" STRING because of its letter.
    if (AllOf(text, "0123456789-"))
        Set(key, LexicalCast<int>(text));
    else if (AllOf(text, "0123456789-.,"))
        Set(key, LexicalCast<float>(text));
    else if (IsBool(text, b))
        Set(key, b);
    else
        Store(key, STRING, TagValuePair::Value{}, text);
}

bool Config::IsBool(const char* text, bool& value)
{
    static const struct {
        const char* mpWord;
        bool mbValue;
    } words[] = {{"true", true},   {"yes", true}, {"on", true},   {"enable", true},
                 {"false", false}, {"no", false}, {"off", false}, {"disable", false}};
    if (text == nullptr)
        return false;
    // The whole text has to match a word; blanks are not trimmed here, so "on " is not a bool
    // word.
    for (const auto& w : words) {
        if (zkStrICmp(text, w.mpWord) == 0) {
            value = w.mbValue;
            return true;
        }
    }
    return false;
}

template <>
Config::String Config::TagValuePair::Get<Config::String>() const
{
    switch (type) {
    case BOOL: return LexicalCast<String>(value.b);
    case INT: return LexicalCast<String>(value.i);
    case FLOAT: return LexicalCast<String>(value.f);
    case STRING: return LexicalCast<String>(value.s);
    }
    return String();
}

template <>
bool Config::Get<bool>(const char* key, bool def)
{
    const TagValuePair* tvp = FindForGet(key);
    // Null means the table is full and the key absent. Set then reports the refusal, and the
    // caller still gets its default.
    if (tvp == nullptr || tvp->tag == nullptr) {
        Set(key, def);
        return def;
    }
    switch (tvp->type) {
    case BOOL: return tvp->value.b;
    case INT: return LexicalCast<bool>(tvp->value.i);
    case FLOAT: return LexicalCast<bool>(tvp->value.f);
    case STRING: {
        const bool b = LexicalCast<bool>(tvp->value.s);
        WarnIfNotABool(key, *tvp, b);
        return b;
    }
    }
    return false;
}

void Config::WarnIfNotABool(const char* key, const TagValuePair& tvp, bool read)
{
    bool word = false;
    // Set turns bool words into BOOL, so a STRING holding one can come just from a write through
    // FindTvp.
    if (IsBool(tvp.value.s, word))
        return;
    // Marked before the test of the warned flag, because a number lookup may already have used up
    // this value's one report and WasMisreadAsBool must still tell.
    mMisreadAsBool[&tvp - mTvpHash] = true;
    bool& warned = mWarned[&tvp - mTvpHash];
    if (warned)
        return;
    warned = true;
    zkPrintf("Warning: configuration key %s has the value \"%s\", which is not a boolean (true or false, yes or no, on "
             "or off, enable or disable); it reads as %s\n", key, tvp.value.s, read ? "true" : "false");
}

void Config::WarnIfNotANumber(const char* key, const TagValuePair& tvp, f64 read)
{
    // The value still reads by its leading number (0 when it has none), as it always has; the user is told once
    // per key and value that the text is not what the setting wants.
    bool& warned = mWarned[&tvp - mTvpHash];
    // A text such as "1e5" is stored as STRING but is a whole number to strtod, so it reads
    // without a warning.
    if (warned || IsWholeNumber(tvp.value.s))
        return;
    warned = true;
    zkPrintf("Warning: configuration key %s has the value \"%s\", which is not a number; it reads as %g\n", key,
             tvp.value.s, read);
}

template <>
int Config::Get<int>(const char* key, int def)
{
    const TagValuePair* tvp = FindForGet(key);
    if (tvp == nullptr || tvp->tag == nullptr) {
        Set(key, def);
        return def;
    }
    switch (tvp->type) {
    case BOOL: return LexicalCast<int>(tvp->value.b);
    case INT: return tvp->value.i;
    case FLOAT: return LexicalCast<int>(tvp->value.f);
    case STRING: {
        const int n = LexicalCast<int>(tvp->value.s);
        WarnIfNotANumber(key, *tvp, n);
        return n;
    }
    }
    return 0;
}

float Config::FiniteOr(const char* key, const TagValuePair& tvp, float read, float def)
{
    // "nan", "inf" or a number too large for a float would reach sizes and speeds as they are.
    if (std::isfinite(read))
        return read;
    // Shares its flag with the two other warnings, so one value is reported once whichever lookup
    // finds it first. The default is returned each time, reported or not.
    bool& warned = mWarned[&tvp - mTvpHash];
    if (!warned) {
        warned = true;
        // A FLOAT slot no longer has the text it was set from, so its message cannot quote one.
        if (tvp.type == STRING)
            zkPrintf("Warning: configuration key %s has the value \"%s\", which is not a finite number; it reads as "
                     "%g\n", key, tvp.value.s, static_cast<f64>(def));
        else
            zkPrintf("Warning: configuration key %s is not a finite number; it reads as %g\n", key,
                     static_cast<f64>(def));
    }
    return def;
}

template <>
float Config::Get<float>(const char* key, float def)
{
    const TagValuePair* tvp = FindForGet(key);
    if (tvp == nullptr || tvp->tag == nullptr) {
        Set(key, def);
        return def;
    }
    switch (tvp->type) {
    case BOOL: return LexicalCast<float>(tvp->value.b);
    case INT: return LexicalCast<float>(tvp->value.i);
    case FLOAT: return FiniteOr(key, *tvp, tvp->value.f, def);
    case STRING: {
        const float f = LexicalCast<float>(tvp->value.s);
        // Tested before WarnIfNotANumber, because strtod accepts "nan" and "inf" as whole numbers
        // and that check would let them through in silence.
        if (!std::isfinite(f))
            return FiniteOr(key, *tvp, f, def);
        WarnIfNotANumber(key, *tvp, f);
        return f;
    }
    }
    return 0.0f;
}

const char* Config::NumberText(const char* key, const TagValuePair& tvp)
{
    // Asking for the bare text of a number would have no text to point at; report the caller's mistake and give
    // the number's text from a buffer of this store instead of stopping the game.
    zkPrintf("Error: configuration key %s holds a number, not a text\n", key);
    if (tvp.type == INT)
        zkSNPrintf(mNumberText, sizeof mNumberText, "%i", tvp.value.i);
    else
        zkSNPrintf(mNumberText, sizeof mNumberText, "%f", static_cast<f64>(tvp.value.f));
    return mNumberText;
}

template <>
const char* Config::Get<const char*>(const char* key, const char* def)
{
    const TagValuePair* tvp = FindForGet(key);
    if (tvp == nullptr || tvp->tag == nullptr) {
        // The default goes through type inference, while this call hands back the caller's own
        // pointer and not the stored copy.
        Set(key, def);
        return def;
    }
    switch (tvp->type) {
    case BOOL: return LexicalCast<const char*>(tvp->value.b);
    case INT:
    case FLOAT: return NumberText(key, *tvp);
    case STRING: return tvp->value.s;
    }
    return nullptr;
}

template <>
Config::String Config::Get<Config::String>(const char* key, String def)
{
    const TagValuePair* tvp = FindForGet(key);
    if (tvp == nullptr || tvp->tag == nullptr) {
        Set(key, def.c_str());
        return def;
    }
    // A number is no mistake here, unlike in the const char* lookup: the result is a string of its
    // own, so no shared buffer is needed.
    return tvp->Get<String>();
}

Config::String Config::LoadFileAsString(const char* path)
{
    tDebugPrintManager::Print(DC_CONFIG_SYSTEM, "reading config file: %s\n", path);
    zkFlushFileCash();
    u32 size = 0;
    zkFile* pFile = zkOpen(path);
    if (pFile == nullptr)
        return String();
    // The file is opened first for its size alone, so that an oversized one is refused before
    // memory is taken for it. A file of exactly kMaxFileSize bytes is still read.
    size = zkFileSize(pFile, nullptr);
    zkClose(pFile);
    if (size > kMaxFileSize) {
        zkPrintf("Error: configuration file %s is %u bytes, more than %u; it is not read\n", path, size,
            kMaxFileSize);
        return String();
    }
    char* pData = static_cast<char*>(zkLoadEntireFile(path, &size, 32, AllocateEnd));
    if (pData == nullptr)
        return String();
    // Copied by length into the string, after which the loaded block can be freed.
    String text(pData, pData + size);
    zkFree(pData);
    zkFlushFileCash();
    return text;
}

void Config::LoadFromFile(const char* path)
{
    // The store is not cleared first, so loading a second file adds to it and overrides keys that
    // both files set. A failed read gives Parse no lines.
    const String text = LoadFileAsString(path);
    SetTagValuePair reader(*this);
    // The text ends at its first zero byte.
    Parse(text.c_str(), reader);
}

void Config::Parse(const char* text, Parser& parser)
{
    static const char kLineBlanks[] = " \t\n";
    static const char kPartBlanks[] = " \t\"\r";
    if (text == nullptr)
        return;
    const char* p = text;
    for (;;) {
        // Runs of line breaks are skipped whole, which takes "\r\n" as one break. EmptyLine is
        // therefore called for lines holding just spaces or tabs, not for bare breaks.
        while (IsLineBreak(*p))
            ++p;
        if (*p == 0)
            return;
        const char* first = p;
        while (*p != 0 && !IsLineBreak(*p))
            ++p;
        const char* last = p;
        TrimRange(first, last, kLineBlanks);

        // Has to come before the tests below, which read *first and last[-1] and so need at least
        // one character.
        if (first == last) {
            parser.EmptyLine();
        } else if (*first == '#') {
            parser.Comment(String(first, last));
        } else if (*first == '[' && last[-1] == ']') {
            // Strips each bracket at both ends but keeps blanks inside them. "[]" gives an empty
            // name, after which keys are stored without a prefix.
            TrimRange(first, last, "[]");
            parser.Section(String(first, last));
        } else {
            // The first two non-empty parts between runs of '='; further parts are dropped.
            const char* q = first;
            // "a = b = c" gives the tag "a" and the value "b". A line without '=' leaves the value
            // part empty and is skipped.
            while (q != last && *q == '=')
                ++q;
            const char* tagFirst = q;
            while (q != last && *q != '=')
                ++q;
            const char* tagLast = q;
            while (q != last && *q == '=')
                ++q;
            const char* valueFirst = q;
            while (q != last && *q != '=')
                ++q;
            const char* valueLast = q;
            if (tagFirst == tagLast || valueFirst == valueLast)
                continue;
            TrimRange(tagFirst, tagLast, kPartBlanks);
            TrimRange(valueFirst, valueLast, kPartBlanks);
            // A '#' ends the value even inside quotes. With "name = "hi" # note" the first trim
            // removes the opening quote, the cut leaves "hi" with its closing quote and a blank,
            // and the second trim removes those.
            const char* hash = valueFirst;
            while (hash != valueLast && *hash != '#')
                ++hash;
            valueLast = hash;
            TrimRange(valueFirst, valueLast, kPartBlanks);
            parser.TagValuePair(String(tagFirst, tagLast), String(valueFirst, valueLast));
        }
    }
}

bool ConfigSwitch::On(Config& store)
{
    if (mStore != &store || mGeneration != store.Generation()) {
        // Exists is asked first because Get would store the default for a missing key. The answer
        // for a missing key is kept as well, until a Set moves the generation and brings the next
        // call back here.
        mbOn = store.Exists(mKey) && store.Get<bool>(mKey, false);
        mStore = &store;
        mGeneration = store.Generation();
    }
    return mbOn;
}
