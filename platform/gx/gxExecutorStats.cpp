// What the executor's frames cost: the counters behind gxHostGetStats, the framebuffer binds and attachment changes
// they count, and the fragment-shader invocations (where the driver has pipeline statistics) and the pixels that
// passed the depth test, counted a frame at a time.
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

void gxExecutor::AttachTexture(GLenum attachment, GLuint tex, GLenum target)
{
    glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, tex, 0);
    ++m_attachments;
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
        glGenQueries(2, m_writtenQueries);
    }
    const u32 current = m_pixelQuery, previous = 1 - current;
    if (mbPixelQueryOpen[current]) {
        if (mbHasPipelineStats)
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        glEndQuery(GL_SAMPLES_PASSED);
    }
    // The previous frame's work is done (its fence was waited for), so its counts are ready.
    if (mbPixelQueryOpen[previous]) {
        GLuint64 pixels = 0;
        if (mbHasPipelineStats) {
            glGetQueryObjectui64v(m_pixelQueries[previous], GL_QUERY_RESULT, &pixels);
            m_shadedPixels += pixels;
        }
        glGetQueryObjectui64v(m_writtenQueries[previous], GL_QUERY_RESULT, &pixels);
        m_writtenPixels += pixels;
        mbPixelQueryOpen[previous] = false;
    }
    if (mbCountPixels) {
        if (mbHasPipelineStats)
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, m_pixelQueries[previous]);
        glBeginQuery(GL_SAMPLES_PASSED, m_writtenQueries[previous]);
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
    stats.m_attachments = m_attachments;
    stats.m_passes = m_passes;
    stats.m_frames = m_frame;
    stats.m_shadedPixels = m_shadedPixels;
    stats.m_writtenPixels = m_writtenPixels;
    return stats;
}
