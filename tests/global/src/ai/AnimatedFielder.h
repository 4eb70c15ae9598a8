// A fielder with the skeleton and clips the data build makes for its class, for tests that need its clips to
// play (key-timed moments, root motion, the get-up frames).
#pragma once

#include "global/src/ai/CharacterTemplates.h"
#include "tests/global/src/ai/CharacterTestData.h"
#include "tests/global/src/ai/PlayerFixture.h"
#include "tools/classset/ClassSetWriter.h"

#include <memory>
#include <string>
#include <vector>

// A fielder with the skeleton and clips the data build makes for its class.
struct AnimatedFielder {
    explicit AnimatedFielder(int id, int side = 0)
    {
        const tCharacterTemplateInfo& row = g_aCharacterTemplateInfo[QUELLA];
        std::vector<u8> bytes;
        std::string error;
        EXPECT_TRUE(BuildClassSetFile(row.szHierarchyFilename, &bytes, &error)) << error;
        skeletons.AddBlock(character_test::Block(bytes), static_cast<u32>(bytes.size()), "skeleton");
        EXPECT_TRUE(BuildClassSetFile(row.szAnimFilename, &bytes, &error)) << error;
        clips.AddAnimBundleBlock(character_test::Block(bytes), static_cast<u32>(bytes.size()), "clips");
        auto* skeleton = const_cast<cSHierarchy*>(skeletons.m_lItemList.m_Head->entry);
        zkCapturePrints quiet; // the tuning file is on no disc: the built-in values
        fielder = std::make_unique<cFielder>(id, side, QUELLA, nullptr, skeleton, &clips, nullptr,
                                             new FielderTweaks("test.ini"), nullptr);
    }
    // Leaves no ball and no scorer behind.
    ~AnimatedFielder()
    {
        fielder->ReleaseBall();
        if (g_pGame != nullptr)
            for (cPlayer** p : {&g_pGame->m_pScorer, &g_pGame->m_pAssister, &g_pGame->m_pTeamTouch[0],
                                &g_pGame->m_pTeamTouch[1]})
                if (*p == fielder.get())
                    *p = nullptr;
    }
    // One step of the actions and the body: the action's step, then the pose tree and the movement.
    void Step(float dt = 0.02f)
    {
        fielder->UpdateActionState(dt);
        fielder->cCharacter::Update(dt);
    }
    cInventory<cSHierarchy> skeletons;
    cAnimInventory clips{g_GlobalAnimProperties, NUM_GLOBAL_ANIMS};
    std::unique_ptr<cFielder> fielder;
};

