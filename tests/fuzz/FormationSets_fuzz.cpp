// Fuzz target for the formations file: the input as "FormationSets.ini", read into sets, every formation found
// by its id and its geometry used; then loaded, used for kick-off spots and unloaded as a match does. Nothing may
// crash, read outside its data, leave a value that is not a number in a slot, or leak.
#include "global/src/ai/FormationDefines.h"
#include "global/src/ai/FormationManager.h"
#include "tests/fuzz/zkFuzzDisc.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

float s_sum = 0.0f; // keeps every value read

void Use(FormationSpec& spec)
{
    zkVector2 lo, hi;
    spec.CalculateExtents(lo, hi, spec.GetKeyLocation());
    for (const FormationPos& p : spec.m_Positions) {
        if (std::isnan(p.m_Location.x) || std::isnan(p.m_Location.y))
            std::abort();
        s_sum += p.m_Location.x + p.m_Location.y;
    }
    if (std::strlen(spec.m_Name) > 31 || spec.m_iKeyIndex < -1 || spec.m_iKeyIndex > 3)
        std::abort();
    s_sum += lo.x + hi.y + spec.m_InRadius + spec.m_OutRadius;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF)
        return 0;
    zkFuzzWriteFile(FormationManager::kFileName, size != 0 ? static_cast<const void*>(data) : "", size);
    int count = 0;
    FormationSet* sets = FormationSet::LoadFormationSets(FormationManager::kFileName, count);
    if ((sets == nullptr) != (count == 0) || count > FormationSet::kMaxSets)
        std::abort();
    for (int s = 0; s < count; ++s) {
        FormationSet& set = sets[s];
        if (set.m_NumFormationDefs < 0 || set.m_NumFormationDefs > FormationSet::kMaxFormations)
            std::abort();
        for (int i = 0; i < set.m_NumFormationDefs; ++i) {
            FormationSpec* spec = set.GetFormationSpec(i);
            if (set.GetFormationSpecFromID(spec->m_ID) != spec)
                std::abort();
            Use(*spec);
        }
        set.GetFormationSpecFromID(-1);
        set.GetFormationSpecFromID(1 << 30);
    }
    FormationSet::FreeSets(sets, count);

    FormationManager::LoadFormationSets();
    for (eFormation kickoff : {FORMATION_OFF_DEF_KICKOFF_NEUTRAL, FORMATION_OFF_DEF_KICKOFF_ADVANTAGE})
        s_sum += FormationManager::GetKickoffFormationSpec(kickoff)->m_Positions[0].m_Location.x;
    FormationManager::UnloadFormationSets();
    return 0;
}
