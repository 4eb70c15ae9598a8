// The decision trees' evaluation rules: blocks on a question and their confidence, the guard that restores it,
// value leaves, sub-trees and the results a tree returns.
#include "global/src/ai/scripts/FuzzyRules.h"

#include <gtest/gtest.h>

namespace {

TEST(FuzzyBlock, ConfidenceInsideABlock)
{
    const struct {
        float c, q;
        bool entered;
        float inside;
    } cases[] = {
        {1.0f, 0.0f, false, 1.0f},   // a block on 0 is skipped
        {1.0f, -0.2f, false, 1.0f},  // and on a negative value
        {0.4f, 0.5f, true, 0.4f},    // c < q at one half: no scaling
        {0.3f, 0.6f, true, 0.3f},    // nor above one half
        {1.0f, 0.2f, true, 0.2f},    // c >= q: c becomes q
        {0.3f, 0.3f, true, 0.3f},    // c equal to q
        {0.1f, 0.2f, true, 0.025f},  // c < q < 0.5: c q / (1 - q)
        {0.3f, 0.4f, true, 0.2f},
        {1.0f, 1.0f, true, 1.0f},
    };
    for (const auto& k : cases) {
        FuzzyEval e(k.c);
        bool entered = false;
        if (FuzzyBlock block{e, k.q}) {
            entered = true;
            EXPECT_NEAR(k.inside, e.c, 1e-6f) << k.c << " on " << k.q;
        }
        EXPECT_EQ(k.entered, entered) << k.c << " on " << k.q;
        EXPECT_EQ(k.c, e.c) << "restored after " << k.c << " on " << k.q;
    }
    // The else-block of a block on 1 is skipped.
    FuzzyEval e;
    EXPECT_FALSE(FuzzyBlock(e, 1.0f - 1.0f));
}

TEST(FuzzyBlock, NestedBlocksAndEveryWayOutRestoreTheConfidence)
{
    // c = 1; a block on 0.3 gives 0.3; inside it a block on 0.4 gives 0.2 and a leaf there queues at 0.2.
    FuzzyEval e;
    if (FuzzyBlock outer{e, 0.3f}) {
        EXPECT_FLOAT_EQ(0.3f, e.c);
        if (FuzzyBlock inner{e, 0.4f}) {
            EXPECT_FLOAT_EQ(0.2f, e.c);
            e.ReachAction();
        }
        EXPECT_FLOAT_EQ(0.3f, e.c);
        if (FuzzyBlock inner{e, 0.6f}) {
            EXPECT_FLOAT_EQ(0.3f, e.c);
        }
    }
    EXPECT_EQ(1.0f, e.c);
    EXPECT_FLOAT_EQ(0.2f, e.b);

    // A routine that leaves from inside its blocks.
    auto leaveEarly = [](FuzzyEval& eval) {
        if (FuzzyBlock a{eval, 0.5f}) {
            if (FuzzyBlock b{eval, 0.1f})
                return true;
        }
        return false;
    };
    FuzzyEval f(0.8f);
    EXPECT_TRUE(leaveEarly(f));
    EXPECT_EQ(0.8f, f.c);

    float guarded = 0.7f;
    {
        SaveConfidence guard(&guarded);
        guarded = 0.1f;
    }
    EXPECT_EQ(0.7f, guarded);
}

TEST(FuzzyEval, ValueLeavesSubTreesAndResults)
{
    // No leaf reached: not set, confidence 0, chance 1; a tree's best confidence 0.
    const FuzzyEval none;
    const FuzzyVariant nothing = none.Result();
    EXPECT_FALSE(nothing.IsSet());
    EXPECT_EQ(0.0f, nothing.Confidence);
    EXPECT_EQ(1.0f, nothing.SelectionChance);
    EXPECT_EQ(0.0f, none.Best().GetFloat());

    Variant first, second, mate;
    first.SetInt(1);
    second.SetInt(2);
    mate.SetInt(99);
    FuzzyEval e;
    if (FuzzyBlock block{e, 0.4f}) {
        e.OfferValue(first, 0.3f, mate);
        e.OfferValue(second); // the same confidence: the first leaf stays
    }
    if (FuzzyBlock block{e, 0.35f})
        e.OfferValue(second); // weaker: ignored
    FuzzyVariant r = e.Result();
    EXPECT_EQ(1, r.GetInt());
    EXPECT_FLOAT_EQ(0.4f, r.Confidence);
    EXPECT_EQ(0.3f, r.SelectionChance);
    EXPECT_EQ(99, r.ExtraData.GetInt());

    // A stronger leaf replaces the value, with its own chance and no second value.
    if (FuzzyBlock block{e, 0.9f})
        e.OfferValue(second);
    r = e.Result();
    EXPECT_EQ(2, r.GetInt());
    EXPECT_EQ(1.0f, r.SelectionChance);
    EXPECT_FALSE(r.ExtraData.IsSet());

    // A sub-tree's best raises the caller's only when higher; the tree returns it through the float constructor.
    FuzzyEval tree;
    tree.TakeSubTree(FuzzyVariant(0.6f));
    tree.TakeSubTree(FuzzyVariant(0.2f));
    EXPECT_EQ(0.6f, tree.Best().GetFloat());
    EXPECT_EQ(FT_FLOAT, tree.Best().GetType());
}

} // namespace
