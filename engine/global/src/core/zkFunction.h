// Callables: Function holds nothing, a free function, or an owned heap object that can be called, copied and
// destroyed. Copies clone the held object, so each Function owns exactly what it holds. MemFun turns a member
// function into a callable; Bind (zkBind.h) fixes an object and values.
#pragma once

#include "engine/global/src/core/zkMemory.h"

#include <type_traits>
#include <utility>

namespace Detail {

// Wraps a call of one fixed signature behind a tag and a union: a plain function pointer is called
// directly, while another callable goes through a heap-held FunctorImpl with a virtual call. The
// tag decides which union member is valid, and calling, copying and releasing all branch on it.
// Function0, Function1, Function3 and Function add only constructors to this base, so wrappers of
// equal signature convert into one another by copying.
template <typename R, typename... A>
class FunctionImpl {
public:
    enum Tag { EMPTY = 0, FREE_FUNCTION = 1, FUNCTOR = 2 };
    using FreeFunction = R (*)(A...);

    class FunctorBase {
    public:
        // Virtual because Release deletes through this base, and F's own destructor must still
        // run.
        virtual ~FunctorBase() = default;
        virtual R operator()(A... args) = 0;
        virtual FunctorBase* Clone() const = 0;

        // Held objects live on the engine's heap.
        static void* operator new(size_t size) { return zkMalloc(size, 8, false); }
        // FunctorImpl inherits this pair, so its memory comes from zkMalloc and must go back
        // through zkFree; change both together.
        static void operator delete(void* p) { zkFree(p); }
    };

    template <typename F>
    class FunctorImpl : public FunctorBase {
    public:
        explicit FunctorImpl(const F& f) : mFunctor(f) {}
        // The held F is not const, so a callable with state can change it even when called through
        // a const FunctionImpl.
        R operator()(A... args) override { return mFunctor(std::forward<A>(args)...); }
        FunctorBase* Clone() const override { return new FunctorImpl(mFunctor); }
        F mFunctor;
    };

    FunctionImpl() = default;
    // A null pointer is stored as EMPTY, so the wrapper tests false and a call does nothing.
    FunctionImpl(FreeFunction f) : mTag(f ? FREE_FUNCTION : EMPTY), mFreeFunction(f) {}
    // Callables convertible to FreeFunction, such as a captureless lambda of this signature, are
    // left to the constructor above and need no allocation. Excluding FunctionImpl and its derived
    // classes keeps a copy from being wrapped as a functor inside another wrapper.
    template <typename F>
        requires(!std::is_convertible_v<const F&, FreeFunction> && !std::is_base_of_v<FunctionImpl, F>)
    FunctionImpl(const F& f) : mTag(FUNCTOR), mFunctor(new FunctorImpl<F>(f))
    {
    }
    FunctionImpl(const FunctionImpl& other) { CopyFrom(other); }
    FunctionImpl& operator=(const FunctionImpl& other)
    {
        // On self-assignment Release would destroy the very object that CopyFrom has to clone.
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    ~FunctionImpl() { Release(); }

    explicit operator bool() const { return mTag != EMPTY; }

    // Calling an empty value does nothing (and returns a default R).
    R operator()(A... args) const
    {
        if (mTag == FREE_FUNCTION)
            return mFreeFunction(std::forward<A>(args)...);
        if (mTag == FUNCTOR && mFunctor != nullptr)
            return (*mFunctor)(std::forward<A>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R();
    }

    Tag mTag = EMPTY;
    union {
        FreeFunction mFreeFunction;
        FunctorBase* mFunctor = nullptr;
    };

private:
    void Release()
    {
        if (mTag == FUNCTOR && mFunctor != nullptr)
            delete mFunctor;
        mTag = EMPTY;
        mFunctor = nullptr;
    }
    // Overwrites the tag and pointer without freeing anything, so the caller must have called
    // Release first or be constructing.
    void CopyFrom(const FunctionImpl& other)
    {
        mTag = other.mTag;
        if (mTag == FREE_FUNCTION)
            mFreeFunction = other.mFreeFunction;
        else if (mTag == FUNCTOR)
            mFunctor = other.mFunctor ? other.mFunctor->Clone() : nullptr;
        else
            mFunctor = nullptr;
    }
};

// Calls a member function on the object given as the first argument (virtual members dispatch).
template <typename R, typename M>
struct MemFunImpl {
    M mMemFun;
    // The object is a raw pointer that is neither owned nor checked; it must be valid at each
    // call.
    template <typename O, typename... X>
    R operator()(O* object, X&&... args) const
    {
        return (object->*mMemFun)(std::forward<X>(args)...);
    }
};

} // namespace Detail

template <typename R>
class Function0 : public Detail::FunctionImpl<R> {
public:
    using Detail::FunctionImpl<R>::FunctionImpl;
    Function0(const Detail::FunctionImpl<R>& other) : Detail::FunctionImpl<R>(other) {}
};

template <typename R, typename A1>
class Function1 : public Detail::FunctionImpl<R, A1> {
public:
    using Detail::FunctionImpl<R, A1>::FunctionImpl;
    Function1(const Detail::FunctionImpl<R, A1>& other) : Detail::FunctionImpl<R, A1>(other) {}
};

template <typename R, typename A1, typename A2, typename A3>
class Function3 : public Detail::FunctionImpl<R, A1, A2, A3> {
public:
    using Detail::FunctionImpl<R, A1, A2, A3>::FunctionImpl;
    Function3(const Detail::FunctionImpl<R, A1, A2, A3>& other) : Detail::FunctionImpl<R, A1, A2, A3>(other) {}
};

// Left undefined, so only the R(A...) form below compiles.
template <typename Signature>
class Function;

template <typename R, typename... A>
class Function<R(A...)> : public Detail::FunctionImpl<R, A...> {
public:
    using Detail::FunctionImpl<R, A...>::FunctionImpl;
    Function(const Detail::FunctionImpl<R, A...>& other) : Detail::FunctionImpl<R, A...>(other) {}
};

template <typename R, typename C, typename... A>
Detail::MemFunImpl<R, R (C::*)(A...)> MemFun(R (C::*fun)(A...))
{
    return {fun};
}

// A const member function has a distinct pointer type that the overload above cannot match.
template <typename R, typename C, typename... A>
Detail::MemFunImpl<R, R (C::*)(A...) const> MemFun(R (C::*fun)(A...) const)
{
    return {fun};
}
