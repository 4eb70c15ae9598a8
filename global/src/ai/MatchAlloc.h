// The match's objects (the match, its teams and what they own) come from the engine's heap.
#pragma once

#include "engine/global/src/core/zkMemory.h"

#include <new>
#include <utility>

template <typename T, typename... Args>
T* NewMatchObject(Args&&... args)
{
    return new (zkMalloc(sizeof(T), 8, false)) T(std::forward<Args>(args)...);
}

// Destroys and frees `object` when there is one, and clears the pointer.
template <typename T>
void DeleteMatchObject(T*& object)
{
    if (object == nullptr)
        return;
    object->~T();
    zkFree(object);
    object = nullptr;
}
