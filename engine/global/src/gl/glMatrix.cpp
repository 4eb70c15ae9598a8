// Matrix handles, the identity matrix, the builders' front doors and the matrix stack.
#include "engine/global/src/gl/glMatrix.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/qorra/src/glPlat/glplatMatrix.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

namespace {
// Gives out matrices in render memory as 32-bit handles, forwards copying and projection building
// to the platform layer, and implements a matrix stack held in ordinary memory. The identity
// handle is shared state: it is GL_INVALID_MATRIX until gl_MatrixStartup has run, so that call has
// to come before glGetIdentityMatrix is of use. The stack works on its own matrix values and
// touches no handles.
u32 gl_IdentityMatrix = GL_INVALID_MATRIX;

zkMatrix4 Identity()
{
    zkMatrix4 m;
    m.SetIdentity();
    return m;
}
} // namespace

u32 glAllocMatrix()
{
    void* p = glFrameAlloc(sizeof(GLMatrix), GLM_Matrix);
    return p != nullptr ? glxHandleFromAddress(p) : GL_INVALID_MATRIX;
}

void glSetMatrix(u32 handle, const zkMatrix4& m)
{
    glplatSetMatrix(handle, m);
}

bool glGetMatrix(u32 handle, zkMatrix4& out)
{
    return glplatGetMatrix(handle, out);
}

u32 glGetIdentityMatrix()
{
    return gl_IdentityMatrix;
}

void gl_MatrixStartup()
{
    // Resource memory, because the handle is kept in a global; a frame matrix would go stale after
    // the next frame.
    void* p = glResourceAlloc(sizeof(GLMatrix), GLM_Matrix);
    gl_IdentityMatrix = p != nullptr ? glxHandleFromAddress(p) : GL_INVALID_MATRIX;
    glSetMatrix(gl_IdentityMatrix, Identity());
}

void glMatrixLookAt(zkMatrix4& out, const zkVector3& eye, const zkVector3& target, const zkVector3& up)
{
    glplatMatrixLookAt(out, eye, target, up);
}

void glMatrixPerspective(zkMatrix4& out, f32 fov, f32 aspect, f32 nearZ, f32 farZ)
{
    glplatMatrixPerspective(out, fov, aspect, nearZ, farZ);
}

void glMatrixOrthographicCentered(zkMatrix4& out, f32 width, f32 height, f32 nearZ, f32 farZ)
{
    glplatMatrixOrthographicCentered(out, width, height, nearZ, farZ);
}

void glMatrixOrthographic(zkMatrix4& out, f32 width, f32 height)
{
    glplatMatrixOrthographic(out, width, height);
}

// The array holds saved matrices only, the top being a separate member: a depth of 2 allows two
// pushes. A depth of zero or less allocates nothing, and each push is then refused.
GLMatrixStack::GLMatrixStack(s32 maxDepth)
    : top(Identity()), inverse(Identity()), stack(nullptr), bDirtyInverse(false),
      maxStackDepth(maxDepth > 0 ? maxDepth : 0), stackDepth(0)
{
    if (maxStackDepth > 0) {
        stack = static_cast<zkMatrix4*>(zkMalloc(sizeof(zkMatrix4) * static_cast<size_t>(maxStackDepth), 8, false));
        for (s32 i = 0; i < maxStackDepth; ++i)
            stack[i] = Identity();
    }
}

GLMatrixStack::~GLMatrixStack()
{
    zkFree(stack);
}

void GLMatrixStack::PushMatrix()
{
    if (stackDepth >= maxStackDepth) {
        zkPrintf("Error: matrix stack of depth %d is full; the push is ignored\n", maxStackDepth);
        return;
    }
    stack[stackDepth++] = top;
    bDirtyInverse = true;
}

void GLMatrixStack::PopMatrix()
{
    if (stackDepth <= 0) {
        zkPrintf("Error: matrix stack is empty; the pop is ignored\n");
        return;
    }
    top = stack[--stackDepth];
    bDirtyInverse = true;
}

void GLMatrixStack::MultMatrix(const zkMatrix4& m)
{
    // The old top is both an input and the destination, so this relies on zkMultMatrices accepting
    // an aliased result.
    zkMultMatrices(top, m, top);
    bDirtyInverse = true;
}

void GLMatrixStack::LoadIdentity()
{
    // The identity is its own inverse, so the cached inverse can be set here and marked current
    // without computing anything.
    top = Identity();
    inverse = Identity();
    bDirtyInverse = false;
}

void GLMatrixStack::GetTop(zkMatrix4& out) const
{
    out = top;
}
