// The null back end: accepts every GX call and keeps nothing. Headless runs that need no pictures use it, and it
// stands in when no OpenGL context can be made, so a long run never grows.
#include "platform/gx/gx_local.h"

namespace {

// Draws nothing, so it does not unpack the vertices it would throw away (they are still decoded and checked).
class gxDiscardingBackend final : public gxNullBackend {
public:
    void DrawPacked(u32, const gxVtxLayout&, const u8*, u32) override {}
};

gxDiscardingBackend s_null;

} // namespace

gxBackend* gxGetNull()
{
    return &s_null;
}
