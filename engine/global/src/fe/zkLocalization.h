// Localised string tables: the current language's table ("art/fe/<Language>.loc"), looked up by the lower hash of
// a key name. The file layout is the one tools/fe/StringTableWriter.h writes.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class zkLocalization {
public:
    enum zkLanguage {
        LangEnglish = 0,
        LangFrench = 1,
        LangGerman = 2,
        LangSpanish = 3,
        LangItalian = 4,
        LangJapanese = 5,
        LangUKEnglish = 6,
        LangLongestStrings = 7,
        LangQuib = 8,
        LangEnd = 9
    };

    // One lookup entry, native after the load.
    struct StringLookup {
        u32 HashValue;
        u32 StringOffset; // in 16-bit units from the string area
    };

    // Makes g_pLocalization the (empty) localisation; a table it held is freed.
    static void Initialize();

    // The file-name word of a language ("English"), and its id (the word's lower hash). Out of range: English.
    static const char* LanguageName(zkLanguage language);
    static u32 LanguageId(zkLanguage language);

    // Frees any table, then loads "art/fe/<name>.loc" (or "<name>_game.loc" in game). A missing file gives one
    // "Warning: " line; a damaged one, or one of another language, an "Error: <path>: <reason>" line. True when a
    // table is in use afterwards.
    bool Load(zkLanguage language, bool inGame);
    // Frees the table; lookups then answer "Localization Table Not Found".
    void Unload();
    bool IsLoaded() const { return m_pFile != nullptr; }

    // The text of a hash: the table's string, "missing loc string" when the table lacks it, or "Localization
    // Table Not Found" with no table. Valid until the table is unloaded.
    const char16_t* GetString(u32 hash) const;

    void* m_pFile = nullptr; // the whole table file (zkMalloc), entries and texts in native order
    StringLookup* m_LookupTable = nullptr;
    const char16_t* m_FirstString = nullptr;
    u32 m_StringCount = 0;
    zkLanguage m_CurrentLanguage = LangEnglish;
};

extern zkLocalization* g_pLocalization;
