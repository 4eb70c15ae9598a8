// The picture the headless executor shows now, for tests that check frames by their pixels.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "platform/gx/gxHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

constexpr u32 kShownWidth = 640;
constexpr u32 kShownHeight = 448;

// The shown buffer, one 0xAARRGGBB word a pixel, row by row; also written as `name`.png into $ZK_TEST_PNG_DIR when
// that is set.
inline std::vector<u32> ShownPicture(const std::string& name)
{
    u32 w = 0, h = 0;
    std::vector<u32> picture = gxHostReadXfb(glxGetDisplayedBuffer(), &w, &h);
    EXPECT_EQ(kShownWidth, w);
    EXPECT_EQ(kShownHeight, h);
    if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
        gxHostWritePng((std::string(dir) + "/" + name + ".png").c_str(), picture, w, h);
    return picture;
}

// Red, green and blue summed (0 to 765).
inline int Luma(u32 argb)
{
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}
