// The null back end: accepts every GX call and keeps nothing. Headless runs that need no pictures use it, and it
// stands in when no OpenGL context can be made, so a long run never grows.
#include "platform/gx/gx_local.h"

namespace {

gxNullBackend s_null;

} // namespace

gxBackend* gxGetNull()
{
    return &s_null;
}
