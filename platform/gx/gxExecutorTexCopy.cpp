// The executor's texture copies: the EFB rectangle (2:1 box-filtered on request) is drawn into an image of its
// own on the GPU; textures whose texels the copy wrote are converted from that image on the GPU; the GX bytes
// (tiles of the copy format) are made from it, and written into memory, only when something reads them. A small
// copy is made on the processor instead, from the EFB's pixels read back: its bytes, and the textures on its
// texels decoded from them. A software renderer ends its scene at every pass that samples the EFB; a frame's
// small copies (the shadows) cost no scene each, and one wait for the EFB, as late as their textures allow.
#include "platform/gx/gx_executor.h"

#include "platform/gx/gxTexDecode.h"
#include "platform/os/OS.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// Beyond this many copies kept, the oldest is forgotten (its bytes were never asked for).
constexpr size_t kMaxCopies = 64;
// Neither side of a copy's destination can be larger than this.
constexpr u32 kMaxCopySize = 1024;
// Copies of up to this many pixels are made on the processor; larger ones are drawn on the GPU, where the
// renderer's threads share them.
constexpr u32 kMaxProcessorCopy = 128 * 128;

const char* const kPassVertex = R"(#version 330 core
void main()
{
    // One triangle that covers the whole target.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A copy's pixel (x, y) from the top of its destination, from the EFB rectangle (rows from the top there too).
const char* const kCopyPixel = R"(
uniform sampler2D uEfb;
uniform ivec4 uSrc;      // left, top, width, height, from the top of the EFB
uniform ivec3 uSize;     // EFB width and height, destination height
uniform int uBox;
ivec4 Pixel(int x, int y)
{
    ivec2 e = uSrc.xy + ivec2(x, y);
    if (e.x >= uSize.x || e.y >= uSize.y)
        return ivec4(0);
    return ivec4(round(texelFetch(uEfb, ivec2(e.x, uSize.y - 1 - e.y), 0) * 255.0));
}
ivec4 CopyPixel(ivec2 d)
{
    ivec4 p = ivec4(0);
    if (d.y < 0) {
        // below the destination, in the rows that round it up to whole tiles
    } else if (uBox != 0) {
        // Each channel the rounded mean of a 2 x 2 block, the block held inside the source rectangle.
        if (uSrc.z > 0 && uSrc.w > 0) {
            ivec4 sum = ivec4(0);
            for (int k = 0; k < 4; ++k)
                sum += Pixel(min(2 * d.x + (k & 1), uSrc.z - 1), min(2 * d.y + (k >> 1), uSrc.w - 1));
            p = (sum + 2) / 4;
        }
    } else if (d.x < uSrc.z && d.y < uSrc.w) {
        p = Pixel(d.x, d.y);
    }
    return p;
}
)";

// A copy's pixel encoded as the copy format wrote it, then decoded as a texture's format reads it.
const char* const kConvertTexel = R"(
uniform ivec2 uCode;     // how the copy encodes, how the texture decodes
int Luma(ivec4 p)
{
    return 16 + ((66 * p.r + 129 * p.g + 25 * p.b + 128) >> 8);
}
int Expand5(int v) { return v << 3 | v >> 2; }
int Expand6(int v) { return v << 2 | v >> 4; }
int Expand4(int v) { return v * 17; }
int Expand3(int v) { return v << 5 | v << 2 | v >> 1; }
ivec4 Convert(ivec4 p)
{
    int v = 0;
    switch (uCode.x) {
    case 1: v = (p.r >> 3) << 11 | (p.g >> 2) << 5 | (p.b >> 3); break;
    case 2:
        v = p.a >= 224 ? 0x8000 | (p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)
                       : (p.a >> 5) << 12 | (p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4);
        break;
    case 3: v = p.a << 8 | Luma(p); break;
    case 4: v = Luma(p); break;
    case 5: v = p.a; break;
    case 6: v = p.r; break;
    case 7: v = p.g; break;
    case 8: v = p.b; break;
    default: break;
    }
    ivec4 t = p;
    switch (uCode.y) {
    case 1: t = ivec4(Expand5(v >> 11), Expand6((v >> 5) & 63), Expand5(v & 31), 255); break;
    case 2:
        if ((v & 0x8000) != 0)
            t = ivec4(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31), 255);
        else
            t = ivec4(Expand4((v >> 8) & 15), Expand4((v >> 4) & 15), Expand4(v & 15), Expand3((v >> 12) & 7));
        break;
    case 3: t = ivec4(ivec3(v & 255), v >> 8); break;
    case 4: t = ivec4(v); break;
    case 5: t = ivec4(ivec3(Expand4(v & 15)), Expand4(v >> 4)); break;
    default: break;
    }
    return t;
}
)";

// The copy pass: destination pixel (x, y) from the top is drawn at GL row height − 1 − y, like every other GL
// picture here.
const char* const kCopyMain = R"(
out vec4 oColour;
void main()
{
    oColour = vec4(CopyPixel(ivec2(int(gl_FragCoord.x), uSize.z - 1 - int(gl_FragCoord.y)))) / 255.0;
}
)";

// The conversion pass: a texture's texel (x, y) from the top, drawn at GL row y (textures keep their rows from
// the top), from the copy's image.
const char* const kConvertMain = R"(
uniform sampler2D uImage;
uniform ivec2 uImageSize;
out vec4 oColour;
void main()
{
    ivec2 d = ivec2(gl_FragCoord.xy);
    ivec4 p = ivec4(0);
    if (d.x < uImageSize.x && d.y < uImageSize.y)
        p = ivec4(round(texelFetch(uImage, ivec2(d.x, uImageSize.y - 1 - d.y), 0) * 255.0));
    oColour = vec4(Convert(p)) / 255.0;
}
)";

// Both at once, from the EFB: the copy's image into the first target and the texture's texels into the second.
const char* const kCopyConvertMain = R"(
uniform ivec2 uImageSize;
layout(location = 0) out vec4 oImage;
layout(location = 1) out vec4 oTexel;
void main()
{
    ivec2 d = ivec2(gl_FragCoord.xy);
    oImage = vec4(CopyPixel(ivec2(d.x, uSize.z - 1 - d.y))) / 255.0;
    ivec4 p = ivec4(0);
    if (d.x < uImageSize.x && d.y < uImageSize.y)
        p = CopyPixel(d);
    oTexel = vec4(Convert(p)) / 255.0;
}
)";

// Intensity as the copy converts colour to it (video luma).
u8 Luma(u32 argb)
{
    const u32 r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    return static_cast<u8>(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
}

// The formats the copy and conversion passes know: bits a texel, how the copy encodes a pixel into it and how
// the conversion decodes it into a texel (−1: a format the copy cannot write, or the pass cannot decode).
struct PassFormat {
    u32 m_format, m_bits;
    int m_encode, m_decode;
};
const PassFormat kPassFormats[] = {
    {GX_TF_RGBA8, 32, 0, 0}, {GX_TF_RGB565, 16, 1, 1}, {GX_TF_RGB5A3, 16, 2, 2}, {GX_TF_IA8, 16, 3, 3},
    {GX_TF_I8, 8, 4, 4},     {GX_TF_IA4, 8, -1, 5},    {GX_CTF_A8, 8, 5, -1},    {GX_CTF_R8, 8, 6, -1},
    {GX_CTF_G8, 8, 7, -1},   {GX_CTF_B8, 8, 8, -1},
};

const PassFormat* FindPassFormat(u32 fmt)
{
    for (const PassFormat& f : kPassFormats)
        if (f.m_format == fmt)
            return &f;
    return nullptr;
}

// Bits a texel of a format the copy writes; 0 for the others.
u32 CopyBits(u32 fmt)
{
    const PassFormat* f = FindPassFormat(fmt);
    return f != nullptr && f->m_encode >= 0 ? f->m_bits : 0;
}

// Bits a texel of a texture format the conversion pass decodes; 0 for the others.
u32 ConvertBits(u32 fmt)
{
    const PassFormat* f = FindPassFormat(fmt);
    return f != nullptr && f->m_decode >= 0 ? f->m_bits : 0;
}

// Texels across a tile of `bits` a texel; tiles are four rows high.
u32 TileWidth(u32 bits)
{
    return bits == 8 ? 8 : 4;
}

u32 CopyByteSize(u32 fmt, u32 width, u32 height)
{
    const u32 bits = CopyBits(fmt), tileW = TileWidth(bits);
    return (width + tileW - 1) / tileW * ((height + 3) / 4) * (bits == 32 ? 64 : 32);
}

u16 To16(u32 fmt, u32 p)
{
    const u32 a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    switch (fmt) {
    case GX_TF_RGB565: return static_cast<u16>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    case GX_TF_RGB5A3:
        if (a >= 0xE0)
            return static_cast<u16>(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
        return static_cast<u16>((a >> 5) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
    default: return static_cast<u16>(a << 8 | Luma(p));  // GX_TF_IA8: alpha, then intensity
    }
}

u8 To8(u32 fmt, u32 p)
{
    switch (fmt) {
    case GX_CTF_A8: return static_cast<u8>(p >> 24);
    case GX_CTF_R8: return static_cast<u8>(p >> 16);
    case GX_CTF_G8: return static_cast<u8>(p >> 8);
    case GX_CTF_B8: return static_cast<u8>(p);
    default: return Luma(p);
    }
}

// Writes `pixels` (rows from the top) as whole tiles of `fmt`; texels past the picture's edge encode black with
// zero alpha.
void WriteTiles(u8* pDest, const std::vector<u32>& pixels, u32 width, u32 height, u32 fmt)
{
    const u32 bytes = CopyBits(fmt) / 8, tileW = TileWidth(bytes * 8);
    const u32 tilesX = (width + tileW - 1) / tileW;
    const u32 tilesY = (height + 3) / 4;
    u8* out = pDest;
    for (u32 ty = 0; ty < tilesY; ++ty) {
        for (u32 tx = 0; tx < tilesX; ++tx) {
            for (u32 row = 0; row < 4; ++row) {
                for (u32 col = 0; col < tileW; ++col) {
                    const u32 x = tx * tileW + col, y = ty * 4 + row;
                    const u32 p = x < width && y < height ? pixels[static_cast<size_t>(y) * width + x] : 0;
                    const u32 i = row * tileW + col;
                    if (bytes == 4) {
                        // Alpha and red in the tile's first 32 bytes, green and blue in the second.
                        out[2 * i] = static_cast<u8>(p >> 24);
                        out[2 * i + 1] = static_cast<u8>(p >> 16);
                        out[32 + 2 * i] = static_cast<u8>(p >> 8);
                        out[32 + 2 * i + 1] = static_cast<u8>(p);
                    } else if (bytes == 2) {
                        const u16 v = To16(fmt, p);
                        out[2 * i] = static_cast<u8>(v >> 8);
                        out[2 * i + 1] = static_cast<u8>(v);
                    } else {
                        out[i] = To8(fmt, p);
                    }
                }
            }
            out += bytes == 4 ? 64 : 32;
        }
    }
}

GLuint LinkPass(std::initializer_list<const char*> fragment)
{
    std::string source = "#version 330 core\n";
    for (const char* pPart : fragment)
        source += pPart;
    const GLuint vs = gxCompileShader(GL_VERTEX_SHADER, kPassVertex);
    const GLuint fs = gxCompileShader(GL_FRAGMENT_SHADER, source.c_str());
    GLuint program = 0;
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            OSReport("Error: the executor's copy shaders do not link\n");
            glDeleteProgram(program);
            program = 0;
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

bool Overlaps(uintptr_t lo, uintptr_t hi, uintptr_t at, size_t size)
{
    return at < hi && lo < at + size;
}

} // namespace

bool gxExecutor::CreateCopyObjects()
{
    m_copyProgram = LinkPass({kCopyPixel, kCopyMain});
    m_convertProgram = LinkPass({kConvertTexel, kConvertMain});
    m_copyConvertProgram = LinkPass({kCopyPixel, kConvertTexel, kCopyConvertMain});
    if (m_copyProgram == 0 || m_convertProgram == 0 || m_copyConvertProgram == 0)
        return false;
    const char* const copyNames[3] = {"uSrc", "uSize", "uBox"};
    const char* const convertNames[3] = {"uImageSize", "uCode", "uImage"};
    for (int i = 0; i < 3; ++i) {
        m_copyUniform[i] = glGetUniformLocation(m_copyProgram, copyNames[i]);
        m_convertUniform[i] = glGetUniformLocation(m_convertProgram, convertNames[i]);
        m_copyConvertUniform[i] = glGetUniformLocation(m_copyConvertProgram, copyNames[i]);
        m_copyConvertUniform[3 + i] = glGetUniformLocation(m_copyConvertProgram, convertNames[i]);
    }
    // Every pass samples the scratch unit.
    for (GLuint program : {m_copyProgram, m_copyConvertProgram}) {
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uEfb"), GX_MAX_TEXMAP);
    }
    glUseProgram(m_convertProgram);
    glUniform1i(m_convertUniform[2], GX_MAX_TEXMAP);
    glUseProgram(0);
    m_boundProgram = 0;
    glGenFramebuffers(1, &m_passFbo);
    glGenVertexArrays(1, &m_passVao);
    return glGetError() == GL_NO_ERROR;
}

void gxExecutor::DestroyCopyObjects()
{
    m_liveCopies.clear();
    ReleaseColour(m_liveSource);
    m_liveSource = 0;
    glDeleteSync(m_liveFence);
    m_liveFence = nullptr;
    while (!m_copies.empty())
        EraseCopy(m_copies.begin());
    glDeleteProgram(m_copyProgram);
    glDeleteProgram(m_convertProgram);
    glDeleteProgram(m_copyConvertProgram);
    glDeleteFramebuffers(1, &m_passFbo);
    glDeleteVertexArrays(1, &m_passVao);
}

void gxExecutor::BeginPass(GLuint target, u32 width, u32 height, GLuint program)
{
    BindFramebuffer(GL_FRAMEBUFFER, m_passFbo);
    AttachTexture(GL_COLOR_ATTACHMENT0, target);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(program);
    m_boundProgram = program;
    glBindVertexArray(m_passVao);
    ++m_passes;
    glActiveTexture(GL_TEXTURE0 + GX_MAX_TEXMAP);  // the scratch unit: the texture maps keep their bindings
}

void gxExecutor::EndPass(bool second)
{
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    AttachTexture(GL_COLOR_ATTACHMENT0, 0);
    if (second) {
        AttachTexture(GL_COLOR_ATTACHMENT1, 0);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
    }
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    glEnable(GL_SCISSOR_TEST);
    m_gl.mbValid = false;  // blend, depth, cull, masks, viewport and scissor are set again before the next draw
}

void gxExecutor::RenderCopy(TexCopy& copy, GLuint source, const Conversion* pInto)
{
    // Drawn with a conversion, the pass covers the texels it converts, and the image's rows past the copy
    // (which round it up to whole tiles) take nothing.
    BeginPass(copy.m_image, pInto != nullptr ? pInto->m_width : copy.m_width,
              pInto != nullptr ? pInto->m_height : copy.m_height,
              pInto != nullptr ? m_copyConvertProgram : m_copyProgram);
    const GLint* u = pInto != nullptr ? m_copyConvertUniform : m_copyUniform;
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform4i(u[0], copy.m_src[0], copy.m_src[1], copy.m_src[2], copy.m_src[3]);
    glUniform3i(u[1], static_cast<GLint>(m_width), static_cast<GLint>(m_height), static_cast<GLint>(copy.m_height));
    glUniform1i(u[2], copy.mbBox ? 1 : 0);
    if (pInto != nullptr) {
        AttachTexture(GL_COLOR_ATTACHMENT1, pInto->m_tex);
        const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        glDrawBuffers(2, both);
        glUniform2i(u[3], static_cast<GLint>(copy.m_width), static_cast<GLint>(copy.m_height));
        glUniform2i(u[4], pInto->m_encode, pInto->m_decode);
    }
    EndPass(pInto != nullptr);
}

void gxExecutor::MakeImage(TexCopy& copy)
{
    if (copy.m_source == 0)
        return;
    FillKeptColour(copy.m_source);
    RenderCopy(copy, copy.m_source);
    ReleaseColour(copy.m_source);
    copy.m_source = 0;
}

std::map<uintptr_t, gxExecutor::TexCopy>::iterator gxExecutor::EraseCopy(std::map<uintptr_t, TexCopy>::iterator it)
{
    glDeleteTextures(1, &it->second.m_image);
    ReleaseColour(it->second.m_source);
    return m_copies.erase(it);
}

void gxExecutor::CopyTex(void* pDest, bool clear)
{
    const gxState& s = g_gx;
    if (CopyBits(s.m_texFmt) == 0) {
        OSReport("Error: GXCopyTex: format 0x%X cannot be copied to\n", s.m_texFmt);
        return;
    }
    if (pDest == nullptr)
        return;
    Settle();
    const u32 width = s.m_texDst[0], height = s.m_texDst[1];
    if (width > kMaxCopySize || height > kMaxCopySize) {
        OSReport("Error: GXCopyTex: a %ux%u destination is too large; nothing is copied\n", width, height);
    } else if (width > 0 && height > 0) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(pDest);
        const size_t size = CopyByteSize(s.m_texFmt, width, height);
        const bool scratch = std::any_of(m_scratch.begin(), m_scratch.end(), [&](const auto& r) {
            return r.first <= at && at + size <= r.second;
        });
        if (scratch) {
            if (clear)
                ClearRect(s.m_texSrc[0], s.m_texSrc[1], s.m_texSrc[2], s.m_texSrc[3]);
            return;
        }
        // An earlier copy into other bytes of this memory writes its bytes first; one into the same bytes is
        // replaced.
        for (auto it = m_copies.begin(); it != m_copies.end();) {
            const bool same = it->first == at && it->second.m_memory.size() == size;
            if (!same && Overlaps(at, at + size, it->first, it->second.m_memory.size())) {
                WriteCopy(it->first, it->second, it->first, it->first + it->second.m_memory.size());
                it = EraseCopy(it);
            } else {
                ++it;
            }
        }
        TexCopy& copy = m_copies[at];
        if (copy.m_image == 0)
            glGenTextures(1, &copy.m_image);
        if (copy.m_width != width || copy.m_height != height) {
            // In whole tiles, so that a pass converting the copy's tiles into a texture can draw both at once.
            glActiveTexture(GL_TEXTURE0 + GX_MAX_TEXMAP);
            glBindTexture(GL_TEXTURE_2D, copy.m_image);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>((width + 7) / 8 * 8),
                         static_cast<GLsizei>((height + 3) / 4 * 4), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE0);
        }
        copy.m_format = s.m_texFmt;
        copy.m_width = width;
        copy.m_height = height;
        copy.m_serial = ++m_copySerial;
        copy.m_bytes.clear();
        copy.mbLive = false;
        copy.m_memory.assign(static_cast<const u8*>(pDest), static_cast<const u8*>(pDest) + size);
        memcpy(copy.m_src, s.m_texSrc, sizeof(copy.m_src));
        copy.mbBox = s.mbTexMipmap;
        ReleaseColour(copy.m_source);
        copy.m_source = 0;
        // A plain copy into memory no texture reads is there to be read by the processor: its bytes now. One
        // whose clear takes all the colour is drawn only when something needs it.
        const bool now = !clear && !IsTextureTarget(at, copy.m_format, width, height);
        if (!now && clear && ClearTakesAllColour(s.m_texSrc[0], s.m_texSrc[1], s.m_texSrc[2], s.m_texSrc[3]))
            copy.m_source = TakeEfbColour();
        if (copy.m_source == 0) {
            DoPendingClear();
            const bool small = width * height <= kMaxProcessorCopy;
            if (small && !now) {
                MakeLive(at, copy);
            } else {
                if (small)
                    MakeBytesOnProcessor(copy, m_efbFbo);
                if (!now)
                    RenderCopyAndConvert(at, copy);
                else if (copy.m_bytes.empty())
                    RenderCopy(copy, m_efbColour);
            }
        }
        if (now)
            WriteCopy(at, copy, at, at + size);
        MarkTexturesStale(at, at + size);
        if (m_copies.size() > kMaxCopies) {
            EraseCopy(std::min_element(m_copies.begin(), m_copies.end(), [](const auto& a, const auto& b) {
                return a.second.m_serial < b.second.m_serial;
            }));
        }
    }
    if (clear)
        ClearRect(s.m_texSrc[0], s.m_texSrc[1], s.m_texSrc[2], s.m_texSrc[3]);
}

bool gxExecutor::IsTextureTarget(uintptr_t at, u32 format, u32 width, u32 height) const
{
    const u32 bits = CopyBits(format);
    const u32 tilesX = (width + TileWidth(bits) - 1) / TileWidth(bits);
    for (const auto& entry : m_textures) {
        const gxTexKey& k = entry.first;
        if (reinterpret_cast<uintptr_t>(k.mpImage) == at && ConvertBits(k.m_format) == bits &&
            (k.m_width + TileWidth(bits) - 1) / TileWidth(bits) == tilesX && k.m_height >= height)
            return true;
    }
    return false;
}

bool gxExecutor::WriteCopy(uintptr_t at, TexCopy& copy, uintptr_t lo, uintptr_t hi)
{
    lo = std::max(lo, at);
    hi = std::min(hi, at + copy.m_memory.size());
    if (lo >= hi)
        return true;
    if (copy.mbLive)
        MakeLiveCopies();
    const size_t from = lo - at, count = hi - lo;
    u8* pMemory = reinterpret_cast<u8*>(lo);
    if (memcmp(pMemory, copy.m_memory.data() + from, count) != 0)
        return false;  // the processor has written there since: its bytes stand
    if (copy.m_bytes.empty()) {
        MakeImage(copy);
        copy.m_bytes.resize(copy.m_memory.size());
        BindFramebuffer(GL_FRAMEBUFFER, m_passFbo);
        AttachTexture(GL_COLOR_ATTACHMENT0, copy.m_image);
        const std::vector<u32> pixels = gxReadFramebuffer(m_passFbo, copy.m_width, copy.m_height);
        AttachTexture(GL_COLOR_ATTACHMENT0, 0);
        BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
        WriteTiles(copy.m_bytes.data(), pixels, copy.m_width, copy.m_height, copy.m_format);
    }
    memcpy(pMemory, copy.m_bytes.data() + from, count);
    memcpy(copy.m_memory.data() + from, pMemory, count);
    return true;
}

void gxExecutor::DropCopies(uintptr_t lo, uintptr_t hi)
{
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        TexCopy& copy = it->second;
        if (Overlaps(lo, hi, it->first, copy.m_memory.size())) {
            // The processor rewrote [lo, hi); the copy's other bytes are still its own.
            WriteCopy(it->first, copy, it->first, lo);
            WriteCopy(it->first, copy, hi, it->first + copy.m_memory.size());
            it = EraseCopy(it);
        } else {
            ++it;
        }
    }
}

void gxExecutor::ScratchTexels(const void* p, size_t size)
{
    Settle();
    const uintptr_t lo = reinterpret_cast<uintptr_t>(p);
    DropCopies(lo, lo + size);
    m_scratch.emplace_back(lo, lo + size);
}

void gxExecutor::TexelsNeeded(const void* p, size_t size)
{
    Settle();
    const uintptr_t lo = reinterpret_cast<uintptr_t>(p), hi = lo + size;
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        if (Overlaps(lo, hi, it->first, it->second.m_memory.size()) && !WriteCopy(it->first, it->second, lo, hi))
            it = EraseCopy(it);
        else
            ++it;
    }
}

gxExecutor::TexCopy* gxExecutor::CopyForTexture(const gxTexKey& key)
{
    if (m_copies.empty())
        return nullptr;
    const uintptr_t lo = reinterpret_cast<uintptr_t>(key.mpImage);
    size_t size = 0;
    for (u32 level = 0, w = key.m_width, h = key.m_height; level < key.m_levels; ++level) {
        size += gxTexLevelSize(key.m_format, w, h);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    const uintptr_t hi = lo + size;
    for (uintptr_t at : m_liveCopies) {
        const auto it = m_copies.find(at);
        if (it != m_copies.end() && it->second.mbLive && Overlaps(lo, hi, at, it->second.m_memory.size())) {
            MakeLiveCopies();
            break;
        }
    }
    TexCopy* pFound = nullptr;
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        TexCopy& copy = it->second;
        if (!Overlaps(lo, hi, it->first, copy.m_memory.size())) {
            ++it;
            continue;
        }
        const u8* pMemory = reinterpret_cast<const u8*>(it->first);
        // Converted on the GPU: a copy that starts at the texels, in a layout of the same tiles across, within
        // the first level. Any other copy's bytes are written into the texels for decoding.
        const bool fits = it->first == lo && CopyFits(copy, key);
        bool keep = true;
        if (fits)
            keep = memcmp(pMemory, copy.m_memory.data(), copy.m_memory.size()) == 0;
        else
            keep = WriteCopy(it->first, copy, lo, hi);
        if (keep && fits && pFound == nullptr) {
            pFound = &copy;
            ++it;
        } else if (!keep) {
            it = EraseCopy(it);
        } else {
            ++it;
        }
    }
    return pFound;
}

bool gxExecutor::CopyFits(const TexCopy& copy, const gxTexKey& key)
{
    const u32 bits = ConvertBits(key.m_format);
    const u32 tileW = TileWidth(bits);
    return bits != 0 && CopyBits(copy.m_format) == bits &&
           (copy.m_width + tileW - 1) / tileW == (key.m_width + tileW - 1) / tileW && copy.m_height <= key.m_height;
}

void gxExecutor::RenderCopyAndConvert(uintptr_t at, TexCopy& copy)
{
    // What the texture's next decoding would convert, done now: a copy that covers the whole texture, or one
    // into part of a texture decoded from its texels (whose bytes are checked then, as always). The first
    // conversion that covers the copy is drawn in the copy's own pass. A copy made on the processor needs no pass.
    bool drawn = !copy.m_bytes.empty();
    for (auto& [key, entry] : m_textures) {
        if (reinterpret_cast<uintptr_t>(key.mpImage) != at || !CopyFits(copy, key))
            continue;
        const bool part = entry.m_tex != 0 && entry.mbFromMemory;
        Conversion into;
        if (!ConversionTarget(copy, key, entry, !part, into))
            continue;
        if (!part)
            entry.mbStale = true;  // its hash is taken at the next decoding
        if (!drawn && into.m_width >= copy.m_width && into.m_height >= copy.m_height) {
            RenderCopy(copy, m_efbColour, &into);
        } else {
            if (!drawn)
                RenderCopy(copy, m_efbColour);
            DrawConversion(copy, into);
        }
        drawn = true;
        entry.m_convertedCopy = copy.m_serial;
    }
    if (!drawn)
        RenderCopy(copy, m_efbColour);
}

void gxExecutor::MakeLive(uintptr_t at, TexCopy& copy)
{
    if (m_liveSource != 0)
        MakeLiveCopies();  // they read another colour than this one
    copy.mbLive = true;
    if (std::find(m_liveCopies.begin(), m_liveCopies.end(), at) == m_liveCopies.end())
        m_liveCopies.push_back(at);
}

void gxExecutor::MakeLiveCopies()
{
    const GLuint source = m_liveSource != 0 ? m_liveSource : m_efbColour;
    if (m_liveFence != nullptr) {
        // Waiting for the kept colour alone: reading it back would also wait for what is drawn since.
        glClientWaitSync(m_liveFence, 0, GL_TIMEOUT_IGNORED);
        glDeleteSync(m_liveFence);
        m_liveFence = nullptr;
    }
    const std::vector<uintptr_t> live = std::move(m_liveCopies);
    m_liveCopies.clear();
    if (source != m_efbColour) {
        // Read through the pass framebuffer, bound for reading only: the EFB stays the one drawn into.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_passFbo);
        AttachTexture(GL_COLOR_ATTACHMENT0, source, GL_READ_FRAMEBUFFER);
    }
    for (uintptr_t at : live) {
        const auto it = m_copies.find(at);
        if (it == m_copies.end() || !it->second.mbLive)
            continue;  // forgotten, or replaced by a copy made otherwise
        it->second.mbLive = false;
        MakeBytesOnProcessor(it->second, source != m_efbColour ? m_passFbo : m_efbFbo);
        RenderCopyAndConvert(at, it->second);
    }
    if (source != m_efbColour) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_passFbo);
        AttachTexture(GL_COLOR_ATTACHMENT0, 0, GL_READ_FRAMEBUFFER);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_efbFbo);
    }
    ReleaseColour(m_liveSource);
    m_liveSource = 0;
}

void gxExecutor::KeepColourForLiveCopies()
{
    if (m_liveCopies.empty() || m_liveSource != 0)
        return;
    // The live copies read the colour as it was before the pending clear: it is kept for them, and the clear
    // goes to the colour that replaces it.
    const std::vector<uintptr_t> live = std::move(m_liveCopies);
    m_liveCopies.clear();
    m_clear.mbColour = false;  // not a kept clear: the clear came after the copies
    const GLuint kept = TakeEfbColour();
    m_clear.mbColour = true;
    m_liveCopies = live;
    if (kept != 0) {
        m_liveSource = kept;
        m_liveFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();  // the fence is on its way, so it is waited for without a flush of what is drawn meanwhile
    } else
        MakeLiveCopies();  // too many kept already
}

void gxExecutor::BeforeEfbColourChanges()
{
    if (!m_liveCopies.empty() && m_liveSource == 0)
        MakeLiveCopies();
}

void gxExecutor::MakeBytesOnProcessor(TexCopy& copy, GLuint readFbo)
{
    // The source rectangle's pixels inside the EFB, rows from the top; those outside it are black with zero alpha.
    const u32 left = copy.m_src[0], top = copy.m_src[1], srcW = copy.m_src[2], srcH = copy.m_src[3];
    const u32 readW = left < m_width ? std::min(srcW, m_width - left) : 0;
    const u32 readH = top < m_height ? std::min(srcH, m_height - top) : 0;
    std::vector<u32> read;
    if (readW > 0 && readH > 0)
        read = gxReadFramebuffer(readFbo, readW, readH, left, m_height - top - readH);
    const auto at = [&](u32 x, u32 y) {
        return x < readW && y < readH ? read[static_cast<size_t>(y) * readW + x] : 0u;
    };
    std::vector<u32> pixels(static_cast<size_t>(copy.m_width) * copy.m_height, 0);
    for (u32 y = 0; y < copy.m_height; ++y) {
        for (u32 x = 0; x < copy.m_width; ++x) {
            u32 p = 0;
            if (copy.mbBox && srcW > 0 && srcH > 0) {
                // Each channel the rounded mean of a 2 x 2 block, the block held inside the source rectangle.
                const u32 x0 = std::min(2 * x, srcW - 1), x1 = std::min(2 * x + 1, srcW - 1);
                const u32 y0 = std::min(2 * y, srcH - 1), y1 = std::min(2 * y + 1, srcH - 1);
                const u32 block[4] = {at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1)};
                for (u32 shift = 0; shift < 32; shift += 8) {
                    u32 sum = 2;
                    for (u32 q : block)
                        sum += (q >> shift) & 255;
                    p |= sum / 4 << shift;
                }
            } else if (!copy.mbBox && x < srcW && y < srcH) {
                p = at(x, y);
            }
            pixels[static_cast<size_t>(y) * copy.m_width + x] = p;
        }
    }
    copy.m_bytes.resize(copy.m_memory.size());
    WriteTiles(copy.m_bytes.data(), pixels, copy.m_width, copy.m_height, copy.m_format);
}

bool gxExecutor::ConversionTarget(const TexCopy& copy, const gxTexKey& key, TexEntry& entry, bool whole,
                                  Conversion& out)
{
    const u32 bits = ConvertBits(key.m_format);
    const u32 tileW = TileWidth(bits);
    // The texels the copy's tiles cover.
    const u32 width = std::min(key.m_width, (copy.m_width + tileW - 1) / tileW * tileW);
    const u32 height = std::min(key.m_height, (copy.m_height + 3) / 4 * 4);
    if (whole && (key.m_levels != 1 || width != key.m_width || height != key.m_height))
        return false;
    if (whole) {
        if (entry.m_tex == 0) {
            glGenTextures(1, &entry.m_tex);
            glActiveTexture(GL_TEXTURE0 + GX_MAX_TEXMAP);
            glBindTexture(GL_TEXTURE_2D, entry.m_tex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
            glActiveTexture(GL_TEXTURE0);
        }
        entry.m_bytes = gxTexLevelSize(key.m_format, key.m_width, key.m_height);
        entry.mbStale = false;
    }
    out = {entry.m_tex, width, height, FindPassFormat(copy.m_format)->m_encode, FindPassFormat(key.m_format)->m_decode,
           key.m_format};
    return true;
}

void gxExecutor::DrawConversion(TexCopy& copy, const Conversion& into)
{
    if (!copy.m_bytes.empty()) {
        // The texels decoding the copy's bytes gives (its tiles hold the encoding of black past its edges).
        m_decoded.assign(static_cast<size_t>(into.m_width) * into.m_height * 4, 0);
        gxDecodeTexLevel(into.m_texFormat, copy.m_bytes.data(), copy.m_bytes.size(), into.m_width, into.m_height,
                         nullptr, m_decoded.data());
        glActiveTexture(GL_TEXTURE0 + GX_MAX_TEXMAP);
        glBindTexture(GL_TEXTURE_2D, into.m_tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(into.m_width), static_cast<GLsizei>(into.m_height),
                        GL_RGBA, GL_UNSIGNED_BYTE, m_decoded.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
        m_textureBytes += m_decoded.size();
        return;
    }
    MakeImage(copy);
    BeginPass(into.m_tex, into.m_width, into.m_height, m_convertProgram);
    glBindTexture(GL_TEXTURE_2D, copy.m_image);
    glUniform2i(m_convertUniform[0], static_cast<GLint>(copy.m_width), static_cast<GLint>(copy.m_height));
    glUniform2i(m_convertUniform[1], into.m_encode, into.m_decode);
    EndPass();
}

bool gxExecutor::ConvertCopy(TexCopy& copy, const gxTexKey& key, TexEntry& entry, bool whole)
{
    Conversion into;
    if (!ConversionTarget(copy, key, entry, whole, into))
        return false;
    DrawConversion(copy, into);
    entry.m_convertedCopy = copy.m_serial;
    return true;
}
