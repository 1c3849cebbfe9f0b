// Where what is learned is kept: the user's data folder, private.

#include "predict/LearnedFolder.h"

#include "LearnedTempDir.h"

#include <gtest/gtest.h>

namespace dwell {
namespace {

TEST(LearnedFolder, TheUsersDataFolderAndNeverARelativeOne)
{
    struct Row {
        const char* xdg;
        const char* home;
        const char* path;
    } rows[] = {
        {"/data", "/home/u", "/data/dwellpad"},
        {nullptr, "/home/u", "/home/u/.local/share/dwellpad"},
        {"relative", "/home/u", "/home/u/.local/share/dwellpad"},
        {"", "/home/u", "/home/u/.local/share/dwellpad"},
        {nullptr, nullptr, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LearnedFolder::pathFor(r.xdg, r.home), r.path)
            << (r.xdg ? r.xdg : "(unset)") << " " << (r.home ? r.home : "(unset)");
}

TEST(LearnedFolder, FilesAndTheFolderAreTheUsersAlone)
{
    test::LearnedTempDir dir;
    const LearnedFolder folder = dir.folder();
    std::string error;
    ASSERT_TRUE(folder.writeFile("words.txt", "a\t1\n", error)) << error;
    EXPECT_EQ(test::LearnedTempDir::mode(folder.path()), 0700);
    EXPECT_EQ(test::LearnedTempDir::mode(dir.file("words.txt")), 0600);
    EXPECT_EQ(folder.readFile("words.txt").value_or(""), "a\t1\n");
    ASSERT_TRUE(folder.makePrivateFile("model.db", error)) << error;
    EXPECT_EQ(test::LearnedTempDir::mode(dir.file("model.db")), 0600);
    ASSERT_TRUE(folder.removeFile("words.txt", error));
    EXPECT_FALSE(folder.readFile("words.txt").has_value());
    EXPECT_TRUE(folder.removeFile("words.txt", error)) << "removing what is gone is no error";
}

TEST(LearnedFolder, NoFolderSaysWhatToSet)
{
    std::string error;
    EXPECT_FALSE(LearnedFolder("").make(error));
    EXPECT_NE(error.find("HOME"), std::string::npos) << error;
}

}  // namespace
}  // namespace dwell
