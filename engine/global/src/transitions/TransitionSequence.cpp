// Transition sequences.
#include "engine/global/src/transitions/TransitionSequence.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/transitions/ScreenTransitionManager.h"
#include "engine/global/src/transitions/TransitionScript.h"

#include <cstring>

namespace {

// Plays child transitions in order and lets neighbours overlap. Initialize gathers the members in
// fixed local arrays, then moves them to heap arrays of the exact count, which the sequence owns
// along with the members and sound names. It leaves the members waiting, so Reset has to run
// before Update, which advances only playing ones. From there Update moves the states in
// m_pPlaying from waiting through playing to done, and Render and IsFinished go by those states.
char* CopyString(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = new char[n];
    std::memcpy(copy, text, n);
    return copy;
}

} // namespace

TransitionSequence::~TransitionSequence()
{
    for (int i = 0; i < m_nNumTransitions; ++i) {
        delete m_pTransitions[i];
        delete[] m_pSound[i];
    }
    delete[] m_pTransitions;
    delete[] m_pPlaying;
    delete[] m_pEarly;
    delete[] m_pSound;
}

void TransitionSequence::Initialize(TransitionScript& script)
{
    ScreenTransition* members[kMaxMembers] = {};
    f32 early[kMaxMembers] = {};
    char* sounds[kMaxMembers] = {};
    int count = 0;
    f32 nextEarly = 0.0f;
    char* nextSound = nullptr;
    while (const char* keyword = script.NextKeyword()) {
        if (std::strcmp(keyword, "end") == 0)
            break;
        if (std::strcmp(keyword, "early") == 0) {
            // Float leaves its argument alone when the line has no value, so a bare "early" gives
            // 0 and not an older pending overlap.
            nextEarly = 0.0f;
            script.Float(nextEarly);
        } else if (std::strcmp(keyword, "sound") == 0) {
            if (const char* name = script.NextValue()) {
                delete[] nextSound;
                nextSound = CopyString(name);
            }
        } else if (std::strcmp(keyword, "cut_at") == 0) {
            script.Float(m_CutAt);
        } else {
            char name[16];
            // The longest known keyword, "colourblend", has 11 characters, so a word cut to fit 16
            // bytes cannot turn into a known one.
            zkStrNCpy(name, keyword, sizeof(name));
            ScreenTransition* member = ReadTransitionBlock(name, script);
            if (member == nullptr)
                continue;
            // A surplus member is dropped only after its block is read; otherwise the "end" of
            // that block would close this sequence.
            if (count == kMaxMembers) {
                script.Report(name, "more than 20 members; the member is dropped");
                delete member;
                continue;
            }
            members[count] = member;
            early[count] = nextEarly;
            sounds[count] = nextSound;
            ++count;
            nextEarly = 0.0f;
            nextSound = nullptr;
        }
    }
    delete[] nextSound;
    m_nNumTransitions = static_cast<u16>(count);
    m_pTransitions = new ScreenTransition*[count];
    m_pPlaying = new u8[count];
    m_pEarly = new f32[count];
    m_pSound = new char*[count];
    for (int i = 0; i < count; ++i) {
        m_pTransitions[i] = members[i];
        m_pPlaying[i] = kWaiting;
        m_pEarly[i] = early[i];
        m_pSound[i] = sounds[i];
    }
}

void TransitionSequence::Reset()
{
    for (int i = 0; i < m_nNumTransitions; ++i) {
        m_pPlaying[i] = kWaiting;
        m_pTransitions[i]->Reset();
    }
    if (m_nNumTransitions > 0)
        m_pPlaying[0] = kPlaying;
    m_Time = 0.0f;
}

void TransitionSequence::Update(f32 dt)
{
    ScreenTransitionManager* manager = ScreenTransitionManager::s_pInstance;
    for (int i = 0; i < m_nNumTransitions; ++i) {
        if (m_pPlaying[i] != kPlaying)
            continue;
        ScreenTransition* member = m_pTransitions[i];
        member->Update(dt);
        const bool hasNext = i + 1 < m_nNumTransitions;
        const bool finished = member->IsFinished();
        // The next member's overlap counts against this one's Time(): with 0.25 it starts once
        // Time() passes 0.75. Testing hasNext first keeps the index inside m_pEarly.
        if (!finished && !(hasNext && member->Time() > 1.0f - m_pEarly[i + 1]))
            continue;
        if (finished) {
            member->Cancel();
            m_pPlaying[i] = kDone;
        }
        if (!hasNext)
            continue;
        if (manager != nullptr && manager->m_pCallback != nullptr)
            manager->m_pCallback->SequenceSwitch();
        // An overlapped member was started earlier, so finishing this one must not rewind it. A
        // member started here is reached later in the same loop and gets this frame's dt too.
        if (m_pPlaying[i + 1] == kWaiting) {
            ScreenTransition* next = m_pTransitions[i + 1];
            next->Reset();
            next->Update(0.0f);
            m_pPlaying[i + 1] = kPlaying;
            if (m_pSound[i + 1] != nullptr && s_pfnPlaySound != nullptr)
                s_pfnPlaySound(m_pSound[i + 1]);
        }
    }
    const f32 length = GetTransitionLength();
    const f32 before = m_Time / length;
    m_Time += dt;
    const f32 after = m_Time / length;
    // The half-open test puts the cut point in one frame: with length 2, cut 0.5 and dt 0.5, time
    // 0.5 to 1.0 gives 0.25 to 0.5 and no cut, while 1.0 to 1.5 gives 0.5 to 0.75 and raises it.
    // The default of -1 lies below the elapsed share, which starts at 0, so no cut comes.
    if (before <= m_CutAt && m_CutAt < after && manager != nullptr)
        manager->m_Cut = true;
}

void TransitionSequence::Render(eGLView view)
{
    for (int i = 0; i < m_nNumTransitions; ++i)
        if (m_pPlaying[i] == kPlaying)
            m_pTransitions[i]->Render(view);
}

bool TransitionSequence::IsFinished()
{
    for (int i = 0; i < m_nNumTransitions; ++i)
        if (m_pPlaying[i] != kDone)
            return false;
    return true;
}

void TransitionSequence::Cancel()
{
    // Waiting and done members are cancelled too, and the states in m_pPlaying stay as they are.
    for (int i = 0; i < m_nNumTransitions; ++i)
        m_pTransitions[i]->Cancel();
}

f32 TransitionSequence::GetTransitionLength()
{
    f32 length = 0.0f;
    for (int i = 0; i < m_nNumTransitions; ++i)
        length += m_pTransitions[i]->GetTransitionLength() - m_pEarly[i];
    return length;
}

void TransitionSequence::DoSanityCheck()
{
    for (int i = 0; i < m_nNumTransitions; ++i)
        m_pTransitions[i]->DoSanityCheck();
}
