// A callable for the memory-card layer's completions: a member function of a target object, the object and a
// data pointer passed as the third argument, held in a fixed buffer (no allocation). An empty one is skipped.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstring>

class MemCardFunctor {
public:
    static constexpr u32 kBufferSize = 32;

    MemCardFunctor() = default;

    // Calls (pTarget->*pMethod)(slot, result, pData) when invoked; the method's return value is not read.
    template <class T>
    MemCardFunctor(T* pTarget, s32 (T::*pMethod)(u32 slot, s32 result, void* pData), void* pData = nullptr)
    {
        using Method = s32 (T::*)(u32, s32, void*);
        // A pointer to a member function is two words here; the buffer holds it, the target and the data.
        static_assert(sizeof(Method) == 16);
        static_assert(sizeof(Method) + sizeof(T*) + sizeof(void*) <= kBufferSize);
        std::memcpy(m_Buffer, &pMethod, sizeof(Method));
        std::memcpy(m_Buffer + sizeof(Method), &pTarget, sizeof(T*));
        std::memcpy(m_Buffer + sizeof(Method) + sizeof(T*), &pData, sizeof(void*));
        m_pInvoke = &Invoke<T>;
    }

    bool IsEmpty() const { return m_pInvoke == nullptr; }

    void operator()(u32 slot, s32 result) const
    {
        if (m_pInvoke != nullptr)
            m_pInvoke(m_Buffer, slot, result);
    }

private:
    using Invoker = void (*)(const u8* pBuffer, u32 slot, s32 result);

    template <class T>
    static void Invoke(const u8* pBuffer, u32 slot, s32 result)
    {
        using Method = s32 (T::*)(u32, s32, void*);
        Method method;
        T* pTarget;
        void* pData;
        std::memcpy(&method, pBuffer, sizeof(Method));
        std::memcpy(&pTarget, pBuffer + sizeof(Method), sizeof(T*));
        std::memcpy(&pData, pBuffer + sizeof(Method) + sizeof(T*), sizeof(void*));
        (pTarget->*method)(slot, result, pData);
    }

    alignas(8) u8 m_Buffer[kBufferSize] = {};
    Invoker m_pInvoke = nullptr;
};
