// Collects what the engine hands to its debug prints during a test (the developer echo, captured from stderr).
#pragma once

#include "engine/global/src/core/zkDebug.h"

#include <gtest/gtest.h>

#include <string>

class zkCapturePrints {
public:
    zkCapturePrints() : mbSaved(zkGetDebugEcho())
    {
        zkSetDebugEcho(true);
        testing::internal::CaptureStderr();
    }
    ~zkCapturePrints()
    {
        if (!mbTaken)
            testing::internal::GetCapturedStderr();
        zkSetDebugEcho(mbSaved);
    }
    zkCapturePrints(const zkCapturePrints&) = delete;
    zkCapturePrints& operator=(const zkCapturePrints&) = delete;

    // Everything printed since construction; call once.
    std::string Take()
    {
        mbTaken = true;
        zkSetDebugEcho(mbSaved);
        return testing::internal::GetCapturedStderr();
    }

    // How many times `needle` occurs in `text`.
    static int Count(const std::string& text, const std::string& needle)
    {
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }

private:
    bool mbSaved;
    bool mbTaken = false;
};
