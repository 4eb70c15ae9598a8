// Texture records and resource bundles for the front-end resource tests, made by the graphics and bundle writers.
#pragma once

#include "engine/global/src/core/zkString.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/gl/GlTexelEncoder.h"
#include "tools/gl/GltWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A texture record of one colour, RGBA8, `size` x `size` texels (a multiple of 4).
inline std::vector<u8> SolidTextureRecord(u8 r, u8 g, u8 b, u8 a, u16 size = 8)
{
    GltTexture t;
    t.m_format = GXTex_RGBA8;
    t.m_width = t.m_height = size;
    std::vector<u8> rgba(size_t{size} * size * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    std::string error;
    EXPECT_TRUE(EncodeTexels(t.m_format, size, size, 1, rgba, &t.m_texels, &t.m_palette, &error)) << error;
    return BuildTextureRecord(t);
}

// A resource bundle: each record under the lower hash of its texture name, as `zkfe res` stores them.
inline std::vector<u8> ResourceBundle(const std::vector<std::pair<std::string, std::vector<u8>>>& textures)
{
    BundleWriter writer;
    for (const auto& [name, record] : textures)
        writer.AddHashed(zkStringLowerHash(name.c_str()), record);
    return writer.Build();
}
