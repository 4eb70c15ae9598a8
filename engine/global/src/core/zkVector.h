// Vector: the growable array. It grows to exactly the size an operation needs (no doubling) and never shrinks.
// Every one of its `mCapacity` elements is a constructed object; those from `mSize` on hold default values.
#pragma once

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTypes.h"

#include <cstdint>
#include <new>

// Allocation policy of the engine's containers: the main heap, from the bottom.
struct DefaultAllocator {
    static void* Allocate(size_t bytes, u32 alignment) { return zkMalloc(bytes, alignment, false); }
    static void Free(void* p) { zkFree(p); }
};

template <typename T, typename Alloc>
class BasicString;

template <typename T, typename Alloc = DefaultAllocator>
class Vector {
public:
    Vector() = default;
    // `n` default elements; size and capacity `n`. The name is accepted for callers' records and not used.
    Vector(int n, const char* name);
    ~Vector() { FreeArray(mData, mCapacity); }
    // Owns its array: not copyable.
    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;

    // Grows the array to exactly `n` elements when `n` exceeds the capacity; live elements are copied by assignment.
    void reserve(int n);
    // Grows the size to `n` with default values; a smaller or equal `n` changes nothing.
    void resize(int n);
    // Inserts [first, last) before `pos` (a position in this vector). A range inside this vector is copied first.
    void insert(T* pos, const T* first, const T* last);
    void push_back(const T& value) { insert(end(), &value, &value + 1); }

    T& operator[](int i) { return mData[i]; }
    const T& operator[](int i) const { return mData[i]; }
    T* begin() { return mData; }
    T* end() { return mData + mSize; }
    const T* begin() const { return mData; }
    const T* end() const { return mData + mSize; }
    int size() const { return mSize; }
    int capacity() const { return mCapacity; }

private:
    static constexpr u32 kAlignment = alignof(T) > 8 ? alignof(T) : 8;
    static T* AllocateArray(int n);
    static void FreeArray(T* p, int n);
    bool Holds(const T* p) const
    {
        const uintptr_t a = reinterpret_cast<uintptr_t>(p);
        return a >= reinterpret_cast<uintptr_t>(mData) && a < reinterpret_cast<uintptr_t>(mData + mCapacity);
    }

    T* mData = nullptr;
    int mSize = 0;
    int mCapacity = 0;

    template <typename, typename>
    friend class BasicString;  // the string keeps its characters here and sets the size itself
};

template <typename T, typename Alloc>
Vector<T, Alloc>::Vector(int n, const char*)
{
    if (n > 0) {
        mData = AllocateArray(n);
        mSize = n;
        mCapacity = n;
    }
}

template <typename T, typename Alloc>
T* Vector<T, Alloc>::AllocateArray(int n)
{
    if (n <= 0)
        return nullptr;
    T* p = static_cast<T*>(Alloc::Allocate(sizeof(T) * static_cast<size_t>(n), kAlignment));
    for (int i = 0; i < n; ++i)
        new (p + i) T();
    return p;
}

template <typename T, typename Alloc>
void Vector<T, Alloc>::FreeArray(T* p, int n)
{
    if (p == nullptr)
        return;
    for (int i = 0; i < n; ++i)
        p[i].~T();
    Alloc::Free(p);
}

template <typename T, typename Alloc>
void Vector<T, Alloc>::reserve(int n)
{
    if (n <= mCapacity)
        return;
    T* fresh = AllocateArray(n);
    for (int i = 0; i < mSize; ++i)
        fresh[i] = mData[i];
    FreeArray(mData, mCapacity);
    mData = fresh;
    mCapacity = n;
}

template <typename T, typename Alloc>
void Vector<T, Alloc>::resize(int n)
{
    if (n <= mSize)
        return;
    reserve(n);
    for (int i = mSize; i < n; ++i)
        mData[i] = T();
    mSize = n;
}

template <typename T, typename Alloc>
void Vector<T, Alloc>::insert(T* pos, const T* first, const T* last)
{
    const int count = static_cast<int>(last - first);
    if (count <= 0)
        return;
    const int index = mData == nullptr ? 0 : static_cast<int>(pos - mData);
    if (Holds(first)) {
        // The range would move (or be freed) under us: insert from a private copy.
        Vector copy(count, nullptr);
        for (int i = 0; i < count; ++i)
            copy.mData[i] = first[i];
        insert(mData + index, copy.mData, copy.mData + count);
        return;
    }
    reserve(mSize + count);
    for (int i = mSize - 1; i >= index; --i)
        mData[i + count] = mData[i];
    for (int i = 0; i < count; ++i)
        mData[index + i] = first[i];
    mSize += count;
}
