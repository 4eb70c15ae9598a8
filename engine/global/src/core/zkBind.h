// Bind: a callable with one or two values fixed; a value of Placeholder<0> stands for the call's first argument.
// With a MemFun callable the first value is the object.
#pragma once

#include "engine/global/src/core/zkFunction.h"

template <int N>
struct Placeholder {
};

inline constexpr Placeholder<0> placeholder0{};

namespace Detail {

template <typename T, typename... CallArgs>
T& ResolveBound(T& bound, CallArgs&...)
{
    return bound;
}

template <typename First, typename... Rest>
First& ResolveBound(Placeholder<0>&, First& first, Rest&...)
{
    return first;
}

template <typename F>
struct BindResult;
template <typename R, typename... A>
struct BindResult<R (*)(A...)> {
    using type = R;
};
template <typename R, typename M>
struct BindResult<MemFunImpl<R, M>> {
    using type = R;
};

} // namespace Detail

template <typename R, typename F, typename T0>
struct BindExp1 {
    F mFunction;
    T0 mT0;
    // Call arguments that no placeholder takes are ignored.
    template <typename... CallArgs>
    R operator()(CallArgs&&... args)
    {
        return mFunction(Detail::ResolveBound(mT0, args...));
    }
};

template <typename R, typename F, typename T0, typename T1>
struct BindExp2 {
    F mFunction;
    T0 mT0;
    T1 mT1;
    template <typename... CallArgs>
    R operator()(CallArgs&&... args)
    {
        return mFunction(Detail::ResolveBound(mT0, args...), Detail::ResolveBound(mT1, args...));
    }
};

template <typename F, typename T0>
auto Bind(const F& function, const T0& t0)
{
    using Fn = std::decay_t<F>;
    return BindExp1<typename Detail::BindResult<Fn>::type, Fn, T0>{function, t0};
}

template <typename F, typename T0, typename T1>
auto Bind(const F& function, const T0& t0, const T1& t1)
{
    using Fn = std::decay_t<F>;
    return BindExp2<typename Detail::BindResult<Fn>::type, Fn, T0, T1>{function, t0, t1};
}
