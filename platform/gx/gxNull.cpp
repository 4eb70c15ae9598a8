// The null back end: accepts every GX call and keeps nothing. Headless runs that need no pictures use it, and it
// stands in when no OpenGL context can be made, so a long run never grows.
#include "platform/gx/gx_local.h"

namespace {

// Draws nothing, so it is not given the vertices it would throw away (a debug build still checks their indices).
class gxDiscardingBackend final : public gxNullBackend {
public:
    bool DiscardsVertices() const override { return true; }
};

gxDiscardingBackend s_null;

} // namespace

gxBackend* gxGetNull()
{
    return &s_null;
}
