// Times short news messages during a cup or tournament match and hands them one at a time to a message ticker:
// other games' live scores after 30 % of the match, their final scores after 60 %, rank changes after 85 % and, in
// a custom tournament, the next match-up. The next queued message is shown once the ticker is closed and either
// 25 s have passed since the messages were queued or a goalkeeper holds the ball. A cup or tournament match makes
// one with its texts (CupMatchNews.h); the overlay stack updates and destroys the one it holds.
#pragma once

#include "engine/global/src/core/zkListContainer.h"
#include "engine/global/src/core/zkTypes.h"

#include <string>

class FEIMessenger;

enum eTimeStates : s32 {
    TS_INVALID = -1,
    TS_GAME_BEGINNING = 0,
    TS_GAME_EARLYMID = 1,
    TS_GAME_MIDLATE = 2,
    TS_GAME_LATE = 3,
    TS_NUMTIMESTATES = 4
};

enum eInGameMessages : s32 {
    MSG_INVALID = -1,
    MSG_LIVESCOREUPDATE1 = 0,
    MSG_LIVESCOREUPDATE2 = 1,
    MSG_FINALSCOREUPDATE1 = 2,
    MSG_FINALSCOREUPDATE2 = 3,
    MSG_RANKCHANGE1 = 4,
    MSG_RANKCHANGE2 = 5,
    MSG_RANKCHANGE3 = 6,
    MSG_RANKCHANGE4 = 7,
    MSG_CUSTOMTOURNNEXTMATCHUP = 8,
    MSG_NUMMESSAGES = 9
};

// The normalised game time at which each phase begins.
extern const f32 TIMESTATE_TIMES[TS_NUMTIMESTATES];

class FEInGameMessengerManager {
public:
    // `messenger`: the ticker that shows the messages (not owned; null shows nothing).
    explicit FEInGameMessengerManager(FEIMessenger* messenger) : m_messenger(messenger) {}
    // Clears the ticker's finished callback; queued messages are dropped.
    ~FEInGameMessengerManager();
    FEInGameMessengerManager(const FEInGameMessengerManager&) = delete;
    FEInGameMessengerManager& operator=(const FEInGameMessengerManager&) = delete;

    // The phase by the match time (only forward, only the last phase reached is entered), then the next message.
    void Update(f32 dt);
    // Queues the phase's messages that have a text and makes it current.
    void EnterNewTimeState(eTimeStates state);

    FEIMessenger* m_messenger;
    eTimeStates m_curTimeState = TS_GAME_BEGINNING;
    int m_numWatchGames = 0; // other games reported: live and final scores use entries 0 and 1, so at most 2
    std::u16string m_messageList[MSG_NUMMESSAGES]; // an empty text: the message does not exist
    zkListContainer<eInGameMessages> m_messageQueue; // oldest first
    bool m_waitingToDisplay = false; // a queue was started and its first message is not shown yet
    f32 m_waitedToDisplay = 0.0f;    // seconds since the queue was started

private:
    void Queue(eInGameMessages message);
};
