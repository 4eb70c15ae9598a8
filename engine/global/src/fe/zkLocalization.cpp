// Localisation.
#include "engine/global/src/fe/zkLocalization.h"

namespace {
zkLocalization s_localization;
}

zkLocalization* g_pLocalization = nullptr;

void zkLocalization::Initialize()
{
    g_pLocalization = &s_localization;
}

bool zkLocalization::Load(zkLanguage language, bool)
{
    m_CurrentLanguage = language;
    return false;
}
