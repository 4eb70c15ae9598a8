// A stadium made without files for the tests of its callers: the drawables the match looks up (the ball, the
// power-up masters, the two goal nets) as empty models, an NPC manager without characters, goals of the default
// disc's size, power-ups set up.
#pragma once

#include "engine/global/src/core/zkString.h"
#include "global/src/ai/PowerupAward.h"
#include "global/src/ai/cField.h"
#include "global/src/world/BasicStadium.h"
#include "global/src/world/WorldManager.h"

#include <memory>
#include <string>

// Made current and owned by WorldManager (DestroyWorld deletes it).
inline BasicStadium* LoadTestStadium(const char* level = "")
{
    auto* stadium = new BasicStadium(level);
    WorldManager::AdoptWorld(stadium);
    stadium->mpNPCManager = new NPCManager(NPCManager::Empty{}); // no characters; AddTestHazards adds the two
    const std::string base = stadium->m_szBaseName;
    for (const std::string& name : {std::string("gameplay/ball"), std::string("gameplay/greenpuck"),
                                    std::string("gameplay/redpuck"), std::string("gameplay/spikepuck"),
                                    std::string("gameplay/bluepuck"), std::string("gameplay/slick"),
                                    std::string("gameplay/fusebug"), base + "/NetMesh", base + "/NetMesh01"})
        stadium->AddOwnedDrawable(zkStringLowerHash(name.c_str()), std::make_unique<DrawableModel>());
    cNet::SetNetDimensions(3.0f, 1.8f, 0.06f, 0.0f);
    InitializePowerups();
    return stadium;
}
