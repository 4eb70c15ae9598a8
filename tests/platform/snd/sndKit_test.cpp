// The kit's core through the recorder: stacks and groups, voices and their lifetime, stealing, volume groups,
// 3D emitters and the recorder's log.
#include "tests/platform/snd/sndKitFixture.h"

#include "platform/snd/snd_local.h"

#include <functional>
#include <string>

namespace {

// Starts the kit with the recorder output, which logs calls instead of mixing them. Tests that
// need another voice count shut this kit down and call StartKit again.
class sndKitRecorder : public sndKitTest {
protected:
    void SetUp() override
    {
        sndKitTest::SetUp();
        StartKit(sndHostOutput::Recorder);
    }
};

// Upload appends an entry here for each call, refused ones included, so a test that reads the list
// has to clear it first.
std::vector<std::pair<u32, u32>> s_pieces;
std::vector<u8> s_sampFile;
// Upload refuses any offset at or above this. The default lies beyond every offset these tests
// use; a test that lowers it must put it back, since the value outlives the test.
u32 s_failAt = 0xFFFFFFFF;

// Stands in for a loader that hands sample data over piece by piece. It returns a pointer into
// s_sampFile, so that vector must already hold the file and must not be resized during a push.
// Null reports failure to the kit.
void* Upload(u32 offset, u32 bytes)
{
    s_pieces.push_back({offset, bytes});
    if (offset + bytes > s_sampFile.size() || offset >= s_failAt)
        return nullptr;
    return s_sampFile.data() + offset;
}

} // namespace

TEST_F(sndKitRecorder, StacksAreLastInFirstOut)
{
    ASSERT_TRUE(Push(kGroupMain));
    ASSERT_TRUE(Push(kGroupLow));
    EXPECT_NE(SND_ID_ERROR, Play(kFxLow));
    EXPECT_NE(SND_ID_ERROR, Play(kFxShort));

    // The caller provides the memory for a stack's bookkeeping, so the vector has to stay alive
    // for as long as that stack is used.
    std::vector<u8> work(sndStackGetSize());
    const s32 second = sndStackAdd(work.data(), 0x500000, 0x10000);
    ASSERT_GE(second, 0);
    // Push and pop act on the current stack only. From here until the primary stack is selected
    // again, the two groups pushed above are out of reach of sndPopGroup.
    ASSERT_TRUE(sndStackSetCurrent(second));
    EXPECT_FALSE(sndPopGroup()) << "the second stack is empty";
    ASSERT_TRUE(Push(kGroupBig));
    EXPECT_TRUE(sndPopGroup());
    EXPECT_EQ(SND_ID_ERROR, Play(kFxBig)) << "popped";

    ASSERT_TRUE(sndStackSetCurrent(SND_PRIMARY_STACK));
    // Both primary groups survived the work on the second stack. This voice belongs to the upper
    // one, which lets the next pop show what happens to playing voices.
    const SND_VOICEID low = Play(kFxLow);
    ASSERT_TRUE(sndPopGroup()) << "pops the low group, the top";
    EXPECT_EQ(SND_ID_ERROR, sndFXCheck(low)) << "popping ends the group's voices";
    EXPECT_EQ(SND_ID_ERROR, Play(kFxLow));
    EXPECT_NE(SND_ID_ERROR, Play(kFxShort)) << "the main group is still there";
    ASSERT_TRUE(sndPopGroup());
    EXPECT_FALSE(sndPopGroup());
    EXPECT_EQ(SND_ID_ERROR, Play(kFxShort));
    EXPECT_EQ(SND_ID_ERROR, Play(SND_FX_NONE));
    // No stack with this number was ever added, so selecting it is refused.
    EXPECT_FALSE(sndStackSetCurrent(7));
}

TEST_F(sndKitRecorder, FailedPushesChangeNothing)
{
    std::vector<u8> work(sndStackGetSize());
    // Room for the main group (3200 + 608 + 2048 bytes) but not for the big one (8000).
    const s32 small = sndStackAdd(work.data(), 0x500000, 6000);
    ASSERT_TRUE(sndStackSetCurrent(small));
    // A copy is cut short, which leaves mBank whole for the other cases and for the final push.
    SndBankFiles broken = mBank;
    broken.mPool.resize(20);
    // Each case makes one push that must fail for a different reason; the loop below then applies
    // the same checks to all of them.
    const struct {
        const char* mpName;
        std::function<bool()> mPush;
    } cases[] = {
        {"too big for the stack", [&] { return Push(kGroupBig); }},
        {"unknown group", [&] { return Push(999); }},
        {"broken pool",
         [&] {
             return sndPushGroup(BankFile(broken.mProj), kGroupMain, BankFile(broken.mSamp), BankFile(broken.mSdir),
                                 BankFile(broken.mPool));
         }},
        {"upload fails",
         [&] {
             s_sampFile = mBank.mSamp;
             // Pieces are at most 512 bytes, so those lying below 1024 are still accepted. The
             // push therefore fails with part of the data already handed over, which is harder to
             // undo than a refusal at the start.
             s_failAt = 1024;
             sndSetSampleDataUploadCallback(Upload, 512);
             // The sample pointer is null and only the size is given, because the bytes come
             // through the upload callback.
             const bool ok = sndPushGroup(BankFile(mBank.mProj), kGroupMain, {nullptr, u32(mBank.mSamp.size())},
                                          BankFile(mBank.mSdir), BankFile(mBank.mPool));
             // The callback and the limit are reset before returning; otherwise the last push of
             // the test would go through Upload as well.
             sndSetSampleDataUploadCallback(nullptr, 0);
             s_failAt = 0xFFFFFFFF;
             return ok;
         }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.mPush()) << c.mpName;
        // A failed push must leave the stack empty, so there is nothing to pop and no effect to
        // play.
        EXPECT_FALSE(sndPopGroup()) << c.mpName << ": nothing was pushed";
        EXPECT_EQ(SND_ID_ERROR, Play(kFxShort)) << c.mpName;
    }
    // The main group takes 3200 + 608 + 2048 = 5856 of the 6000 bytes. Only 144 are spare, so if a
    // failed push had kept more than that, this one would no longer fit.
    EXPECT_TRUE(Push(kGroupMain)) << "the stack's room is all still there";
}

TEST_F(sndKitRecorder, UploadedPiecesStayInsideBlocks)
{
    s_sampFile = mBank.mSamp;
    s_pieces.clear();
    const u32 block = 512;
    sndSetSampleDataUploadCallback(Upload, block);
    ASSERT_TRUE(sndPushGroup(BankFile(mBank.mProj), kGroupMain, {nullptr, u32(mBank.mSamp.size())},
                             BankFile(mBank.mSdir), BankFile(mBank.mPool)));
    u32 total = 0;
    for (const auto& [offset, bytes] : s_pieces) {
        EXPECT_LE(bytes, block);
        // Compares the blocks of the first and last byte. With 512-byte blocks, 12 bytes at offset
        // 500 end at 511 and stay in block 0, while 13 bytes would end at 512, in block 1.
        EXPECT_EQ(offset / block, (offset + bytes - 1) / block) << "piece at " << offset << " crosses a block";
        total += bytes;
    }
    // An ADPCM frame is 8 bytes for 14 samples, so 1024 samples need 74 frames, or 592 bytes. Any
    // padding between samples must not be uploaded.
    EXPECT_EQ(3200u + 592u + 2048u, total) << "the two tones and the ADPCM loop (74 frames), nothing more";
    // 5840 bytes in pieces of at most 512 need 12 pieces or more, so this is a loose lower bound.
    EXPECT_GT(s_pieces.size(), 8u);
    // The uploaded data decodes the same as loaded data: the voice plays to its end.
    const SND_VOICEID v = Play(kFxShort);
    // The effect has 1600 samples and a block consumes 160, so it still lives after nine blocks
    // and ends with the tenth.
    sndHostAdvance(9);
    EXPECT_EQ(v, sndFXCheck(v));
    sndHostAdvance(1);
    EXPECT_EQ(SND_ID_ERROR, sndFXCheck(v));
}

TEST_F(sndKitRecorder, VoicesEndByLengthLoopOrCall)
{
    ASSERT_TRUE(Push(kGroupMain));
    const SND_VOICEID shortV = Play(kFxShort);  // 1600 samples: 10 blocks
    const SND_VOICEID loop = Play(kFxLoop);
    // 0x3FFF is the top of the 14-bit range. At 1.122 times the speed, eight blocks consume about
    // 1436 of the 1600 samples and nine about 1616, so the bent voice ends one block before the
    // plain one.
    const SND_PARAMETER up[] = {{SND_CTRL_PITCH_BEND, 0x3FFF}};  // two semitones: 1.122 x
    const SND_PARAMETER_INFO info{1, up};
    const SND_VOICEID bent = sndFXStartParaInfo(kFxShort, 127, 64, 0, &info);
    sndHostAdvance(8);
    EXPECT_EQ(bent, sndFXCheck(bent));
    sndHostAdvance(1);
    EXPECT_EQ(shortV, sndFXCheck(shortV));
    EXPECT_EQ(SND_ID_ERROR, sndFXCheck(bent)) << "bent up, it ends after 9 blocks";
    sndHostAdvance(1);
    EXPECT_EQ(SND_ID_ERROR, sndFXCheck(shortV));
    sndHostAdvance(1000);
    EXPECT_EQ(loop, sndFXCheck(loop)) << "a loop plays on";
    EXPECT_TRUE(sndFXKeyOff(loop));
    EXPECT_EQ(SND_ID_ERROR, sndFXCheck(loop));
    EXPECT_FALSE(sndFXKeyOff(loop));
    EXPECT_FALSE(sndFXCtrl(loop, SND_CTRL_VOLUME, 10)) << "a stale id names nothing";

    // A test may end a voice as if it had played out.
    const SND_VOICEID ended = Play(kFxLoop);
    // Clears the earlier entries so that the log can be compared whole. The single line expected
    // below also shows that the second, failing call to sndHostEndVoice logs nothing.
    sndHostClearLog();
    EXPECT_TRUE(sndHostEndVoice(ended));
    EXPECT_FALSE(sndHostEndVoice(ended));
    EXPECT_EQ(SND_ID_ERROR, sndFXCheck(ended));
    // The low byte of a voice id is its slot number, and the log names voices by slot.
    EXPECT_EQ(std::vector<std::string>{"end v" + std::to_string(ended & 0xFF)}, sndHostLog());

    // The slot is reused; the old id stays dead.
    const SND_VOICEID again = Play(kFxLoop);
    // Since only the low byte names the slot, the rest of the id has to differ when a slot is used
    // again. That is how calls with an old id can be refused.
    EXPECT_NE(loop, again);
    EXPECT_EQ(SND_ID_ERROR, sndFXCheck(loop));
}

TEST_F(sndKitRecorder, FullVoicesStealTheOldestOfTheLowestPriority)
{
    // The fixture's kit has to go first; the new one has just three voices, so the plays below
    // fill it.
    sndHostShutdown();
    StartKit(sndHostOutput::Recorder, 3);
    ASSERT_TRUE(Push(kGroupMain));
    ASSERT_TRUE(Push(kGroupLow));
    const SND_VOICEID a = Play(kFxShort);  // priority 10
    const SND_VOICEID b = Play(kFxLoop);   // 20
    const SND_VOICEID c = Play(kFxShort);  // 10
    EXPECT_EQ(SND_ID_ERROR, Play(kFxLow)) << "priority 5 is refused";
    // All three slots are taken, by priorities 10, 20 and 10. The newcomer has 10, equal to the
    // lowest, and of the two voices at 10 the older one, a, gives way.
    const SND_VOICEID d = Play(kFxShort);
    EXPECT_NE(SND_ID_ERROR, d) << "an equal newcomer takes the oldest";
    EXPECT_EQ(SND_ID_ERROR, sndFXCheck(a));
    EXPECT_EQ(c, sndFXCheck(c));
    // Now b has 20 while c and d have 10. Age decides only among the lowest, so c goes although b
    // is older than c.
    const SND_VOICEID e = Play(kFxLoop);
    EXPECT_EQ(SND_ID_ERROR, sndFXCheck(c)) << "the oldest of the lowest goes";
    EXPECT_EQ(b, sndFXCheck(b));
    EXPECT_EQ(d, sndFXCheck(d));
    EXPECT_EQ(e, sndFXCheck(e));
}

TEST_F(sndKitRecorder, GainIsVoiceTimesGroupAndFadesStepPerBlock)
{
    ASSERT_TRUE(Push(kGroupMain));
    const SND_VOICEID loop = Play(kFxLoop, 127);  // group 2
    const SND_VOICEID other = Play(kFxShort, 127);
    // The last argument is a mask of volume groups and the time is in milliseconds: 100 ms at 5 ms
    // a block gives the 20 steps.
    sndVolume(0, 100, 0x02);  // 20 blocks
    sndHostAdvance(5);
    // The reference stays on the voice's slot, found through the low byte of the id, so the gain
    // can be read again after each advance.
    const sndVoice& v = sndCore().mVoices[loop & 0xFF];
    EXPECT_NEAR(0.75f, v.mGain, 1e-4f) << "a quarter of the way after 5 of 20 blocks";
    EXPECT_NEAR(1.0f, sndCore().mVoices[other & 0xFF].mGain, 1e-6f) << "group 1 untouched";
    sndHostAdvance(15);
    EXPECT_NEAR(0.0f, v.mGain, 1e-6f);
    // The voice's own volume is set while its group is at zero. It shows only once the group is
    // back at full, when the gain becomes 64/127, about 0.504.
    EXPECT_TRUE(sndFXCtrl(loop, SND_CTRL_VOLUME, 64));
    sndVolume(127, 0, 0xFF);
    // Gains are recomputed when a block passes, so even a fade of zero length needs one block
    // before it can be read.
    sndHostAdvance(1);
    EXPECT_NEAR(64.0f / 127.0f, v.mGain, 1e-5f);

    // Moving the effect to group 4 puts it under that group's fade.
    EXPECT_FALSE(sndFXAssignVolGroup2FXId(kFxLoop, 6)) << "two groups";
    EXPECT_FALSE(sndFXAssignVolGroup2FXId(99, 4)) << "no such effect";
    // The loop is already playing, and the check below expects its voice to follow the new
    // assignment without being restarted.
    EXPECT_TRUE(sndFXAssignVolGroup2FXId(kFxLoop, 4));
    sndVolume(0, 0, 0x04);
    sndHostAdvance(1);
    EXPECT_EQ(0.0f, v.mGain);
}

TEST_F(sndKitRecorder, EmittersFollowRangeDopplerAndSides)
{
    ASSERT_TRUE(Push(kGroupMain));
    SND_LISTENER listener;
    const SND_FVECTOR origin{0, 0, 0}, still{0, 0, 0}, heading{0, 0, 1}, up{0, 1, 0};
    ASSERT_TRUE(sndAddListenerEx(&listener, &origin, &still, &heading, &up, 10, 10, 100, 0, 0, 127, nullptr));

    // Right ear = heading x up = (0,0,1) x (0,1,0) = (-1,0,0): an emitter at -x is heard on the right.
    SND_EMITTER right, left;
    const SND_FVECTOR atRight{-5, 0, 0}, atLeft{5, 0, 0};
    const SND_FVECTOR towards{100.0f / 3, 0, 0};  // a third of the speed of sound, moving toward the listener
    // This emitter is at -5 and moves along +x, towards the listener: 100 / (100 - 33.3) = 1.5
    // times the pitch.
    ASSERT_NE(SND_ID_ERROR, sndAddEmitter2StudioPara(&right, &atRight, &towards, 10, 0, SND_EMITTER_DOPPLER, kFxLoop,
                                                     127, 0, 0, nullptr));
    // The same velocity carries this emitter away from the listener. With the flag its pitch would
    // fall to 100 / 133.3 = 0.75, so a pitch of exactly 1 shows that the flag decides.
    ASSERT_NE(SND_ID_ERROR, sndAddEmitter2StudioPara(&left, &atLeft, &towards, 10, 0, 0, kFxLoop, 127, 0, 0, nullptr));
    sndHostAdvance(1);
    const sndVoice& r = sndCore().mVoices[sndEmitterVoiceID(&right) & 0xFF];
    const sndVoice& l = sndCore().mVoices[sndEmitterVoiceID(&left) & 0xFF];
    EXPECT_GT(r.mDir[0], 0.99f);
    EXPECT_LT(l.mDir[0], -0.99f);
    // The gain falls in a straight line with distance: 1 - 5/10 at 5 units out of 10.
    EXPECT_NEAR(0.5f, r.mGain, 1e-3f) << "half way to the maximum distance";
    EXPECT_NEAR(1.5f, r.mPitch, 1e-3f) << "c / (c - c/3)";
    EXPECT_NEAR(1.0f, l.mPitch, 1e-6f) << "no Doppler without the flag";

    // A restartable emitter waits silent out of range and comes back.
    SND_EMITTER restart;
    const SND_FVECTOR near{0, 0, 2}, far{0, 0, 20};
    ASSERT_NE(SND_ID_ERROR, sndAddEmitter2StudioPara(&restart, &near, &still, 10, 0, SND_EMITTER_RESTARTABLE, kFxShort,
                                                     127, 0, 0, nullptr));
    // The emitter was started in range with a voice; 20 units is beyond its maximum of 10, so the
    // next block must take the voice away but keep the emitter.
    ASSERT_TRUE(sndUpdateEmitter(&restart, &far, &still, 127, 0));
    sndHostAdvance(1);
    EXPECT_TRUE(sndCheckEmitter(&restart));
    EXPECT_EQ(SND_ID_ERROR, sndEmitterVoiceID(&restart));
    ASSERT_TRUE(sndUpdateEmitter(&restart, &near, &still, 127, 0));
    sndHostAdvance(1);
    EXPECT_NE(SND_ID_ERROR, sndEmitterVoiceID(&restart));

    // Without the flag an emitter ends with its voice.
    SND_EMITTER once;
    const SND_VOICEID onceVoice =
        sndAddEmitter2StudioPara(&once, &near, &still, 10, 0, 0, kFxShort, 127, 0, 0, nullptr);
    // Ending the voice does not end the emitter at once. The kit notices at the next block, hence
    // the advance before the check.
    ASSERT_TRUE(sndFXKeyOff(onceVoice));
    sndHostAdvance(1);
    EXPECT_FALSE(sndCheckEmitter(&once));
    // The emitter has already ended by itself, so removing it reports that there was nothing to
    // remove.
    EXPECT_FALSE(sndRemoveEmitter(&once));

    // Silencing ends emitters too, even the restartable one that would otherwise start a new
    // voice. The listener stays until it is removed.
    sndSilence();
    EXPECT_FALSE(sndCheckEmitter(&right));
    EXPECT_FALSE(sndCheckEmitter(&restart));
    EXPECT_TRUE(sndRemoveListener(&listener));
}

TEST_F(sndKitRecorder, LogShowsEachCallGroup)
{
    const struct {
        const char* mpName;
        std::function<void()> mCalls;
        std::vector<std::string> mWant;
    } cases[] = {
        {"push and pop",
         [&] {
             Push(kGroupMain);
             sndPopGroup();
             sndPopGroup();
         },
         {"sndPushGroup(100) = 1", "sndPopGroup() = 1", "sndPopGroup() = 0"}},
        {"a voice and its controllers",
         [&] {
             Push(kGroupMain);
             // The push has a case of its own above, so its entry is dropped here.
             sndHostClearLog();
             const SND_PARAMETER p[] = {{SND_CTRL_SEND_A, 64}, {SND_CTRL_FILTER_SWITCH, 0x2000}};
             const SND_PARAMETER_INFO info{2, p};
             const SND_VOICEID v = sndFXStartParaInfo(kFxShort, 100, 255, 0, &info);
             sndFXCtrl14(v, SND_CTRL_PITCH_BEND, 0x3000);
             // The bent voice runs out during these ten blocks. Its end is logged before the
             // key-off, which then finds a dead id and reports 0.
             sndHostAdvance(10);
             sndFXKeyOff(v);
             sndPopGroup();
         },
         {"sndFXStartParaInfo(10, 100, 255, 0, [91=64 79=8192]) = v0", "sndFXCtrl14(v0, 0x84, 0x3000) = 1", "end v0",
          "sndFXKeyOff(v0) = 0", "sndPopGroup() = 1"}},
        {"volume groups and aux effects",
         [&] {
             SND_AUX_REVERBHI hi;
             // A time of 20 is refused and 2 is accepted, which gives the two different results in
             // the log.
             hi.mTime = 20;
             sndVolume(127, 0, 0xFF);
             sndAuxCallbackPrepareReverbHI(&hi);
             hi.mTime = 2;
             sndAuxCallbackPrepareReverbHI(&hi);
             sndSetAuxProcessingCallbacks(0, sndAuxCallbackReverbHI, &hi, 0xFF, 0, nullptr, nullptr, 0xFF, 0);
         },
         {"sndVolume(127, 0, 0xFF)", "PrepareReverbHI() = 0", "PrepareReverbHI() = 1",
          "sndSetAuxProcessingCallbacks(0, A, 255, none, 255)"}},
        {"an emitter that outlives its range",
         [&] {
             Push(kGroupMain);
             sndHostClearLog();
             SND_EMITTER em;
             const SND_FVECTOR far{0, 0, 50}, still{};
             // At 50 units with a maximum of 10 the emitter gets no voice, so the call is logged
             // with none. It stays registered all the same, and the first removal after 20 blocks
             // succeeds.
             sndAddEmitter2StudioPara(&em, &far, &still, 10, 0.5f, 0x22, kFxShort, 127, 10, 0, nullptr);
             sndHostAdvance(20);
             sndRemoveEmitter(&em);
             sndRemoveEmitter(&em);
         },
         {"sndAddEmitter2StudioPara(fx 10, dist 10.0, comp 0.50, flags 0x22, vol 10-127, studio 0) = none",
          "sndRemoveEmitter() = 1", "sndRemoveEmitter() = 0"}},
        {"a stream's set-up",
         [&] {
             // Ten ADPCM frames of 8 bytes hold the 140 samples passed as the ring's length.
             std::vector<u8> ring(8 * 10);
             const SND_STREAMID id = sndStreamAllocEx(255, ring.data(), 140, 32000, 0, 64, 64, 0, 0, 0, 0x30001,
                                                      [](u32, u32, u32, u32, uintptr_t) { return 0u; }, 0, nullptr);
             sndStreamMixParameterEx(id, 127, 64, 64, 0, 0);
             sndStreamFrq(id, 22050);
             sndStreamARAMUpdate(id, 0, 140, 0, 0);
             sndStreamActivate(id);
             sndStreamFree(id);
             sndStreamActivate(id);
         },
         {"sndStreamAllocEx(255, 140, 32000, 0, 64, 64, 0, 0, 0, 0x30001) = stream",
          "sndStreamMixParameterEx(127, 64, 64, 0, 0) = 1", "sndStreamFrq(22050) = 1",
          "sndStreamARAMUpdate(0, 140, 0, 0) = 1", "sndStreamActivate() = 1", "sndStreamFree() = 1",
          "sndStreamActivate() = 0"}},
    };
    for (const auto& c : cases) {
        sndHostClearLog();
        c.mCalls();
        // The whole log is compared, so a missing, extra or reordered entry fails as well as a
        // wrong one.
        EXPECT_EQ(c.mWant, sndHostLog()) << c.mpName;
    }
}

TEST_F(sndKitRecorder, RestartableEmitterComesBackAfterItsVoiceIsStolen)
{
    sndHostShutdown();
    // With a single voice, whatever plays next has to compete with the emitter for it.
    StartKit(sndHostOutput::Recorder, 1);
    ASSERT_TRUE(Push(kGroupMain));
    SND_EMITTER restart, once;
    const SND_FVECTOR near{0, 0, 2}, still{};
    ASSERT_NE(SND_ID_ERROR, sndAddEmitter2StudioPara(&restart, &near, &still, 10, 0, SND_EMITTER_RESTARTABLE, kFxShort,
                                                     127, 0, 0, nullptr));
    const SND_VOICEID loud = Play(kFxLoop);  // priority 20 over 10: takes the only voice
    ASSERT_NE(SND_ID_ERROR, loud);
    sndHostAdvance(1);
    EXPECT_TRUE(sndCheckEmitter(&restart)) << "waits";
    EXPECT_EQ(SND_ID_ERROR, sndEmitterVoiceID(&restart));
    EXPECT_EQ(loud, sndFXCheck(loud)) << "and does not steal it back";
    ASSERT_TRUE(sndFXKeyOff(loud));
    // Restarting happens while a block is processed, so freeing the voice is not enough by itself.
    sndHostAdvance(1);
    EXPECT_NE(SND_ID_ERROR, sndEmitterVoiceID(&restart)) << "restarts once a voice is free";

    // Without the flag, a stolen voice ends its emitter.
    ASSERT_TRUE(sndRemoveEmitter(&restart));
    ASSERT_NE(SND_ID_ERROR, sndAddEmitter2StudioPara(&once, &near, &still, 10, 0, 0, kFxShort, 127, 0, 0, nullptr));
    ASSERT_NE(SND_ID_ERROR, Play(kFxLoop));
    sndHostAdvance(1);
    EXPECT_FALSE(sndCheckEmitter(&once));
}
