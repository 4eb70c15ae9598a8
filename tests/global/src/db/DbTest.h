// The game database tests' common ground: an empty temporary disc for the option files, a clean global
// configuration, the default upward services and the trade-show build off.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/db/DbServices.h"
#include "global/src/db/GameSettings.h"
#include "platform/dvd/DVD.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zkdbXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDisc = pattern;
        DVDSetRoot(mDisc.c_str());
        zkInitFileSystem();
        Config::Global().Clear();
        ResetDbServices();
        g_kiosk_Build = false;
        zkSetRandomSeed(1234, &zkDefaultSeed);
    }
    void TearDown() override
    {
        ResetDbServices();
        g_kiosk_Build = false;
        Config::Global().Clear();
        DVDSetRoot("data");
        std::filesystem::remove_all(mDisc);
    }
    void Write(const char* pName, const char* pText) { std::ofstream(mDisc / pName) << pText; }

    std::filesystem::path mDisc;
};

// The file form of a record, written into a buffer of exactly its size that starts out 0xAA, so padding that
// is not written shows.
template <typename Record>
std::vector<u8> FileBytes(const Record& record)
{
    std::vector<u8> bytes(Record::kFileSize, 0xAA);
    zkBEWriter out(bytes.data(), Record::kFileSize);
    record.Write(out);
    EXPECT_FALSE(out.Failed());
    EXPECT_EQ(Record::kFileSize, out.Offset()) << "the writer fills the record's file size exactly";
    return bytes;
}

// A record read back from its file form.
template <typename Record>
Record FromBytes(const std::vector<u8>& bytes)
{
    Record record;
    zkBEReader in(bytes.data(), static_cast<u32>(bytes.size()));
    record.Read(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(Record::kFileSize, in.Offset());
    return record;
}
