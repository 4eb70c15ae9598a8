// The recorder back end: keeps the log of GX calls and draws nothing. It is also the back end in place
// before start-up and after shut-down, so stray calls stay harmless.
#include "platform/gx/gxHost.h"
#include "platform/gx/gx_local.h"

namespace {

class gxRecorder : public gxNullBackend {
public:
    bool WantsLog() const override { return true; }
    void Log(const char* pLine) override { m_log.emplace_back(pLine); }

    std::vector<std::string> m_log;
};

gxRecorder s_recorder;

} // namespace

gxBackend* g_pGxBackend = &s_recorder;

gxBackend* gxGetRecorder()
{
    return &s_recorder;
}

const std::vector<std::string>& gxHostGetLog()
{
    return s_recorder.m_log;
}

void gxHostClearLog()
{
    s_recorder.m_log.clear();
}
