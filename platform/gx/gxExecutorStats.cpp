// What the executor's frames cost: the counters behind gxHostGetStats, the framebuffer binds they count, and the
// fragment-shader invocations counted a frame at a time through OpenGL's pipeline statistics.
#include "platform/gx/gx_executor.h"

#include <cstring>

void gxExecutor::BindFramebuffer(GLenum target, GLuint fbo)
{
    glBindFramebuffer(target, fbo);
    if (fbo != m_drawFbo) {
        m_drawFbo = fbo;
        ++m_targetBinds;
    }
}

void gxExecutor::CountShadedPixels()
{
    if (!mbCountPixels && !mbPixelQueryOpen[0] && !mbPixelQueryOpen[1])
        return;
    if (m_pixelQueries[0] == 0) {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count && !mbHasPipelineStats; ++i) {
            const char* pName = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            mbHasPipelineStats = pName != nullptr && std::strcmp(pName, "GL_ARB_pipeline_statistics_query") == 0;
        }
        glGenQueries(2, m_pixelQueries);
    }
    if (!mbHasPipelineStats)
        return;
    const u32 current = m_pixelQuery, previous = 1 - current;
    if (mbPixelQueryOpen[current])
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    // The previous frame's work is done (its fence was waited for), so its count is ready.
    if (mbPixelQueryOpen[previous]) {
        GLuint64 pixels = 0;
        glGetQueryObjectui64v(m_pixelQueries[previous], GL_QUERY_RESULT, &pixels);
        m_shadedPixels += pixels;
        mbPixelQueryOpen[previous] = false;
    }
    if (mbCountPixels) {
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, m_pixelQueries[previous]);
        mbPixelQueryOpen[previous] = true;
        m_pixelQuery = previous;
    }
}

gxHostStats gxExecutor::GetStats() const
{
    gxHostStats stats;
    stats.m_shaderLookups = m_shaderLookups;
    stats.m_shaderHits = m_shaderHits;
    stats.m_textureDecodes = m_textureDecodes;
    stats.m_uploadBytes = m_uploadBytes;
    stats.m_drawCalls = m_drawCalls;
    stats.m_listDecodes = gxListDecodes();
    stats.m_cachedPrograms = m_cachedPrograms;
    stats.m_textureBytes = m_textureBytes;
    stats.m_textureChecks = m_textureChecks;
    stats.m_targetBinds = m_targetBinds;
    stats.m_passes = m_passes;
    stats.m_frames = m_frame;
    stats.m_shadedPixels = m_shadedPixels;
    return stats;
}
