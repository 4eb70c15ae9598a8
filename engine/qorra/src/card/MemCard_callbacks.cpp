// The memory-card layer's completions: each updates its slot's object and calls the stored callable of the
// operation with the slot and the result. The callables stay stored.
#include "engine/qorra/src/card/MemCard.h"

void MemCard::MountDoneCB(s32 chan, s32 result)
{
    MemCard& card = g_MemCards[chan];
    if (result == CARD_READY) {
        // The mount is reported when the check ends.
        card.ReadFreeSpace();
        card.m_State = IS_CARDCHECK;
        result = CARDCheckAsync(chan, &CardCheckDoneCB);
        if (result == CARD_READY)
            return;
        card.SetStates(IS_IDLE, CS_IDLE);
    } else if (result == CARD_BROKEN || result == CARD_ENCODING) {
        // Mounted but damaged or unreadable: only a format is allowed.
        card.SetStates(IS_MOUNTED_ERROR, CS_MOUNTED_ERROR);
    } else {
        card.SetStates(IS_IDLE, CS_IDLE);
    }
    card.m_CB[CS_MOUNTING](card.m_Slot, result);
}

void MemCard::CardCheckDoneCB(s32 chan, s32 result)
{
    MemCard& card = g_MemCards[chan];
    if (result == CARD_READY)
        card.SetStates(IS_MOUNTED, CS_MOUNTED);
    else
        card.SetStates(IS_IDLE, CS_IDLE);
    card.m_CB[CS_MOUNTING](card.m_Slot, result);
}

void MemCard::FormatDoneCB(s32 chan, s32 result)
{
    MemCard& card = g_MemCards[chan];
    if (result == CARD_READY) {
        card.ReadFreeSpace();
        card.SetStates(IS_MOUNTED, CS_MOUNTED);
    } else {
        card.SetStates(IS_IDLE, CS_IDLE);
    }
    card.m_CB[CS_FORMATTING](card.m_Slot, result);
}

void MemCard::CreateFileDoneCB(s32 chan, s32 result)
{
    MemCard& card = g_MemCards[chan];
    card.ReadFreeSpace();
    // A failed create voids the handle CreateFile gave out (a removal may have released the record already).
    if (result != CARD_READY && card.m_pFileCB != nullptr)
        card.m_OpenFiles.Remove(card.m_pFileCB);
    card.m_pFileCB = nullptr;
    card.ReturnToMounted();
    card.ReadFreeSpace();
    card.m_CB[CS_CREATING](card.m_Slot, result);
}

void MemCard::DeleteFileDoneCB(s32 chan, s32 result)
{
    MemCard& card = g_MemCards[chan];
    card.ReadFreeSpace();
    card.ReturnToMounted();
    card.ReadFreeSpace();
    card.m_CB[CS_DELETING](card.m_Slot, result);
}

void MemCard::ReadFileDoneCB(s32 chan, s32 result)
{
    MemCard& card = g_MemCards[chan];
    card.ReturnToMounted();
    card.m_CB[CS_READING](card.m_Slot, result);
}

void MemCard::WriteFileDoneCB(s32 chan, s32 result)
{
    MemCard& card = g_MemCards[chan];
    card.m_pFileCB = nullptr;
    card.m_pDataCB = nullptr;
    card.ReturnToMounted();
    card.m_CB[CS_WRITING](card.m_Slot, result);
}

void MemCard::SetStatusDoneCB(s32 chan, s32 result)
{
    MemCard& card = g_MemCards[chan];
    if (result == CARD_READY && card.m_pFileCB != nullptr) {
        // The status is in place: the header follows at once.
        MC_FILE* pFile = card.m_pFileCB;
        card.SetStates(IS_WRITING, CS_WRITING);
        result = CARDWriteAsync(&pFile->FileInfo, card.m_pDataCB,
            static_cast<s32>(card.AlignBytesToSectorSize(pFile->TotalHeaderSize)), 0, &WriteFileDoneCB);
        if (result == CARD_READY)
            return;
    }
    // A failed status write must not leave the object writing: it returns to mounted like a failed header write.
    card.m_pFileCB = nullptr;
    card.m_pDataCB = nullptr;
    card.ReturnToMounted();
    card.m_CB[CS_WRITING](card.m_Slot, result);
}

void MemCard::CardRemovedCB(s32 chan, s32)
{
    MemCard& card = g_MemCards[chan];
    card.SetStates(IS_IDLE, CS_IDLE);
    card.m_OpenFiles.Clear();
    card.m_pFileCB = nullptr;
    card.m_pDataCB = nullptr;
    card.m_CB[CS_IDLE](card.m_Slot, CARD_NO_CARD);
}
