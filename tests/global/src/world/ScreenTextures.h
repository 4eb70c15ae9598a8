// What the big-screen and crowd tests share: a started graphics library over a temporary disc, plain compressed
// textures of one byte value, bundles of them written to the disc, and the file service run until a read lands.
#pragma once

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tools/gl/GlTexelEncoder.h"
#include "tools/gl/GltWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace screen_test {

// A compressed record whose texel bytes are all `fill`.
inline std::vector<u8> Plain(u16 w, u16 h, u32 levels, u8 fill, u32 format = GXTex_CMPR)
{
    GltTexture t;
    t.m_format = format;
    t.m_width = w;
    t.m_height = h;
    t.m_levels = levels;
    t.m_texels.assign(GlTexelBytes(format, w, h, levels), fill);
    return BuildTextureRecord(t);
}

// The first texel byte of a resident texture, or -1.
inline int FirstByte(const char* name)
{
    const PlatTexture* t = glx_GetTex(glHash(name), false, false);
    return t != nullptr && t->m_SwizzledData != nullptr ? t->m_SwizzledData[0] : -1;
}

class ScreenTexturesTest : public GraphicsFixture {
protected:
    // Writes a bundle of named records to the disc ("art/" + path).
    void WriteBundle(const std::string& path, const std::vector<std::pair<std::string, std::vector<u8>>>& records)
    {
        GltWriter w;
        for (const auto& [name, record] : records)
            w.Add(name, record);
        mDisc.Write("art/" + path, w.Build());
    }
    // Services the file system until `done` holds (at most 1000 steps).
    template <typename F>
    static void ServiceUntil(F done)
    {
        for (int i = 0; i < 1000 && !done(); ++i)
            zkServiceFileSystem();
    }
    static void ServiceAll()
    {
        for (int i = 0; i < 50; ++i)
            zkServiceFileSystem();
    }

    GlTestDisc mDisc;
};

} // namespace screen_test
