// Input languages: XKB groups named by Windows layout identifiers, switched in order, and
// Thai added to the keymap when it is not loaded yet.

#include "Desktop.h"

namespace dwell::test {
namespace {

std::string loadedLayouts(XSession& session)
{
    const std::string query = session.run({"setxkbmap", "-query"});
    const size_t at = query.find("layout:");
    if (at == std::string::npos)
        return {};
    const size_t start = query.find_first_not_of(' ', at + 7);
    return query.substr(start, query.find('\n', start) - start);
}

TEST(X11Layouts, NextLayoutWalksTheGroupsInOrderAndWraps)
{
    Desktop desk("us,th,de");
    for (const char* want : {"00000409", "0000041e", "00000407", "00000409"}) {
        SCOPED_TRACE(want);
        EXPECT_EQ(desk.platform->GetKeyboardLayoutName(), want);
        desk.platform->ActivateKeyboardLayout(HKL_NEXT, KLF_REORDER);
    }
}

TEST(X11Layouts, LoadingThaiAddsItWhenOnlyUsIsLoaded)
{
    Desktop desk("us");
    const std::string file = desk.path("typed.txt");
    desk.session.startCatTerminal(file);
    ASSERT_EQ(desk.platform->GetKeyboardLayoutName(), kLayoutUsEnglish);

    desk.platform->LoadKeyboardLayout(kLayoutThai, KLF_ACTIVATE);
    EXPECT_EQ(desk.platform->GetKeyboardLayoutName(), kLayoutThai);
    EXPECT_EQ(loadedLayouts(desk.session), "us,th");
    EXPECT_EQ(desk.platform->VkKeyScan(U'c'), 0xFFFF);
    desk.tap('A');

    desk.platform->LoadKeyboardLayout(kLayoutUsEnglish, KLF_ACTIVATE);
    EXPECT_EQ(desk.platform->GetKeyboardLayoutName(), kLayoutUsEnglish);
    EXPECT_EQ(desk.platform->VkKeyScan(U'c'), 'C');
    desk.tap('A');
    desk.tap(vk::Return);

    // Loading a layout that is there only selects it: nothing is added twice.
    desk.platform->LoadKeyboardLayout(kLayoutThai, KLF_ACTIVATE);
    EXPECT_EQ(desk.platform->GetKeyboardLayoutName(), kLayoutThai);
    EXPECT_EQ(loadedLayouts(desk.session), "us,th");
    EXPECT_EQ(desk.waitForFile(file, "\u0E1Fa\n"), "\u0E1Fa\n");
}

TEST(X11Layouts, AnUnknownIdentifierChangesNothing)
{
    Desktop desk("us");
    desk.platform->LoadKeyboardLayout("12345678", KLF_ACTIVATE);
    EXPECT_EQ(desk.platform->GetKeyboardLayoutName(), kLayoutUsEnglish);
    EXPECT_EQ(loadedLayouts(desk.session), "us");
}

}  // namespace
}  // namespace dwell::test
