// BasicString: the engine's reference-counted, copy-on-write string over 8-bit (char) or 16-bit (u16) characters.
// Copies share one block until one of them is changed; that one then gets a block of its own. Storage comes from
// the top end of the main heap (Detail::TempStringAllocator). Single-threaded: counts are plain integers.
#pragma once

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/core/zkVector.h"
#include "engine/global/src/core/zkstring_tmpl.h"

#include <cstring>
#include <new>

namespace Detail {
// Every string block and character buffer: the top end of the main heap, 8-byte aligned.
struct TempStringAllocator {
    static void* Allocate(size_t bytes, u32 alignment) { return zkMalloc(bytes, alignment > 8 ? alignment : 8, true); }
    static void Free(void* p) { zkFree(p); }
};
}  // namespace Detail

template <typename C, typename Alloc>
class BasicString {
public:
    // The null string: empty, without storage.
    BasicString() = default;
    // A copy of the terminated text `string` (null is taken as the empty text).
    BasicString(const C* string);
    // A copy of the characters [first, last).
    BasicString(const C* first, const C* last);
    // Shares `other`'s block.
    BasicString(const BasicString& other) : mData(other.mData)
    {
        if (mData != nullptr)
            ++mData->mRefCount;
    }
    ~BasicString() { Release(mData); }
    // `rhs` arrives as a copy; the blocks are exchanged, so assigning a string to itself is safe.
    BasicString& operator=(BasicString rhs)
    {
        Data* p = mData;
        mData = rhs.mData;
        rhs.mData = p;
        return *this;
    }

    // The terminated characters; never null (a null string gives an empty text).
    const C* c_str() const { return mData != nullptr ? mData->mData.mData : EmptyString(); }
    // Characters without the terminator.
    int length() const { return mData != nullptr ? mData->mData.mSize - 1 : 0; }

    // Unsharing access: makes the block this string's own first. Positions taken here stay valid until the next
    // string operation.
    C* begin()
    {
        MakeUnique();
        return mData->mData.mData;
    }
    C* end()
    {
        MakeUnique();
        return mData->mData.mData + mData->mData.mSize - 1;
    }
    C& operator[](int index) { return begin()[index]; }
    // Read access to the shared block as it is; a null string gives null pointers.
    const C* begin() const { return mData != nullptr ? mData->mData.mData : nullptr; }
    const C* end() const { return mData != nullptr ? mData->mData.mData + mData->mData.mSize - 1 : nullptr; }
    C operator[](int index) const { return c_str()[index]; }

    // Puts [first, last) before `at` (a position from the unsharing begin/end of this string). A range inside this
    // string's own buffer is copied before anything moves.
    void insert(C* at, const C* first, const C* last);
    // Removes [first, last) (positions from the unsharing access of this string). Capacity is unchanged.
    void erase(C* first, C* last);

    BasicString& AppendInPlace(const C* rhs);
    template <typename OtherAlloc>
    BasicString& AppendInPlace(const BasicString<C, OtherAlloc>& rhs);
    BasicString Append(const C* rhs) const;
    template <typename OtherAlloc>
    BasicString Append(const BasicString<C, OtherAlloc>& rhs) const;

    // Strips every character of the set `chars` from the front, then from the back.
    void TrimInPlace(const C* chars);
    BasicString Trim(const C* chars) const;

    // Strings sharing this string's block (0 for a null string). For tests and diagnostics.
    s32 RefCount() const { return mData != nullptr ? mData->mRefCount : 0; }
    // Character slots in the buffer, terminator included (0 for a null string).
    int Capacity() const { return mData != nullptr ? mData->mData.mCapacity : 0; }

private:
    struct Data {
        Vector<C, Alloc> mData;
        s32 mRefCount = 1;
    };

    static const C* EmptyString()
    {
        static const C emptyString[1] = {0};
        return emptyString;
    }
    static Data* NewData(int slots);
    static void Release(Data* p);
    void MakeUnique();

    Data* mData = nullptr;
};

// True when the string holds exactly the text; a null string equals the empty text.
template <typename C, typename Alloc>
bool operator==(const BasicString<C, Alloc>& lhs, const C* rhs)
{
    const int n = lhs.length();
    const C* s = lhs.c_str();
    for (int i = 0; i < n; ++i)
        if (rhs[i] == 0 || rhs[i] != s[i])
            return false;
    return rhs[n] == 0;
}

template <typename C, typename Alloc>
typename BasicString<C, Alloc>::Data* BasicString<C, Alloc>::NewData(int slots)
{
    void* p = Alloc::Allocate(sizeof(Data), alignof(Data));
    if (p == nullptr)
        return nullptr;
    Data* d = new (p) Data();
    d->mData.reserve(slots);
    return d;
}

template <typename C, typename Alloc>
void BasicString<C, Alloc>::Release(Data* p)
{
    if (p != nullptr && --p->mRefCount == 0) {
        p->~Data();
        Alloc::Free(p);
    }
}

template <typename C, typename Alloc>
BasicString<C, Alloc>::BasicString(const C* string)
{
    const int n = static_cast<int>(zkStrLen(string));
    mData = NewData(n + 1);
    if (mData == nullptr)
        return;
    if (n > 0)
        std::memcpy(mData->mData.mData, string, sizeof(C) * static_cast<size_t>(n));
    mData->mData.mData[n] = 0;
    mData->mData.mSize = n + 1;
}

template <typename C, typename Alloc>
BasicString<C, Alloc>::BasicString(const C* first, const C* last)
{
    const int n = (first != nullptr && last > first) ? static_cast<int>(last - first) : 0;
    mData = NewData(n + 1);
    if (mData == nullptr)
        return;
    if (n > 0)
        std::memcpy(mData->mData.mData, first, sizeof(C) * static_cast<size_t>(n));
    mData->mData.mData[n] = 0;
    mData->mData.mSize = n + 1;
}

template <typename C, typename Alloc>
void BasicString<C, Alloc>::MakeUnique()
{
    if (mData == nullptr) {
        mData = NewData(1);  // the heap stops the program rather than return null here
        mData->mData.mData[0] = 0;
        mData->mData.mSize = 1;
    } else if (mData->mRefCount != 1) {
        const int size = mData->mData.mSize;
        Data* fresh = NewData(size);
        std::memcpy(fresh->mData.mData, mData->mData.mData, sizeof(C) * static_cast<size_t>(size));
        fresh->mData.mSize = size;
        Release(mData);
        mData = fresh;
    }
}

template <typename C, typename Alloc>
void BasicString<C, Alloc>::insert(C* at, const C* first, const C* last)
{
    MakeUnique();
    Vector<C, Alloc>& v = mData->mData;
    const int index = static_cast<int>(at - v.mData);
    const int n = static_cast<int>(last - first);
    if (n <= 0)
        return;
    if (v.Holds(first)) {
        // Inserting part of this string into itself: growing or moving would change the range under us.
        Vector<C, Alloc> copy(n, nullptr);
        std::memcpy(copy.mData, first, sizeof(C) * static_cast<size_t>(n));
        insert(v.mData + index, copy.mData, copy.mData + n);
        return;
    }
    const int newSize = v.mSize + n;
    v.reserve(newSize);  // exactly the size needed, no spare growth
    std::memmove(v.mData + index + n, v.mData + index, sizeof(C) * static_cast<size_t>(v.mSize - index));
    std::memcpy(v.mData + index, first, sizeof(C) * static_cast<size_t>(n));
    v.mSize = newSize;
}

template <typename C, typename Alloc>
void BasicString<C, Alloc>::erase(C* first, C* last)
{
    MakeUnique();
    Vector<C, Alloc>& v = mData->mData;
    const int from = static_cast<int>(first - v.mData);
    const int n = static_cast<int>(last - first);
    if (n <= 0)
        return;
    // The characters from `last` through the terminator move down to `first`.
    std::memmove(v.mData + from, v.mData + from + n, sizeof(C) * static_cast<size_t>(v.mSize - from - n));
    v.mSize -= n;
}

template <typename C, typename Alloc>
BasicString<C, Alloc>& BasicString<C, Alloc>::AppendInPlace(const C* rhs)
{
    MakeUnique();
    const C* last = rhs;
    while (*last != 0)
        ++last;
    insert(end(), rhs, last);
    return *this;
}

template <typename C, typename Alloc>
template <typename OtherAlloc>
BasicString<C, Alloc>& BasicString<C, Alloc>::AppendInPlace(const BasicString<C, OtherAlloc>& rhs)
{
    MakeUnique();
    // Read after unsharing: when `rhs` is this string, its range is now this string's own buffer.
    const C* first = rhs.begin();
    if (first != nullptr)
        insert(end(), first, rhs.end());
    return *this;
}

template <typename C, typename Alloc>
BasicString<C, Alloc> BasicString<C, Alloc>::Append(const C* rhs) const
{
    BasicString copy(*this);
    copy.AppendInPlace(rhs);
    return copy;
}

template <typename C, typename Alloc>
template <typename OtherAlloc>
BasicString<C, Alloc> BasicString<C, Alloc>::Append(const BasicString<C, OtherAlloc>& rhs) const
{
    BasicString copy(*this);
    copy.AppendInPlace(rhs);
    return copy;
}

template <typename C, typename Alloc>
void BasicString<C, Alloc>::TrimInPlace(const C* chars)
{
    MakeUnique();
    C* first = begin();
    C* last = end();
    C* p = first;
    while (p != last && zkStrChr(chars, *p) != nullptr)
        ++p;
    erase(first, p);
    first = begin();
    last = end();
    p = last;
    while (p != first && zkStrChr(chars, p[-1]) != nullptr)
        --p;
    erase(p, last);
}

template <typename C, typename Alloc>
BasicString<C, Alloc> BasicString<C, Alloc>::Trim(const C* chars) const
{
    BasicString copy(*this);
    copy.TrimInPlace(chars);
    return copy;
}
