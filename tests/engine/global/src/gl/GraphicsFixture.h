// A started graphics library for tests without a graphics processor: default render memory, render state,
// identity matrix, views and constants set up as glStartup does, an empty inventory, no modifiers and the
// default packet hooks. (glStartup_test starts the whole library through the back end once.)
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/glModify.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

#include <gtest/gtest.h>

// The graphics library as the fixture starts it (the configuration left alone), for tests of other fixtures whose
// code draws on the side; false when its memory cannot be had.
inline bool StartTestGraphics()
{
    if (!glxInitMemory())
        return false;
    gl_StateStartup();
    gl_MatrixStartup();
    glSetDefaultState(false);
    gl_ViewStartup();
    gl_ConstantStartup();
    GLInventory::Create();
    gl_ModifyClearMappings();
    glplatSetPacketHooks(nullptr, nullptr);
    return true;
}

class GraphicsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config::Global().Clear();
        ASSERT_TRUE(StartTestGraphics());
    }
    void TearDown() override
    {
        gl_ModifyClearMappings();
        glplatSetPacketHooks(nullptr, nullptr);
        Config::Global().Clear();
    }
};
