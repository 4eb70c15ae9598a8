// A host-side client for host debug link tests: connects to 127.0.0.1, sends frames and collects replies while
// pumping the listener, with every wait bounded.
#pragma once

#include "engine/qorra/src/com/QxComListener.h"
#include "platform/hio/SO.h"

#include <chrono>
#include <string>
#include <thread>

namespace comtest {

// A request frame: big-endian length (the payload's plus 7 unless `declared` is 0 or more) and tool id.
inline std::string Request(u8 replyFlag, u16 tool, const std::string& payload, s64 declared = -1)
{
    const u32 length = declared >= 0 ? static_cast<u32>(declared) : static_cast<u32>(payload.size() + 7);
    std::string f;
    for (int shift = 24; shift >= 0; shift -= 8)
        f.push_back(static_cast<char>((length >> shift) & 0xFF));
    f.push_back(static_cast<char>(replyFlag));
    f.push_back(static_cast<char>(tool >> 8));
    f.push_back(static_cast<char>(tool & 0xFF));
    return f + payload;
}

// The reply frame the game must send: little-endian length and tool id.
inline std::string Reply(u16 tool, const std::string& payload)
{
    const u32 length = static_cast<u32>(payload.size() + 7);
    std::string f;
    for (int shift = 0; shift < 32; shift += 8)
        f.push_back(static_cast<char>((length >> shift) & 0xFF));
    f.push_back('\0');
    f.push_back(static_cast<char>(tool & 0xFF));
    f.push_back(static_cast<char>(tool >> 8));
    return f + payload;
}

class Client {
public:
    explicit Client(u16 port)
    {
        mSocket = SOSocket(SO_PF_INET, SO_SOCK_STREAM, 0);
        SOSockAddrIn addr;
        addr.addr = SO_INADDR_LOOPBACK;
        addr.port = port;
        mConnected = SOConnect(mSocket, &addr) == 0;
        SOFcntl(mSocket, SO_F_SETFL, SO_O_NONBLOCK);
    }
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Connected() const { return mConnected; }
    bool ClosedByPeer() const { return mClosed; }
    s32 Socket() const { return mSocket; }

    void Close()
    {
        if (mSocket >= 0)
            SOClose(mSocket);
        mSocket = -1;
    }

    bool Send(const std::string& bytes)
    {
        size_t sent = 0;
        for (int i = 0; i < 1000 && sent < bytes.size(); ++i) {
            const s32 n = SOSend(mSocket, bytes.data() + sent, static_cast<s32>(bytes.size() - sent), 0);
            if (n > 0)
                sent += static_cast<size_t>(n);
            else if (n != SO_EAGAIN)
                return false;
        }
        return sent == bytes.size();
    }

    // Pumps the listener until `count` bytes arrived or about two seconds passed; then a few more frames to catch
    // anything extra. Returns every byte that arrived.
    std::string Receive(ComListener& link, size_t count)
    {
        std::string got;
        for (int i = 0; i < 2000 && got.size() < count && !mClosed; ++i) {
            link.Update(1.0f / 60.0f);
            Collect(got);
            if (got.size() < count)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Pump(link, got, 5);
        return got;
    }

    // Pumps the listener for a few frames and returns whatever arrived.
    std::string Drain(ComListener& link, int frames = 20)
    {
        std::string got;
        Pump(link, got, frames);
        return got;
    }

    // Pumps the listener until it closes this connection (about two seconds at most).
    bool WaitClosedByPeer(ComListener& link)
    {
        std::string ignored;
        for (int i = 0; i < 2000 && !mClosed; ++i) {
            link.Update(1.0f / 60.0f);
            Collect(ignored);
            if (!mClosed)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return mClosed;
    }

private:
    void Pump(ComListener& link, std::string& got, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            link.Update(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Collect(got);
        }
    }

    void Collect(std::string& got)
    {
        char buf[512];
        for (int i = 0; i < 16; ++i) {
            const s32 n = SORecv(mSocket, buf, sizeof buf, SO_MSG_DONTWAIT);
            if (n > 0) {
                got.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n == 0 || n == SO_ECONNRESET)
                mClosed = true;
            return;
        }
    }

    s32 mSocket = -1;
    bool mConnected = false;
    bool mClosed = false;
};

// Bytes as hex, for readable failures.
inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
        out.push_back(' ');
    }
    return out;
}

} // namespace comtest
