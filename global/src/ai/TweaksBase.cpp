// Reading tuning keys from a private store.
#include "global/src/ai/TweaksBase.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"

#include <cstring>
#include <new>

// Config is built by placement new inside a zkMalloc block, so the destructor has to undo it in
// the same two steps; a plain delete would not match the allocation.
TweakStore::TweakStore(const char* fileName)
    : mpConfig(new (zkMalloc(sizeof(Config), 8, false)) Config())
{
    mpConfig->LoadFromFile(fileName);
}

TweakStore::~TweakStore()
{
    mpConfig->~Config();
    zkFree(mpConfig);
}

double TweakStore::Read(const char* key, eTweakType type, float def)
{
    switch (type) {
    case eTweakType::INT:
    case eTweakType::INT_AS_FLOAT:
        // The default becomes an integer before the lookup, so a default of 2.5 is read back as 2
        // when the key is missing.
        return static_cast<double>(mpConfig->Get<int>(key, zkFloatToInt<s32>(def)));
    case eTweakType::ANGLE:
        // The cast to 16 bits wraps: 65546 is stored as 10 and -1 as 65535.
        return static_cast<double>(static_cast<u16>(zkFloatToInt<s32>(mpConfig->Get<float>(key, def))));
    case eTweakType::FLOAT:
        break;
    }
    return mpConfig->Get<float>(key, def);
}

void StoreTweak(void* field, eTweakType type, double value)
{
    switch (type) {
    case eTweakType::FLOAT:
    case eTweakType::INT_AS_FLOAT: *static_cast<float*>(field) = static_cast<float>(value); break;
    case eTweakType::INT: *static_cast<s32*>(field) = zkFloatToInt<s32>(value); break;
    case eTweakType::ANGLE: *static_cast<u16*>(field) = static_cast<u16>(zkFloatToInt<s32>(value)); break;
    }
}

TweaksBase::TweaksBase(const char* fileName)
{
    if (fileName != nullptr) {
        std::strncpy(mszFileName, fileName, kFileNameSize - 1);
        // strncpy writes no terminator when the name fills the space, so the last byte is set by
        // hand.
        mszFileName[kFileNameSize - 1] = 0;
    }
}
