// The engine's store of typed key/value settings. Keys ignore ASCII case; a lookup with a default stores the
// default when the key is missing. (A small map-backed store; the ini-file store replaces its insides.)
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <map>
#include <string>

class Config {
public:
    enum Type { BOOL = 0, INT = 1, FLOAT = 2, STRING = 3 };

    // The one global store, created on first use.
    static Config& Global();

    bool Exists(const char* key) const;
    void Set(const char* key, int value);
    void Set(const char* key, float value);
    void Set(const char* key, bool value);
    // Infers the type from the text: digits and '-' -> INT, with '.' or ',' -> FLOAT, bool words -> BOOL,
    // anything else STRING.
    void Set(const char* key, const char* text);

    // Typed lookup; a missing key is stored with `def` and `def` is returned.
    template <typename T>
    T Get(const char* key, T def);

    // Bool words: "true", "yes", "on", "enable" / "false", "no", "off", "disable", any case.
    static bool IsBool(const char* text, bool& value);

    // Forgets every key (tests).
    void Clear();

private:
    struct Value {
        Type type = INT;
        std::string text; // STRING
        s32 i = 0;
        f32 f = 0.0f;
        bool b = false;
    };
    static std::string Upper(const char* key);
    const Value* Find(const char* key) const;

    std::map<std::string, Value> mValues;
};

template <>
bool Config::Get<bool>(const char* key, bool def);
template <>
int Config::Get<int>(const char* key, int def);
template <>
float Config::Get<float>(const char* key, float def);
// The returned text lives as long as the key's value is not replaced.
template <>
const char* Config::Get<const char*>(const char* key, const char* def);
