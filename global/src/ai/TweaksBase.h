// Tuning sets: objects whose fields are read once, by name, from an ini file, each key with a built-in default
// for a missing file or key. Every set's keys are one table, shared by the set's reader and the data writer.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstddef>
#include <span>

class Config;

// How a key's value is stored in its field.
enum class eTweakType : u8 {
    FLOAT,        // float
    INT,          // s32
    ANGLE,        // u16 angle (65536 to a turn): the value truncated toward zero, wrapped to 16 bits
    INT_AS_FLOAT, // read as an integer, stored in a float
};

// A key without its field: what the data writer needs.
struct TweakKeyInfo {
    const char* key;
    eTweakType type;
    float def;
};

// One key of set Set: its description and where its value goes.
template <typename Set>
struct TweakKey {
    TweakKeyInfo info;
    void* (*field)(Set& set);
};

// Table entry for `field` of the set named by the enclosing `using Set = ...;`.
#define ZK_TWEAK(key, type, def, field)                                                                          \
    TweakKey<Set> { {key, eTweakType::type, static_cast<float>(def)}, [](Set& s) -> void* { return &s.field; } }

// A private store holding one tuning file; nothing of it reaches the global configuration.
class TweakStore {
public:
    // Loads `fileName` from the disc; a missing or unreadable file leaves the store empty.
    explicit TweakStore(const char* fileName);
    ~TweakStore();
    TweakStore(const TweakStore&) = delete;
    TweakStore& operator=(const TweakStore&) = delete;

    // The key's value converted to `type` (as a double, exact for every int; an ANGLE is already wrapped to 0..65535); a missing key
    // gives `def`, which is stored into the private store.
    double Read(const char* key, eTweakType type, float def);

private:
    Config* mpConfig;
};

// Writes `value` (from TweakStore::Read) into `field` of the given type.
void StoreTweak(void* field, eTweakType type, double value);

// Reads every key of `keys` from `store` into `set`, in table order.
template <typename Set>
void ReadTweakKeys(Set& set, TweakStore& store, std::span<const TweakKey<Set>> keys)
{
    for (const TweakKey<Set>& k : keys)
        StoreTweak(k.field(set), k.info.type, store.Read(k.info.key, k.info.type, k.info.def));
}

// The common base: the file name (at most 31 characters; longer names are cut).
class TweaksBase {
public:
    static constexpr std::size_t kFileNameSize = 32;

    explicit TweaksBase(const char* fileName);
    virtual ~TweaksBase() = default;
    virtual void Init() = 0;

    const char* GetFileName() const { return mszFileName; }

protected:
    char mszFileName[kFileNameSize] = {};
};
