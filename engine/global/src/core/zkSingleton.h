// zkSingleton: the single-instance holder. An owner derives from zkSingleton<Owner>; the instance lives on the main
// heap and is read directly through s_pInstance (null when none exists).
#pragma once

#include "engine/global/src/core/zkMemory.h"

#include <new>

template <typename T>
class zkSingleton {
public:
    static inline T* s_pInstance = nullptr;

    // Creates the instance unless one exists (an existing one is kept); returns it.
    static T* CreateInstance()
    {
        if (s_pInstance == nullptr) {
            void* p = zkMalloc(sizeof(T), alignof(T) > 8 ? alignof(T) : 8);
            s_pInstance = new (p) T();
        }
        return s_pInstance;
    }
    // Destroys and frees the instance; does nothing when there is none.
    static void DestroyInstance()
    {
        if (s_pInstance != nullptr) {
            T* p = s_pInstance;
            s_pInstance = nullptr;
            p->~T();
            zkFree(p);
        }
    }
};
