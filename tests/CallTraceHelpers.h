// Helpers for tests that read the call trace.
#pragma once

#include "engine/global/src/core/zkCallTrace.h"

#include <string>
#include <vector>

// The names of the kept calls, in order.
inline std::vector<std::string> TraceNames()
{
    std::vector<std::string> out;
    for (u32 i = 0; i < zkCallTrace::Count() && i < zkCallTrace::kMaxEntries; ++i)
        out.emplace_back(zkCallTrace::Get(i).mpName);
    return out;
}

// The names of the kept calls that appear in `wanted`, in order (to check the order of a few calls).
inline std::vector<std::string> TraceNamesOf(const std::vector<std::string>& wanted)
{
    std::vector<std::string> out;
    for (const std::string& name : TraceNames())
        for (const std::string& w : wanted)
            if (name == w)
                out.push_back(name);
    return out;
}

// Records on the call trace from construction to destruction, starting empty.
class ScopedCallTrace {
public:
    ScopedCallTrace()
    {
        zkCallTrace::Clear();
        zkCallTrace::Enable(true);
    }
    ~ScopedCallTrace()
    {
        zkCallTrace::Enable(false);
        zkCallTrace::Clear();
    }
};
