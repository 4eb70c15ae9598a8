// Null-terminated intrusive singly linked list with a head pointer and an optional tail pointer.
// Elements need a member `next`. A null tail address means the owner keeps no tail.
#pragma once

#include "engine/global/src/core/zkTypes.h"

template <typename T>
inline void zkListAddStart(T*& head, T* element, T** tail)
{
    if (tail != nullptr && head == nullptr)
        *tail = element;
    element->next = head;
    head = element;
}

// Note the argument order: the tail (required) comes before the element.
template <typename T>
inline void zkListAddEnd(T*& head, T*& tail, T* element)
{
    element->next = nullptr;
    if (head == nullptr)
        head = element;
    else
        tail->next = element;
    tail = element;
}

// Returns the former first element, or null for an empty list. The removed element's link is left.
template <typename T>
inline T* zkListRemoveStart(T*& head, T** tail)
{
    T* first = head;
    if (first == nullptr)
        return nullptr;
    if (tail != nullptr && *tail == first)
        *tail = nullptr;
    head = first->next;
    return first;
}

// Unlinks `element`. Returns its predecessor, or null when it was the first or is not in the list.
template <typename T>
inline T* zkListRemoveElement(T*& head, T* element, T** tail)
{
    if (head == nullptr)
        return nullptr;
    if (head == element) {
        head = element->next;
        if (tail != nullptr && *tail == element)
            *tail = nullptr;
        return nullptr;
    }
    for (T* pred = head; pred->next != nullptr; pred = pred->next) {
        if (pred->next == element) {
            pred->next = element->next;
            if (tail != nullptr && *tail == element)
                *tail = pred;
            return pred;
        }
    }
    return nullptr;
}

template <typename T>
inline u32 zkListCountElements(T* head)
{
    u32 count = 0;
    for (T* element = head; element != nullptr; element = element->next)
        ++count;
    return count;
}

// Calls (cbClass->*cb)(element) first to last; the next element is read before each call.
template <typename T, typename C, typename F>
inline void zkWalkList(T* list, C* cbClass, F& cb)
{
    for (T* element = list; element != nullptr;) {
        T* next = element->next;
        (cbClass->*cb)(element);
        element = next;
    }
}

// Destroys and frees every element with `delete` from the front; the list stays consistent at each step.
template <typename T>
inline void zkDeleteList(T*& list)
{
    while (list != nullptr) {
        T* next = list->next;
        delete list;
        list = next;
    }
}
