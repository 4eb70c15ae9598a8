// Shared set-up of the graphics file fuzz targets: render memory, render state and the inventory started once;
// each input is loaded at a fresh resource level that is released afterwards.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Runs `load` on a 32-byte aligned copy of the input inside a resource mark.
template <typename F>
void GlFuzzLoad(const uint8_t* data, size_t size, F load)
{
    static const bool started = [] {
        Config::Global().Clear();
        glxInitMemory();
        gl_StateStartup();
        gl_MatrixStartup();
        gl_ConstantStartup();
        GLInventory::Create();
        return true;
    }();
    (void)started;
    void* block = zkMalloc(size != 0 ? size : 1, 32, false);
    if (size != 0)
        std::memcpy(block, data, size);
    const u64 mark = glResourceMark();
    load(block, static_cast<u32>(size));
    glResourceRelease(mark);
    zkFree(block);
}
