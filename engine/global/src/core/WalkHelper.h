// Adapts a walk over container entries to a member function that takes the stored value: the walk hands each
// entry to Callback, which calls the owner's member with the address of the entry's value.
#pragma once

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkList.h"

template <typename T, typename Entry, typename CBClass>
class WalkHelper {
public:
    using Member = void (CBClass::*)(T*);

    WalkHelper(CBClass* pOwner, Member cb) : m_CBClass(pOwner), m_CB(cb) {}

    void Callback(Entry* entry) { (m_CBClass->*m_CB)(&entry->entry); }

    // The walks owners make: a list's head, or a ring's pointer (its last entry). The member may remove and
    // free the entry it is given, and no other.
    void WalkList(Entry* head)
    {
        auto cb = &WalkHelper::Callback;
        zkWalkList(head, this, cb);
    }
    void WalkDLRing(Entry* ring)
    {
        auto cb = &WalkHelper::Callback;
        zkWalkDLRing(ring, this, cb);
    }

    CBClass* m_CBClass;
    Member m_CB;
};
