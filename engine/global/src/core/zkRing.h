// Forward-linked intrusive ring. The ring pointer names the LAST element; the first is last->next.
// Elements need a member `next`; nothing here allocates or locks.
#pragma once

#include "engine/global/src/core/zkTypes.h"

template <typename T>
inline T* zkRingGetStart(T* head)
{
    return head ? head->next : nullptr;
}

// True when the ring is empty or `element` is its last element.
template <typename T>
inline bool zkRingIsEnd(T* head, T* element)
{
    return head == nullptr || element == head;
}

template <typename T>
inline void zkRingAddStart(T*& head, T* element)
{
    if (head == nullptr) {
        element->next = element;
        head = element;
        return;
    }
    element->next = head->next;
    head->next = element;
}

template <typename T>
inline void zkRingAddEnd(T*& head, T* element)
{
    zkRingAddStart(head, element);
    head = element;
}

template <typename T>
inline u32 zkRingCountElements(T* head)
{
    if (head == nullptr)
        return 0;
    u32 count = 0;
    T* element = head->next;
    for (;;) {
        ++count;
        if (element == head)
            return count;
        element = element->next;
    }
}

// Calls (cbClass->*cb)(element) for every element, first to last. The next element is read before the
// call, so the callback may unlink and free the element it is given (and no other).
template <typename T, typename C, typename F>
inline void zkWalkRing(T* head, C* cbClass, F& cb)
{
    if (head == nullptr)
        return;
    T* element = head->next;
    for (;;) {
        T* next = element->next;
        T* visited = element;
        (cbClass->*cb)(element);
        if (visited == head)
            return;
        element = next;
    }
}

// Destroys and frees every element with `delete`, first to last, then empties the ring.
template <typename T>
inline void zkDeleteRing(T*& head)
{
    if (head == nullptr)
        return;
    T* last = head;
    T* element = head->next;
    for (;;) {
        T* next = element->next;
        const bool wasLast = element == last;
        delete element;
        if (wasLast)
            break;
        element = next;
    }
    head = nullptr;
}
