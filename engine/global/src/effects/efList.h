// The effects system's intrusive doubly linked list: particles, particle systems and emission controllers are
// nodes of their own lists, so moving one between lists allocates nothing.
#pragma once

#include "engine/global/src/core/zkTypes.h"

struct efBaseNode {
    efBaseNode* NextNode = nullptr;
    efBaseNode* PrevNode = nullptr;
};

class efBaseList {
public:
    efBaseNode* GetHead() const { return m_pHead; }
    efBaseNode* GetTail() const { return m_pTail; }
    u32 GetCount() const { return m_nCount; }

    // At the tail.
    void Append(efBaseNode* node)
    {
        node->NextNode = nullptr;
        node->PrevNode = m_pTail;
        if (m_pTail != nullptr)
            m_pTail->NextNode = node;
        else
            m_pHead = node;
        m_pTail = node;
        ++m_nCount;
    }
    // At the head.
    void Insert(efBaseNode* node)
    {
        node->PrevNode = nullptr;
        node->NextNode = m_pHead;
        if (m_pHead != nullptr)
            m_pHead->PrevNode = node;
        else
            m_pTail = node;
        m_pHead = node;
        ++m_nCount;
    }
    // Unlinks a node of this list.
    void Remove(efBaseNode* node)
    {
        if (node->PrevNode != nullptr)
            node->PrevNode->NextNode = node->NextNode;
        else
            m_pHead = node->NextNode;
        if (node->NextNode != nullptr)
            node->NextNode->PrevNode = node->PrevNode;
        else
            m_pTail = node->PrevNode;
        node->NextNode = node->PrevNode = nullptr;
        --m_nCount;
    }
    // Takes the head; null when empty.
    efBaseNode* Remove()
    {
        efBaseNode* node = m_pHead;
        if (node != nullptr)
            Remove(node);
        return node;
    }
    bool Contains(const efBaseNode* node) const
    {
        for (const efBaseNode* n = m_pHead; n != nullptr; n = n->NextNode) {
            if (n == node)
                return true;
        }
        return false;
    }
    // Forgets every node (they are not touched).
    void Clear()
    {
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

private:
    efBaseNode* m_pHead = nullptr;
    efBaseNode* m_pTail = nullptr;
    u32 m_nCount = 0;
};
