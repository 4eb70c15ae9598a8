// Doubly linked intrusive ring. The ring pointer names the LAST element; the first is last->next.
// Elements need members `next` and `prev`; nothing here allocates or locks.
#pragma once

#include "engine/global/src/core/zkRing.h"

template <typename T>
inline T* zkDLRingGetStart(T* head)
{
    return head ? head->next : nullptr;
}

template <typename T>
inline T* zkDLRingGetEnd(T* head)
{
    return head;
}

template <typename T>
inline bool zkDLRingIsStart(T* head, T* element)
{
    return head != nullptr && head->next == element;
}

// True when the ring is EMPTY or `element` is the last element.
template <typename T>
inline bool zkDLRingIsEnd(T* head, T* element)
{
    return head == nullptr || element == head;
}

// `node` becomes the first element; the ring pointer moves only when the ring was empty.
template <typename T>
inline void zkDLRingAddStart(T*& head, T* node)
{
    if (head == nullptr) {
        node->next = node;
        node->prev = node;
        head = node;
        return;
    }
    T* first = head->next;
    node->next = first;
    node->prev = head;
    first->prev = node;
    head->next = node;
}

template <typename T>
inline void zkDLRingAddEnd(T*& head, T* element)
{
    zkDLRingAddStart(head, element);
    head = element;
}

// Links `node` directly AFTER `before`; when `before` was the last element, `node` becomes the last.
template <typename T>
inline void zkDLRingInsert(T*& head, T* before, T* node)
{
    T* after = before->next;
    node->prev = before;
    node->next = after;
    after->prev = node;
    before->next = node;
    if (before == head)
        head = node;
}

// Unlinks `node`, which must be in the ring. Its own links are left stale.
template <typename T>
inline void zkDLRingRemove(T*& head, T* node)
{
    if (node->next == node) {
        head = nullptr;
        return;
    }
    node->prev->next = node->next;
    node->next->prev = node->prev;
    if (head == node)
        head = node->prev;
}

// The ring must not be empty. Returns the removed first element.
template <typename T>
inline T* zkDLRingRemoveStart(T*& head)
{
    if (head == nullptr)
        return nullptr;
    T* first = head->next;
    zkDLRingRemove(head, first);
    return first;
}

// The ring must not be empty. Returns the removed last element.
template <typename T>
inline T* zkDLRingRemoveEnd(T*& head)
{
    if (head == nullptr)
        return nullptr;
    T* last = head;
    zkDLRingRemove(head, last);
    return last;
}

template <typename T>
inline bool zkDLRingValidateContainsElement(T* head, T* search_element)
{
    if (head == nullptr)
        return false;
    T* element = head->next;
    for (;;) {
        if (element == search_element)
            return true;
        if (element == head)
            return false;
        element = element->next;
    }
}

// Unlinks `node` when it is in the ring and returns true; returns false and changes nothing otherwise.
template <typename T>
inline bool zkDLRingRemoveSafely(T*& head, T* node)
{
    if (!zkDLRingValidateContainsElement(head, node))
        return false;
    zkDLRingRemove(head, node);
    return true;
}

// Joins ring `other` after the last element of `head`; the ring pointer then names other's last element.
// The caller's variable for `other` is not cleared.
template <typename T>
inline void zkDLRingAppendRing(T*& head, T* other)
{
    if (other == nullptr)
        return;
    if (head == nullptr) {
        head = other;
        return;
    }
    T* a1 = head->next;
    T* b1 = other->next;
    head->next = b1;
    b1->prev = head;
    other->next = a1;
    a1->prev = other;
    head = other;
}

template <typename T>
inline u32 zkDLRingCountElements(T* head)
{
    return zkRingCountElements(head);
}

template <typename T, typename C, typename F>
inline void zkWalkDLRing(T* head, C* cbClass, F& cb)
{
    F copy = cb;
    zkWalkRing(head, cbClass, copy);
}

template <typename T>
inline void zkDeleteDLRing(T*& head)
{
    zkDeleteRing(head);
}
