// A started graphics library for tests: headless, default render memory, an empty inventory, no modifiers and
// the default packet hooks.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glModify.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

class GraphicsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        VISetHeadless(true);
        ASSERT_TRUE(glStartup());
        GLInventory::Create();
        gl_ModifyClearMappings();
        glplatSetPacketHooks(nullptr, nullptr);
    }
    void TearDown() override
    {
        gl_ModifyClearMappings();
        glplatSetPacketHooks(nullptr, nullptr);
        Config::Global().Clear();
    }
};
