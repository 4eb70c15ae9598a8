// The engine's store of typed key/value settings read from ini-style text files: 1024 open-addressed slots and
// 10,240 bytes of character memory, no heap. Keys ignore ASCII case; a lookup with a default stores the default
// when the key is missing. One global store holds the game's configuration; tuning readers use local stores.
#pragma once

#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/core/zkTypes.h"

#include <type_traits>

class Config {
public:
    enum Type { BOOL = 0, INT = 1, FLOAT = 2, STRING = 3 };
    using String = BasicString<char, Detail::TempStringAllocator>;

    static constexpr u32 kNumSlots = 1024;           // a power of two: the home slot is the hash's low bits
    static constexpr u32 kStringMemorySize = 10240;  // bytes; the last one always stays zero

    struct TagValuePair {
        const char* tag;  // upper-cased key in the character memory; null marks an empty slot
        Type type;
        union Value {
            const char* s;  // STRING: text in the character memory
            s32 i;
            bool b;
            f32 f;
        } value;

        // The value as a new temporary string: "true"/"false", "%i", "%f", the text; a null string for an
        // unknown type.
        template <typename T>
        T Get() const;
    };

    // The ini reader's callbacks; the base ignores everything.
    class Parser {
    public:
        virtual ~Parser() {}
        virtual void EmptyLine() {}
        virtual void Comment(const String& line) { (void)line; }
        virtual void Section(const String& name) { (void)name; }
        virtual void TagValuePair(const String& tag, const String& value)
        {
            (void)tag;
            (void)value;
        }
    };

    Config();

    // The one global store, created on first use and never destroyed.
    static Config& Global();

    // The slot holding `key`, or the empty slot where it would go. Null only when the key is absent and every
    // slot is taken (the probe gives up after one lap).
    TagValuePair* FindTvp(const char* key);
    bool Exists(const char* key) const;

    // A new key that does not fit (all slots taken, or its tag and text do not fit whole in the character
    // memory) is refused with an "Error: " report and the store is unchanged; so is a text value that does not
    // fit (the key keeps its earlier value).
    void Set(const char* key, int value);
    void Set(const char* key, float value);
    void Set(const char* key, bool value);
    // Infers the type from the text: only digits and '-' (the empty text too) -> INT; digits, '-', '.' and ','
    // -> FLOAT; a bool word -> BOOL; anything else STRING (a copy is kept). Null is taken as the empty text.
    void Set(const char* key, const char* text);
    void Set(const char* key, const String& text) { Set(key, text.c_str()); }

    // "true", "yes", "on", "enable" / "false", "no", "off", "disable", ignoring ASCII case. False, `value`
    // untouched, for anything else.
    static bool IsBool(const char* text, bool& value);

    // Typed lookup for bool, int, float, const char* and String. A missing key is stored with `def` (texts
    // through type inference) and `def` is returned. A stored value is converted: a text reads as the bool true
    // only when it is "true", as a number by its leading number (0 when it has none); a number lookup of a text
    // that is not wholly a number prints one "Warning: " naming the key and the text (once until the key is set
    // again); so does a bool lookup of a text that is not a bool word, and a float lookup of a value that is not
    // finite ("nan", "inf", too large), which gives `def`. A text lookup of a number is a caller bug:
    // it is reported with "Error: " and gives the number's text, valid until the next such lookup on this store.
    template <typename T>
    T Get(const char* key, T def);

    // Reads the file from the disc and stores every tag = value line; a file that cannot be read adds nothing.
    void LoadFromFile(const char* path);
    // The largest configuration file read: an ini file is a page of settings, and the store holds 10 KB of text.
    static constexpr u32 kMaxFileSize = 1u << 20;
    // The whole file as one temporary string; a null string when it cannot be read or is larger than
    // kMaxFileSize (reported).
    static String LoadFileAsString(const char* path);
    // Splits `text` into ini lines and reports each to `parser`; touches no store.
    static void Parse(const char* text, Parser& parser);

    // True once a typed lookup (Get) has asked for `key`: tells a setting the program uses from a misspelt one.
    bool WasRead(const char* key) const;
    // True once a bool lookup of `key` found a text that is not a bool word (until the key is set again).
    bool WasMisreadAsBool(const char* key) const;

    // Forgets every key and all stored text (tests and restarts).
    void Clear();

    // A number that changes whenever a value or key is stored, the store is cleared or a slot is handed out for
    // writing (FindTvp); no two changes of any stores give the same number. Lets a reader keep what it read.
    u32 Generation() const { return mGeneration; }

    // Bytes of character memory used so far (diagnostics and tests).
    u32 StringMemoryUsed() const { return static_cast<u32>(mStringEnd - mStringMemory); }

private:
    // The slot of `key` (its home slot and the probe after it); null when absent and the table is full.
    const TagValuePair* Find(const char* key) const;
    // Writes a typed value into the key's slot, storing the tag when the key is new. `text` (may be null) is a
    // STRING value to copy first. False, with a report, when the key or the text does not fit.
    bool Store(const char* key, Type type, TagValuePair::Value value, const char* text);
    char* StoreText(const char* text, bool upper);
    const char* NumberText(const char* key, const TagValuePair& tvp);
    // The warning of a number lookup of a text value that is not a number; `read` is what the lookup gives.
    void WarnIfNotANumber(const char* key, const TagValuePair& tvp, f64 read);
    // A float lookup's reading `read` when it is finite; else `def`, after one "Warning: " (a text "nan", "inf" or
    // a number too large for a float).
    float FiniteOr(const char* key, const TagValuePair& tvp, float read, float def);
    // The same for a bool lookup of a text that is not a bool word; `read` is what the lookup gives.
    void WarnIfNotABool(const char* key, const TagValuePair& tvp, bool read);
    // Find for a typed lookup: also marks the key's slot as read.
    const TagValuePair* FindForGet(const char* key);

    TagValuePair mTvpHash[kNumSlots];
    char mStringMemory[kStringMemorySize];
    char* mStringEnd;
    char mNumberText[64];  // the last number given out as text
    bool mRead[kNumSlots];  // per slot: a Get has asked for its key
    bool mWarned[kNumSlots];  // per slot: its text value was reported as not a number or not a bool
    bool mMisreadAsBool[kNumSlots];  // per slot: a bool lookup found a text that is not a bool word
    u32 mGeneration = 0;
};

// One bool, int or float setting read through a store's typed lookup and kept until the store changes: a setting
// a frame reads costs a comparison instead of a hash and a probe. The first read and the first after any change
// go through Get, so a missing key is stored with the default and marked as read just as there.
template <typename T>
class ConfigSetting {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>,
                  "a text lookup's result does not outlive the next lookup");

public:
    constexpr ConfigSetting(const char* key, T def) : mKey(key), mDefault(def), mValue(def) {}

    T Get(Config& store)
    {
        if (mStore != &store || mGeneration != store.Generation()) {
            mValue = store.Get<T>(mKey, mDefault);
            mStore = &store;
            mGeneration = store.Generation();
        }
        return mValue;
    }

private:
    const char* mKey;
    T mDefault;
    T mValue;
    const Config* mStore = nullptr;
    u32 mGeneration = 0;
};

// A switch that is on while its key is present and reads as true, kept until the store changes as a ConfigSetting
// is. A missing key is not stored (so nothing reports it as unread), and a key set later turns the switch on.
class ConfigSwitch {
public:
    constexpr explicit ConfigSwitch(const char* key) : mKey(key) {}

    bool On(Config& store);

private:
    const char* mKey;
    bool mbOn = false;
    const Config* mStore = nullptr;
    u32 mGeneration = 0;
};

// The ini reader that stores what it is told into a store: "tag = value" lines under a "[Section]" line go in
// as "Section/tag", each value through type inference. Each load starts with no section.
class SetTagValuePair : public Config::Parser {
public:
    explicit SetTagValuePair(Config& config) : mConfig(&config) {}

    void Section(const Config::String& name) override { mCurrentSection = name; }
    void TagValuePair(const Config::String& tag, const Config::String& value) override;

private:
    Config::String mCurrentSection;
    Config* mConfig;
    // Tweak ranges: declared for the tweaker, read by nothing here.
    [[maybe_unused]] bool mTweaked = false;
    [[maybe_unused]] f32 mTweakMinValue = 0.0f;
    [[maybe_unused]] f32 mTweakMaxValue = 0.0f;
    [[maybe_unused]] f32 mTweakIncrement = 0.0f;
};

template <>
Config::String Config::TagValuePair::Get<Config::String>() const;

template <>
bool Config::Get<bool>(const char* key, bool def);
template <>
int Config::Get<int>(const char* key, int def);
template <>
float Config::Get<float>(const char* key, float def);
// The returned text lives as long as the store (texts are never reclaimed).
template <>
const char* Config::Get<const char*>(const char* key, const char* def);
template <>
Config::String Config::Get<Config::String>(const char* key, Config::String def);
