// Binary search and sort over arrays of records kept in ascending key order (name hashes, ids, character codes).
// Keys compare unsigned. A record gives its key through a `Key()` member; without one its first member is the key.
// Records from big-endian files are converted into native records before they are sorted or searched.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename K, typename T>
K zkRecordKey(const T& record)
{
    if constexpr (requires { record.Key(); }) {
        return static_cast<K>(record.Key());
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<K>(record);
    } else {
        // "The key comes first": the record's leading member, read as K.
        static_assert(std::is_standard_layout_v<T> && sizeof(T) >= sizeof(K),
                      "a record without Key() must start with its key");
        K key;
        std::memcpy(&key, &record, sizeof(K));
        return key;
    }
}

// The element whose key equals `key`, or null. Among equal keys the last (highest index) is returned.
// An empty array is not read.
template <typename T, typename K>
T* zkBSearch(const K& key, T* array, int count)
{
    static_assert(std::is_unsigned_v<K>, "keys compare unsigned");
    if (count <= 0)
        return nullptr;
    int lo = -1;
    int hi = count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (zkRecordKey<K>(array[mid]) > key)
            hi = mid;
        else
            lo = mid;
    }
    if (zkRecordKey<K>(array[hi]) == key)
        return array + hi;
    if (lo >= 0 && zkRecordKey<K>(array[lo]) == key)
        return array + lo;
    return nullptr;
}

// Comparison of two element addresses: negative, zero or positive.
using zkQSortCompare = int (*)(const void*, const void*);

// Sorts in place with the C library's quicksort; the order of equal elements is not defined.
template <typename T>
void zkQSort(T* array, int count, zkQSortCompare compare)
{
    static_assert(std::is_trivially_copyable_v<T>, "quicksort moves records as bytes");
    if (array == nullptr || count <= 1)
        return;
    std::qsort(array, static_cast<size_t>(count), sizeof(T), compare);
}

// 1, 0 or -1 as the first record's 32-bit key is greater than, equal to or less than the second's (unsigned).
template <typename T>
int zkDefaultQSortComparer(const void* a, const void* b)
{
    const u32 ka = zkRecordKey<u32>(*static_cast<const T*>(a));
    const u32 kb = zkRecordKey<u32>(*static_cast<const T*>(b));
    return ka > kb ? 1 : (ka == kb ? 0 : -1);
}
