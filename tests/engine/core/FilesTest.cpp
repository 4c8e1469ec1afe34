#include "engine/core/Files.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

// A folder, a missing file and an empty file: only the file gives text, and nothing throws.
TEST(FilesTest, OnlyAFileReadsAsText)
{
    testsupport::TempFolder folder;
    folder.Write("script.txt", std::string("wait 1\r\n\0quit", 14));
    folder.Write("empty.txt", "");
    std::filesystem::create_directories(folder / "sub");

    EXPECT_EQ(ReadFileText(folder / "script.txt"), std::string("wait 1\r\n\0quit", 14));
    EXPECT_EQ(ReadFileText(folder / "empty.txt"), std::string());
    EXPECT_EQ(ReadFileText(folder / "none.txt"), std::nullopt);
    EXPECT_EQ(ReadFileText(folder / "sub"), std::nullopt);
    EXPECT_EQ(ReadFileText(folder.Path()), std::nullopt);
}
