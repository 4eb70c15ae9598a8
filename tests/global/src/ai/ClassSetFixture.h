// A test disc holding the generated character class set, with the graphics started, a friendly match's settings
// and the test teams: what creating characters from their templates needs.
#pragma once

#include "global/src/ai/CharacterTemplates.h"
#include "global/src/db/GameInfoManager.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/global/src/ai/TestTeams.h"
#include "tools/classset/ClassSetWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ClassSetFixture : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        mDisc = std::make_unique<GlTestDisc>();
        std::string error;
        ASSERT_TRUE(WriteClassSet(mDisc->Root().string(), &error)) << error;
        GameInfoManager::CreateInstance()->SetMode(GM_FRIENDLY);
        CreateTestTeams();
    }
    void TearDown() override
    {
        DestroyCharacters();
        DestroyTestTeams();
        GameInfoManager::DestroyInstance();
        // The class models carry skins, which the inventory frees with its levels.
        for (s32 level = 0; level < GLInventory::kLevels; ++level)
            glInventory->ReleaseLevel(level);
        mDisc.reset();
        GraphicsFixture::TearDown();
    }

    std::unique_ptr<GlTestDisc> mDisc;
};
