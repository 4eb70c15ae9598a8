// A fresh temporary disc directory for the file-system tests, with the file system started over it.
#pragma once

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkFile_local.h"
#include "platform/dvd/DVD.h"
#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class zkFileDiscTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zkfileXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mTop = pattern;
        std::filesystem::create_directories(mTop / "disc");
        DVDSetRoot((mTop / "disc").c_str());
        DVDClearDriveScript();
        DVDSetReadLatency(1);
        DVDClearTransferLog();
        DVDRecordTransfers(true);
        zkRegHandleDVDMessageCB(nullptr);
        zkRegHandleDVDAllClearCB(nullptr);
        zkSetVirtualMemoryHooks(nullptr);
        StartFileSystem(false);
    }
    void TearDown() override
    {
        DVDClearDriveScript();
        Drain();
        EXPECT_EQ(64u, zkFileFreeRequestCount()) << "requests left in the queue";
        DVDRecordTransfers(false);
        DVDSetRoot("data");
        OSSetDevKit(false);
        zkRegHandleDVDMessageCB(nullptr);
        zkRegHandleDVDAllClearCB(nullptr);
        zkSetVirtualMemoryHooks(nullptr);
        std::filesystem::remove_all(mTop);
    }

    // Disc files, or host files as on a development kit.
    static void StartFileSystem(bool devkit)
    {
        OSSetDevKit(devkit);
        zkInitFileSystem();
    }

    // Services until the queue is empty (bounded, so a fault shows as a failure rather than a hang).
    static void Drain()
    {
        for (int i = 0; i < 10000 && zkFileFreeRequestCount() < 64; ++i)
            zkServiceFileSystem();
    }

    static std::vector<u8> Pattern(size_t n, u32 seed = 0)
    {
        std::vector<u8> bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<u8>((i * 131 + i / 251 + seed) & 0xFF);
        return bytes;
    }

    void Write(const char* pName, const std::vector<u8>& bytes)
    {
        std::ofstream out(mTop / "disc" / pName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The transfers the disc made since the last call, as {offset, length} pairs.
    static std::vector<std::pair<u32, u32>> TakeTransfers()
    {
        std::vector<std::pair<u32, u32>> out;
        for (const DVDTransfer& t : DVDGetTransferLog())
            out.emplace_back(t.offset, t.length);
        DVDClearTransferLog();
        return out;
    }

    // How many files can be opened right now (all are closed again).
    static u32 FreeFileCount(const char* pName)
    {
        std::vector<zkFile*> files;
        while (files.size() < 100) {
            zkFile* pFile = zkOpen(pName);
            if (pFile == nullptr)
                break;
            files.push_back(pFile);
        }
        for (zkFile* pFile : files)
            zkClose(pFile);
        return static_cast<u32>(files.size());
    }

    std::filesystem::path mTop;
};
