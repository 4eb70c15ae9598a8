// A fixture for the memory-card tests: a fresh temporary slot folder for slot 0 (and one for slot 1), the card
// library reset around each test, and callbacks that record what they were called with.
#pragma once

#include "platform/card/CARD.h"
#include "platform/card/CARDFile.h"
#include "platform/card/CARDTest.h"
#include "platform/vi/VI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

struct CardCall {
    std::string tag;
    s32 chan;
    s32 result;
    std::thread::id thread;
};

inline std::vector<CardCall>& CardCalls()
{
    static std::vector<CardCall> calls;
    return calls;
}

inline void CardDone(s32 chan, s32 result)
{
    CardCalls().push_back({"done", chan, result, std::this_thread::get_id()});
}

inline void CardRemoved(s32 chan, s32 result)
{
    CardCalls().push_back({"removed", chan, result, std::this_thread::get_id()});
}

class CardFolderTest : public ::testing::Test {
public:
    void SetUp() override
    {
        VISetHeadless(true);
        CARDTestReset();
        CARDInit();
        CardCalls().clear();
        char pattern[] = "/tmp/zkcardXXXXXX";
        mRoot = mkdtemp(pattern);
        mSlot[0] = mRoot + "/slot0";
        mSlot[1] = mRoot + "/slot1";
        for (s32 chan = 0; chan < 2; ++chan) {
            std::filesystem::create_directory(mSlot[chan]);
            CARDSetSlotDir(chan, mSlot[chan].c_str());
        }
    }
    void TearDown() override
    {
        CARDTestReset();
        std::filesystem::remove_all(mRoot);
    }

    static void Retrace() { VIWaitForRetrace(); }

    // Starts an asynchronous call with CardDone and runs one retrace: the start's code when it failed, else the
    // result of its one callback.
    template <class Start>
    s32 Await(Start start)
    {
        const size_t before = CardCalls().size();
        const s32 started = start(&CardDone);
        if (started != CARD_READY)
            return started;
        Retrace();
        EXPECT_EQ(before + 1, CardCalls().size()) << "one callback per job";
        return CardCalls().size() > before ? CardCalls().back().result : 1;
    }

    s32 Mount(s32 chan = 0)
    {
        return Await([&](CARDCallback cb) { return CARDMountAsync(chan, &CardRemoved, cb); });
    }

    // Creates a file of `size` bytes and writes `data` at 0 (whole sectors); the handle stays open.
    s32 CreateAndWrite(s32 chan, const char* name, const std::vector<u8>& data, CARDFileInfo& info)
    {
        s32 r = Await([&](CARDCallback cb) { return CARDCreateAsync(chan, name, u32(data.size()), &info, cb); });
        if (r == CARD_READY)
            r = Await([&](CARDCallback cb) { return CARDWriteAsync(&info, data.data(), s32(data.size()), 0, cb); });
        return r;
    }

    std::vector<u8> ReadAll(CARDFileInfo& info)
    {
        std::vector<u8> out(info.length, 0xEE);
        const s32 r = Await([&](CARDCallback cb) { return CARDReadAsync(&info, out.data(), s32(out.size()), 0, cb); });
        EXPECT_EQ(CARD_READY, r);
        return out;
    }

    std::string FilePath(s32 chan, const std::string& file) const { return mSlot[chan] + "/" + file; }

    static std::vector<u8> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static std::vector<u8> Pattern(size_t size, u8 seed)
    {
        std::vector<u8> v(size);
        for (size_t i = 0; i < size; ++i)
            v[i] = static_cast<u8>(seed + i * 7);
        return v;
    }

    std::string mRoot;
    std::string mSlot[2];
};
