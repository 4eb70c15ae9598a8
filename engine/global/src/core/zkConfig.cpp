// Map-backed configuration store.
#include "engine/global/src/core/zkConfig.h"

#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>

Config& Config::Global()
{
    static Config global;
    return global;
}

std::string Config::Upper(const char* key)
{
    std::string k(key);
    for (char& c : k)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return k;
}

const Config::Value* Config::Find(const char* key) const
{
    const auto it = mValues.find(Upper(key));
    return it == mValues.end() ? nullptr : &it->second;
}

bool Config::Exists(const char* key) const
{
    return Find(key) != nullptr;
}

void Config::Clear()
{
    mValues.clear();
}

void Config::Set(const char* key, int value)
{
    Value& v = mValues[Upper(key)];
    v = Value{};
    v.type = INT;
    v.i = value;
}

void Config::Set(const char* key, float value)
{
    Value& v = mValues[Upper(key)];
    v = Value{};
    v.type = FLOAT;
    v.f = value;
}

void Config::Set(const char* key, bool value)
{
    Value& v = mValues[Upper(key)];
    v = Value{};
    v.type = BOOL;
    v.b = value;
}

bool Config::IsBool(const char* text, bool& value)
{
    std::string t(text);
    for (char& c : t)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (t == "true" || t == "yes" || t == "on" || t == "enable") {
        value = true;
        return true;
    }
    if (t == "false" || t == "no" || t == "off" || t == "disable") {
        value = false;
        return true;
    }
    return false;
}

void Config::Set(const char* key, const char* text)
{
    const bool intChars = std::strspn(text, "0123456789-") == std::strlen(text);
    const bool floatChars = std::strspn(text, "0123456789-.,") == std::strlen(text);
    bool b = false;
    if (intChars) {
        Set(key, static_cast<int>(std::strtod(text, nullptr)));
    } else if (floatChars) {
        Set(key, static_cast<float>(std::strtod(text, nullptr)));
    } else if (IsBool(text, b)) {
        Set(key, b);
    } else {
        Value& v = mValues[Upper(key)];
        v = Value{};
        v.type = STRING;
        v.text = text;
    }
}

template <>
bool Config::Get<bool>(const char* key, bool def)
{
    const Value* v = Find(key);
    if (v == nullptr) {
        Set(key, def);
        return def;
    }
    switch (v->type) {
    case BOOL: return v->b;
    case INT: return v->i != 0;
    case FLOAT: return v->f != 0.0f;
    case STRING: return v->text == "true";
    }
    return false;
}

template <>
int Config::Get<int>(const char* key, int def)
{
    const Value* v = Find(key);
    if (v == nullptr) {
        Set(key, def);
        return def;
    }
    switch (v->type) {
    case BOOL: return v->b ? 1 : 0;
    case INT: return v->i;
    case FLOAT: return static_cast<int>(v->f);
    case STRING: return std::atoi(v->text.c_str());
    }
    return 0;
}

template <>
float Config::Get<float>(const char* key, float def)
{
    const Value* v = Find(key);
    if (v == nullptr) {
        Set(key, def);
        return def;
    }
    switch (v->type) {
    case BOOL: return v->b ? 1.0f : 0.0f;
    case INT: return static_cast<float>(v->i);
    case FLOAT: return v->f;
    case STRING: return static_cast<float>(std::strtod(v->text.c_str(), nullptr));
    }
    return 0.0f;
}

template <>
const char* Config::Get<const char*>(const char* key, const char* def)
{
    if (Find(key) == nullptr)
        Set(key, def);
    Value& v = mValues[Upper(key)];
    if (v.type != STRING) {
        // Text of a typed value, kept in the slot so the pointer stays valid.
        char buf[32];
        if (v.type == BOOL)
            std::snprintf(buf, sizeof buf, "%s", v.b ? "true" : "false");
        else if (v.type == INT)
            std::snprintf(buf, sizeof buf, "%i", v.i);
        else
            std::snprintf(buf, sizeof buf, "%f", v.f);
        v.text = buf;
    }
    return v.text.c_str();
}
