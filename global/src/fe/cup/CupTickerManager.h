// The cup hub's news ticker: one message at a time scrolls along the bottom of the hub.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class FEScrollText;
struct TLTextInstance;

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
    CupTickerManager();
    ~CupTickerManager();
    CupTickerManager(const CupTickerManager&) = delete;
    CupTickerManager& operator=(const CupTickerManager&) = delete;

    // Scrolls the message on by dt seconds.
    void Update(f32 dt);
    // Binds the ticker to a text of the hub's layout (null: nothing to show on).
    void SetTickerTextInstance(TLTextInstance* text);
    // Builds the next message and shows it.
    void CreateNewMessage();

    FEScrollText* mTicker = nullptr; // owned
    eCupTickerState mState = TICKER_STATE_INFO;
    char16_t mMessageBuffer[512] = {};
};
