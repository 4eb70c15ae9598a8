// Callables: free functions, bound members with and without placeholders, copies, assignment, virtual dispatch.
#include "engine/global/src/core/zkBind.h"
#include "engine/global/src/core/zkFunction.h"

#include <gtest/gtest.h>

namespace {

// Exercises the callable wrapper with free functions, bound members and bound functions. Calls
// leave their mark in small recorder objects or in s_lastInt, and the tests read those to see
// which target ran and with what argument. Bound objects are held by pointer, so each must outlive
// the callable that refers to it.
int s_lastInt = 0;
void TakeInt(int v)
{
    s_lastInt = v;
}

struct Component {
    int id;
};

class Screen {
public:
    virtual ~Screen() = default;
    void OnComponent(Component* c) { mLastComponent = c; }
    void OnValue(int v) { mLastValue = v; }
    virtual void OnSelect() { mCalls += 1; }
    Component* mLastComponent = nullptr;
    int mLastValue = 0;
    int mCalls = 0;
};

class DerivedScreen : public Screen {
public:
    // Adding 100 where the base adds 1 lets the total show which override ran.
    void OnSelect() override { mCalls += 100; }
};

struct Controller {
    int hits = 0;
};
void OnEffect(Controller& c, int amount)
{
    c.hits += amount;
}

} // namespace

TEST(Function, EmptyAndFreeFunction)
{
    Function<void(int)> empty;
    EXPECT_FALSE(empty);
    empty(5); // does nothing
    Function<void(int)> f(TakeInt);
    Function<void(int)> copy(f);
    EXPECT_TRUE(copy);
    EXPECT_EQ(Function<void(int)>::FREE_FUNCTION, copy.mTag);
    copy(7);
    EXPECT_EQ(7, s_lastInt);
    Function1<void, int> asArity = f; // the arity class and the signature form convert
    asArity(9);
    EXPECT_EQ(9, s_lastInt);
}

TEST(Function, CopiedFunctorSurvivesItsSource)
{
    Screen screen;
    // Allocated with new so that the source can be destroyed before its copy is called.
    Function<void()>* source = new Function<void()>(Bind(MemFun(&Screen::OnSelect), &screen));
    Function<void()> copy(*source);
    EXPECT_NE(source->mFunctor, copy.mFunctor); // each owns its own object
    delete source;
    copy();
    EXPECT_EQ(1, screen.mCalls);
}

TEST(Function, PlaceholderTakesTheCallArgumentAndBoundValueIgnoresIt)
{
    Screen screen;
    Component a{1}, b{2};
    Function<void(Component*)> byArgument(Bind(MemFun(&Screen::OnComponent), &screen, placeholder0));
    byArgument(&a);
    EXPECT_EQ(&a, screen.mLastComponent);
    byArgument(&b);
    EXPECT_EQ(&b, screen.mLastComponent);

    // The 42 fixed at binding is what OnValue receives; the Component pointer given at the call is
    // dropped.
    Function<void(Component*)> byValue(Bind(MemFun(&Screen::OnValue), &screen, 42));
    byValue(&a);
    EXPECT_EQ(42, screen.mLastValue);

    Controller controller;
    Function1<void, Controller&> effect(Bind(&OnEffect, placeholder0, 3));
    effect(controller);
    effect(controller);
    // Two calls add 3 each to the caller's object; passing a copy would leave hits at 0.
    EXPECT_EQ(6, controller.hits); // passed by reference
}

TEST(Function, VirtualMemberThroughBasePointerDispatches)
{
    DerivedScreen derived;
    Screen* base = &derived;
    Function<void()> f(Bind(MemFun(&Screen::OnSelect), base));
    f();
    EXPECT_EQ(100, derived.mCalls);
}

TEST(Function, AssignmentReleasesAndSelfAssignmentKeeps)
{
    Screen screen;
    Function<void()> f(Bind(MemFun(&Screen::OnSelect), &screen));
    // Assigning through this reference makes source and target the same object, so releasing the
    // old functor before copying would destroy the one being copied.
    Function<void()>& alias = f;
    f = alias;
    f();
    EXPECT_EQ(1, screen.mCalls);

    f = Function<void()>(); // frees the held object (the sanitizer build would report a leak)
    EXPECT_FALSE(f);
    f = Function<void()>(Bind(MemFun(&Screen::OnSelect), &screen));
    f();
    // One call before the reset and one after it; the empty assignment itself calls nothing.
    EXPECT_EQ(2, screen.mCalls);
}
