// Without a display, or without the XTest extension, there is no Platform, and the message
// says what to do.

#include "Desktop.h"

namespace dwell {
namespace {

TEST(X11PlatformCreation, NoDisplayGivesAMessageSayingWhatToDo)
{
    struct Row {
        const char* name;
        const char* display;
        const char* says;
    };
    const Row rows[] = {
        {"DISPLAY not set", "", "DISPLAY is not set"},
        {"no server there", ":4097", "Cannot open the X display :4097"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const test::ScopedEnv display("DISPLAY", std::nullopt);
        std::string error;
        EXPECT_EQ(createX11Platform(row.display, error), nullptr);
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
    }
}

TEST(X11PlatformCreation, NoXTestGivesAMessageSayingWhatToDo)
{
    test::XSessionOptions withoutXTest;
    withoutXTest.serverArgs = {"-extension", "XTEST"};
    withoutXTest.windowManager = test::WindowManager::None;
    withoutXTest.layouts = "";
    test::XSession server(withoutXTest);
    std::string error;
    EXPECT_EQ(createX11Platform(server.display(), error), nullptr);
    EXPECT_EQ(error, "XTest extension missing: keys cannot be sent; start the X server with XTEST");
}

}  // namespace
}  // namespace dwell
