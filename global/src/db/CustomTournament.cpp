// The custom tournament's ownership of its cup.
#include "global/src/db/CustomTournament.h"

#include "engine/global/src/core/zkMemory.h"

#include <algorithm>
#include <iterator>

CustomTournament::CustomTournament()
{
    // Every cup a tournament can build: leagues of 3-8 teams meeting once or twice, knockouts of 4 and 8.
    const s32 sizes[] = {
        Cup<3, 3>::kSaveDataSize, Cup<4, 3>::kSaveDataSize,  Cup<5, 5>::kSaveDataSize,  Cup<6, 5>::kSaveDataSize,
        Cup<7, 7>::kSaveDataSize, Cup<8, 7>::kSaveDataSize,  Cup<3, 6>::kSaveDataSize,  Cup<4, 6>::kSaveDataSize,
        Cup<5, 10>::kSaveDataSize, Cup<6, 10>::kSaveDataSize, Cup<7, 14>::kSaveDataSize, Cup<8, 14>::kSaveDataSize,
        Knockout<4>::kSaveDataSize, Knockout<8>::kSaveDataSize};
    m_largestCupSize = *std::max_element(std::begin(sizes), std::end(sizes));
}

CustomTournament::~CustomTournament()
{
    ReleaseCup();
}

void CustomTournament::ReleaseCup()
{
    if (m_cup != nullptr) {
        m_cup->~BaseCup();
        zkFree(m_cup);
        m_cup = nullptr;
    }
}
