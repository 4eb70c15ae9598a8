// Localised string tables.
#pragma once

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

    // Creates the localisation on g_pLocalization.
    static void Initialize();
    bool Load(zkLanguage language, bool inGame);

    void* mpStringTable = nullptr; // zkMalloc block of the loaded table
    zkLanguage m_CurrentLanguage = LangEnglish;
};

extern zkLocalization* g_pLocalization;
