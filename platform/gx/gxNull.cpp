// The null back end: accepts every GX call and keeps nothing. Headless runs that need no pictures use it, and it
// stands in when no OpenGL context can be made, so a long run never grows.
#include "platform/gx/gx_local.h"

namespace {

class gxNullBackend : public gxBackend {
public:
    bool WantsLog() const override { return false; }
    void Log(const char*) override {}
    void Reset() override {}
    void Draw(u32, const gxVertex*, u32) override {}
    void CopyDisp(void*, bool) override {}
    void CopyTex(void*, bool) override {}
    u32 PeekARGB(u32, u32) override { return 0; }
    void PokeARGB(u32, u32, u32) override {}
    u32 PeekZ(u32, u32) override { return 0; }
    void PokeZ(u32, u32, u32) override {}
    void Flush() override {}
    void Finish() override {}
};

gxNullBackend s_null;

} // namespace

gxBackend* gxGetNull()
{
    return &s_null;
}
