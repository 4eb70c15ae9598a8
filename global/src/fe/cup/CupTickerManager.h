// The cup hub's news ticker: one message at a time scrolls along the bottom of the hub, and when it has gone the
// next one is built. The messages cycle through general information, two kinds for custom leagues with several
// human teams (the tie-break note and their goals table), the next match, qualification news and the results of
// the previous round; at a cup's end the winner is announced between the others.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class FEScrollText;
struct TLTextInstance;

// The kind of the next message.
enum eCupTickerState : s32 {
    TICKER_STATE_INVALID = -1,
    TICKER_STATE_INFO = 0,
    TICKER_STATE_CUSTOM_TIES = 1,
    TICKER_STATE_CUSTOM_POINTS = 2,
    TICKER_STATE_NEXT_MATCH = 3,
    TICKER_STATE_QUALIFY = 4,
    TICKER_STATE_PREVIOUS_MATCH = 5,
    NUM_TICKER_STATES = 6
};

class CupTickerManager {
public:
    static constexpr u32 kMessageLength = 512; // characters with the terminator

    CupTickerManager();
    // Deletes the scroll text with its end-of-message callback.
    ~CupTickerManager();
    // The scroll text calls back into this object: it stays where it was made.
    CupTickerManager(const CupTickerManager&) = delete;
    CupTickerManager& operator=(const CupTickerManager&) = delete;

    // Moves the message on by dt seconds (nothing before a text is bound).
    void Update(f32 dt);
    // Binds the ticker to a text of the hub's layout: the first text makes the scroll text (band from x 0, the
    // screen's width plus 50 wide) and builds the first message; a later one takes the scroll text over with an
    // 8000 x 100 box. Either way the message on show is given again. A null text changes nothing.
    void SetTickerTextInstance(TLTextInstance* text);
    // Builds the next message into mMessageBuffer and hands it to the scroll text; the scroll text calls it each
    // time a message has scrolled out. Nothing happens before a text is bound.
    void CreateNewMessage();

    FEScrollText* mTicker = nullptr; // owned
    eCupTickerState mState = TICKER_STATE_INFO;
    char16_t mMessageBuffer[kMessageLength] = {}; // at most 511 characters, always terminated
};
