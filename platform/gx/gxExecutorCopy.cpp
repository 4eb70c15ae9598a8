// The executor's EFB traffic: display copies into external frame buffers, clears after copies, peeks and pokes,
// and presenting to the window. Texture copies are in gxExecutorTexCopy.cpp.
#include "platform/gx/gx_executor.h"

#include "platform/os/OS.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// Takes the four bytes in the order glReadPixels stores them, R, G, B, A: 11 22 33 FF (hex)
// becomes 0xFF112233. UploadPokes packs them back the other way.
u32 ToARGB(const u8* p)
{
    return static_cast<u32>(p[3]) << 24 | static_cast<u32>(p[0]) << 16 | static_cast<u32>(p[1]) << 8 | p[2];
}

} // namespace

// left and bottom are in GL's coordinates, whose row 0 is the lowest, while the returned picture
// starts with its top row. The framebuffer stays bound for reading afterwards: LoadShadow relies
// on that, and ReadXfb has to bind the EFB again.
std::vector<u32> gxReadFramebuffer(GLuint fbo, u32 width, u32 height, u32 left, u32 bottom)
{
    std::vector<u8> rgba(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(left), static_cast<GLint>(bottom), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<u32> out(static_cast<size_t>(width) * height);
    for (u32 y = 0; y < height; ++y) {
        // With height 480, output row 0 comes from GL row 479 and output row 479 from GL row 0.
        const u8* src = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        for (u32 x = 0; x < width; ++x)
            out[static_cast<size_t>(y) * width + x] = ToARGB(src + 4 * x);
    }
    return out;
}

// Brings the CPU copy of the EFB up to date for peeks and pokes. Both buffers are read whole once,
// and later calls use the copy until something clears mbShadowValid.
void gxExecutor::LoadShadow()
{
    // Pokes already in the shadow stay there (the shadow is only reloaded after drawing); they go to GL with the
    // next draw, not with each peek or poke.
    if (!m_batch.empty())
        Flush();
    // This comes before the validity check because held layers are not yet in the EFB, and a read
    // would miss them.
    DrawHeldBehind();
    if (mbShadowValid)
        return;
    // A recorded clear exists only in m_clear until it is done here; without this the read would
    // return the pixels from before it.
    DoPendingClear();
    m_shadowColour = gxReadFramebuffer(m_efbFbo, m_width, m_height);
    std::vector<u32> depth(static_cast<size_t>(m_width) * m_height);
    // There is no bind here: the EFB is still the read framebuffer from the colour read just
    // above.
    glReadPixels(0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, depth.data());
    m_shadowDepth.resize(depth.size());
    // Turns the rows over and narrows 32-bit depth to 24 bits, so the far value 0xFFFFFFFF becomes
    // 0xFFFFFF.
    for (u32 y = 0; y < m_height; ++y)
        for (u32 x = 0; x < m_width; ++x)
            m_shadowDepth[static_cast<size_t>(y) * m_width + x] =
                depth[static_cast<size_t>(m_height - 1 - y) * m_width + x] >> 8;
    mbShadowValid = true;
}

std::vector<u32> gxExecutor::ReadEfb()
{
    LoadShadow();
    return m_shadowColour;
}

// The update flags in g_gx choose which buffers are cleared. A clear of the whole EFB is only
// recorded, for DoPendingClear to do when the pixels are needed; a smaller one is done at once
// through the scissor.
void gxExecutor::ClearRect(u32 left, u32 top, u32 width, u32 height)
{
    // Earlier draws must land first, or they would be drawn over the clear instead of under it.
    Settle();
    const gxState& s = g_gx;
    GLbitfield bits = 0;
    if (s.mbColourUpdate || s.mbAlphaUpdate)
        bits |= GL_COLOR_BUFFER_BIT;
    if (s.mbZUpdate)
        bits |= GL_DEPTH_BUFFER_BIT;
    // Also keeps the unsigned subtractions that follow from wrapping when the corner is outside
    // the EFB.
    if (bits == 0 || left >= m_width || top >= m_height)
        return;
    width = std::min(width, m_width - left);
    height = std::min(height, m_height - top);
    mbShadowValid = false;
    // The colour and alpha flags must agree because the recorded clear is done with all the masks
    // open. A clear of colour without alpha, or the reverse, takes the scissored path.
    if (left == 0 && top == 0 && width == m_width && height == m_height && s.mbColourUpdate == s.mbAlphaUpdate) {
        if (s.mbColourUpdate) {
            m_clear.mbColour = true;
            m_clear.m_colour = s.m_clearColour;
        }
        if (s.mbZUpdate) {
            m_clear.mbDepth = true;
            m_clear.m_depth = s.m_clearZ;
            // A clear to the far depth is what lets HoldBehind start holding layers again.
            mbDepthAtFar = s.m_clearZ == kFarDepth;
        }
        return;
    }
    // After a partial clear the depth is no longer known to be one far value everywhere, so no
    // layer may be held.
    if (s.mbZUpdate)
        mbDepthAtFar = false;
    // An older recorded clear has to be done before this one; done later, it would wipe this
    // rectangle.
    DoPendingClear();
    BeforeEfbColourChanges();
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    // GL counts the scissor from the bottom: in an EFB 480 high, a rectangle at top 16 with height
    // 100 starts at 364.
    glScissor(static_cast<GLint>(left), static_cast<GLint>(m_height - top - height), static_cast<GLsizei>(width),
              static_cast<GLsizei>(height));
    const GLboolean c = s.mbColourUpdate ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, s.mbAlphaUpdate ? GL_TRUE : GL_FALSE);
    glDepthMask(s.mbZUpdate ? GL_TRUE : GL_FALSE);
    const GXColor& k = s.m_clearColour;
    glClearColor(k.r / 255.0f, k.g / 255.0f, k.b / 255.0f, k.a / 255.0f);
    glClearDepth(s.m_clearZ / 16777215.0);
    glClear(bits);
    m_gl.mbValid = false;  // scissor and masks are set again before the next draw
}

namespace {

// Clears the whole of the bound framebuffer. glClear obeys the scissor and the write masks, so
// both are opened first. Only the scissor test is put back, so callers must mark m_gl invalid.
void ClearBound(GLbitfield bits, const GXColor& k, u32 depth)
{
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(k.r / 255.0f, k.g / 255.0f, k.b / 255.0f, k.a / 255.0f);
    glClearDepth(depth / 16777215.0);
    glClear(bits);
    glEnable(GL_SCISSOR_TEST);
}

} // namespace

// With depth false, only the colour clear is done and a recorded depth clear stays recorded for a
// later call.
void gxExecutor::DoPendingClear(bool depth)
{
    depth = depth && m_clear.mbDepth;
    if (!m_clear.mbColour && !depth)
        return;
    if (m_clear.mbColour)
        KeepColourForLiveCopies();
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    ClearBound((m_clear.mbColour ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u), m_clear.m_colour,
               m_clear.m_depth);
    m_clear.mbColour = false;
    m_clear.mbDepth = m_clear.mbDepth && !depth;
    m_gl.mbValid = false;  // scissor and masks are set again before the next draw
}

// Does the clear that TakeEfbColour noted instead of doing it. A texture without an entry already
// holds its real pixels; erasing the entry makes the fill happen once.
void gxExecutor::FillKeptColour(GLuint tex)
{
    const auto it = m_clearedColours.find(tex);
    if (it == m_clearedColours.end())
        return;
    BindFramebuffer(GL_FRAMEBUFFER, m_passFbo);
    AttachTexture(GL_COLOR_ATTACHMENT0, tex);
    ClearBound(GL_COLOR_BUFFER_BIT, it->second, 0);
    AttachTexture(GL_COLOR_ATTACHMENT0, 0);
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    m_gl.mbValid = false;
    m_clearedColours.erase(it);
}

// Each buffer address has one texture and framebuffer. Another size gives the texture new storage
// with undefined contents, so the caller must fill the whole picture.
gxExecutor::Xfb& gxExecutor::GetXfb(const void* pXfb, u32 width, u32 height)
{
    Xfb& xfb = m_xfbs[pXfb];
    if (xfb.m_tex != 0 && xfb.m_width == width && xfb.m_height == height)
        return xfb;
    if (xfb.m_tex == 0) {
        glGenTextures(1, &xfb.m_tex);
        glGenFramebuffers(1, &xfb.m_fbo);
    }
    glActiveTexture(GL_TEXTURE0 + GX_MAX_TEXMAP);  // the scratch unit: the texture maps keep their bindings
    glBindTexture(GL_TEXTURE_2D, xfb.m_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    BindFramebuffer(GL_FRAMEBUFFER, xfb.m_fbo);
    AttachTexture(GL_COLOR_ATTACHMENT0, xfb.m_tex);
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    xfb.m_width = width;
    xfb.m_height = height;
    return xfb;
}

// The condition for swapping the EFB's colour texture away: the one put in its place holds nothing
// useful, so every pixel must be about to be cleared in both colour and alpha.
bool gxExecutor::ClearTakesAllColour(u32 left, u32 top, u32 width, u32 height) const
{
    const gxState& s = g_gx;
    return s.mbColourUpdate && s.mbAlphaUpdate && left == 0 && top == 0 && width >= m_width && height >= m_height;
}

// Hands the EFB's colour texture to a copy and attaches another, which saves a blit. The new one
// holds undefined or old pixels, so the caller must clear all the colour next. Returns 0 when too
// many are kept already, and the caller then has to blit.
GLuint gxExecutor::TakeEfbColour()
{
    constexpr u32 kMaxKept = 8;  // past this many, copies are drawn at once
    BeforeEfbColourChanges();  // a texture kept for a copy is its own
    if (m_keptColours >= kMaxKept)
        return 0;
    const GLuint kept = m_efbColour;
    if (m_clear.mbColour) {
        // Its clear was never done: it is kept as all that colour.
        m_clearedColours[kept] = m_clear.m_colour;
        m_clear.mbColour = false;
    }
    if (!m_spareColours.empty()) {
        m_efbColour = m_spareColours.back();
        m_spareColours.pop_back();
    } else {
        glGenTextures(1, &m_efbColour);
        glActiveTexture(GL_TEXTURE0 + GX_MAX_TEXMAP);  // the scratch unit: the texture maps keep their bindings
        glBindTexture(GL_TEXTURE_2D, m_efbColour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    AttachTexture(GL_COLOR_ATTACHMENT0, m_efbColour);
    ++m_keptColours;
    return kept;
}

void gxExecutor::ReleaseColour(GLuint tex)
{
    if (tex == 0)
        return;
    --m_keptColours;
    // The texture may come back as the EFB's colour, or GL may reuse its name. A stale entry would
    // make FillKeptColour wipe a real picture.
    m_clearedColours.erase(tex);
    if (m_spareColours.size() < 2)
        m_spareColours.push_back(tex);
    else
        glDeleteTextures(1, &tex);
}

// readFbo is the EFB for a copy drawn at once, or m_passFbo with a kept texture attached for a
// late one; m_src is the rectangle recorded by CopyDisp, counted from the top.
void gxExecutor::BlitXfb(Xfb& xfb, GLuint readFbo)
{
    const u32 left = xfb.m_src[0], top = xfb.m_src[1], width = xfb.m_src[2], height = xfb.m_src[3];
    // Blits obey the scissor of the draw framebuffer, which would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, xfb.m_fbo);
    const GLint srcBottom = static_cast<GLint>(m_height - top - height);
    ++m_passes;
    glBlitFramebuffer(static_cast<GLint>(left), srcBottom, static_cast<GLint>(left + width),
                      srcBottom + static_cast<GLint>(height), 0, 0, static_cast<GLint>(xfb.m_width),
                      static_cast<GLint>(xfb.m_height), GL_COLOR_BUFFER_BIT,
                      xfb.m_height == height ? GL_NEAREST : GL_LINEAR);
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    glEnable(GL_SCISSOR_TEST);
}

// Draws a copy that CopyDisp put off. A source of 0 means the picture is already in the buffer, so
// calling this again does nothing.
void gxExecutor::MakeXfb(Xfb& xfb)
{
    if (xfb.m_source == 0)
        return;
    FillKeptColour(xfb.m_source);
    BindFramebuffer(GL_FRAMEBUFFER, m_passFbo);
    AttachTexture(GL_COLOR_ATTACHMENT0, xfb.m_source);
    BlitXfb(xfb, m_passFbo);
    // BlitXfb leaves the EFB bound, so the pass framebuffer is bound again; otherwise the detach
    // would take the colour off the EFB.
    BindFramebuffer(GL_FRAMEBUFFER, m_passFbo);
    AttachTexture(GL_COLOR_ATTACHMENT0, 0);
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    ReleaseColour(xfb.m_source);
    xfb.m_source = 0;
}

void gxExecutor::CopyDisp(void* pDest, bool clear)
{
    Settle();
    const gxState& s = g_gx;
    const u32 left = s.m_dispSrc[0], top = s.m_dispSrc[1];
    // The source is cut to the EFB: 640 wide at left 100 of a 640 EFB leaves 540. A corner outside
    // gives 0 and ends the copy.
    const u32 width = std::min<u32>(s.m_dispSrc[2], left < m_width ? m_width - left : 0);
    const u32 height = std::min<u32>(s.m_dispSrc[3], top < m_height ? m_height - top : 0);
    // Rounds to the nearest line: 243 lines at a scale of 1.5 are 364.5 and become 365.
    const u32 lines = static_cast<u32>(height * s.m_yScale + 0.5f);
    if (pDest == nullptr || width == 0 || height == 0 || lines == 0 || lines > 4096)
        return;
    // Gamma other than 1.0 is not applied. A copy whose clear takes all the colour is drawn when the picture
    // is shown or read.
    Xfb& xfb = GetXfb(pDest, width, lines);
    // An earlier copy to this buffer that was never drawn is replaced whole, so its texture goes
    // back undrawn. Doing it first also frees a place for TakeEfbColour.
    ReleaseColour(xfb.m_source);
    xfb.m_source = 0;
    const u32 src[4] = {left, top, width, height};
    memcpy(xfb.m_src, src, sizeof(src));
    if (clear && ClearTakesAllColour(left, top, width, height))
        xfb.m_source = TakeEfbColour();
    if (xfb.m_source == 0) {
        // The blit reads the real texture, so a recorded clear must be in it. On the other path
        // TakeEfbColour notes that clear with the texture.
        DoPendingClear();
        BlitXfb(xfb, m_efbFbo);
    }
    // The clear follows the copy so that the picture keeps the frame; after a taken texture it
    // also gives the new one its contents.
    if (clear)
        ClearRect(left, top, width, height);
}

// x and y must lie inside the EFB, counted from the top left, here and in the other peeks and
// pokes; they index the shadow directly.
u32 gxExecutor::PeekARGB(u32 x, u32 y)
{
    LoadShadow();
    return m_shadowColour[static_cast<size_t>(y) * m_width + x];
}

u32 gxExecutor::PeekZ(u32 x, u32 y)
{
    LoadShadow();
    return m_shadowDepth[static_cast<size_t>(y) * m_width + x];
}

// Changes only the shadow; UploadPokes later sends all the pokes to GL together.
void gxExecutor::PokeARGB(u32 x, u32 y, u32 colour)
{
    const gxState& s = g_gx;
    if (!s.mbPokeColour && !s.mbPokeAlpha)
        return;
    LoadShadow();
    u32& cell = m_shadowColour[static_cast<size_t>(y) * m_width + x];
    // keep marks the bits that stay. With only colour poked it is 0xFF000000, so 0x80112233 poked
    // with 0xFFAABBCC becomes 0x80AABBCC.
    const u32 keep = (s.mbPokeColour ? 0u : 0x00FFFFFFu) | (s.mbPokeAlpha ? 0u : 0xFF000000u);
    cell = (cell & keep) | (colour & ~keep);
    mbColourPoked = true;
}

void gxExecutor::PokeZ(u32 x, u32 y, u32 z)
{
    LoadShadow();
    m_shadowDepth[static_cast<size_t>(y) * m_width + x] = z;
    mbDepthPoked = true;
    // Must follow LoadShadow, which may draw held layers and set this flag again.
    mbDepthAtFar = false;
}

// Sends a poked buffer whole, which is right only because LoadShadow filled the shadow before the
// first poke.
void gxExecutor::UploadPokes()
{
    if (!mbColourPoked && !mbDepthPoked)
        return;
    DoPendingClear();  // the poked buffer replaces it; the other one keeps it
    if (mbColourPoked)
        BeforeEfbColourChanges();
    // GL rows run up from the bottom.
    std::vector<u32> rows(static_cast<size_t>(m_width) * m_height);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glActiveTexture(GL_TEXTURE0 + GX_MAX_TEXMAP);  // the scratch unit: the texture maps keep their bindings
    if (mbColourPoked) {
        for (u32 y = 0; y < m_height; ++y) {
            for (u32 x = 0; x < m_width; ++x) {
                const u32 p = m_shadowColour[static_cast<size_t>(y) * m_width + x];
                const u8 rgba[4] = {static_cast<u8>(p >> 16), static_cast<u8>(p >> 8), static_cast<u8>(p),
                                    static_cast<u8>(p >> 24)};
                memcpy(&rows[static_cast<size_t>(m_height - 1 - y) * m_width + x], rgba, 4);
            }
        }
        glBindTexture(GL_TEXTURE_2D, m_efbColour);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height),
                        GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    }
    if (mbDepthPoked) {
        for (u32 y = 0; y < m_height; ++y) {
            for (u32 x = 0; x < m_width; ++x) {
                const u32 z = m_shadowDepth[static_cast<size_t>(y) * m_width + x];
                // Repeating the top byte keeps far at far: 0xFFFFFF becomes 0xFFFFFFFF, not
                // 0xFFFFFF00. 0x123456 becomes 0x12345612, and LoadShadow's shift gives 0x123456
                // back.
                rows[static_cast<size_t>(m_height - 1 - y) * m_width + x] = z << 8 | z >> 16;  // 24 to 32 bits
            }
        }
        glBindTexture(GL_TEXTURE_2D, m_efbDepth);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(m_width), static_cast<GLsizei>(m_height),
                        GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, rows.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    mbColourPoked = mbDepthPoked = false;
}

// A buffer that was never copied to gives an empty picture and sizes of 0.
std::vector<u32> gxExecutor::ReadXfb(const void* pXfb, u32* pWidth, u32* pHeight)
{
    Settle();
    const auto it = m_xfbs.find(pXfb);
    const u32 width = it != m_xfbs.end() ? it->second.m_width : 0;
    const u32 height = it != m_xfbs.end() ? it->second.m_height : 0;
    if (pWidth != nullptr)
        *pWidth = width;
    if (pHeight != nullptr)
        *pHeight = height;
    if (width == 0)
        return {};
    MakeXfb(it->second);
    std::vector<u32> picture = gxReadFramebuffer(it->second.m_fbo, width, height);
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    return picture;
}

void gxExecutor::Present(void* pXfb, bool black)
{
    if (mpWindow == nullptr)
        return;
    Settle();
    // A copy that was put off is drawn even for a black screen, which gives its kept texture back.
    const auto it = m_xfbs.find(pXfb);
    if (it != m_xfbs.end())
        MakeXfb(it->second);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mpWindow, &w, &h);
    glDisable(GL_SCISSOR_TEST);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // A black screen, or a buffer with no copy, shows just the clear. Otherwise the picture is
    // stretched to the window; both have their rows from the bottom up, so nothing is turned over.
    if (!black && it != m_xfbs.end()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, it->second.m_fbo);
        glBlitFramebuffer(0, 0, static_cast<GLint>(it->second.m_width), static_cast<GLint>(it->second.m_height), 0, 0,
                          w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    SDL_GL_SwapWindow(mpWindow);
    BindFramebuffer(GL_FRAMEBUFFER, m_efbFbo);
    glEnable(GL_SCISSOR_TEST);
    // The colour mask was changed here behind the cached GL state, so the next draw must set its
    // state again.
    m_gl.mbValid = false;
}
