#pragma once
// The one fixture every panel's gui test starts from: a setting.ini of its own in a
// temporary folder, a recording platform, recorded message boxes, and the panel context
// built from them. The pointer is played by emitting a control's enter, click and leave.

#include "QtTestMain.h"

#include "kit/HoverControl.h"
#include "kit/PanelContext.h"
#include "platform/RecordingPlatform.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace dwell::test {

template <class PlatformType = RecordingPlatform>
class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("setting.ini")).toStdString();
        settings = std::make_unique<Settings>(path);
    }

    // The context of a panel under test: a panel keeps it for its whole life.
    PanelContext context() { return {platform, messages, *settings}; }
    // The context of a second panel whose setting.ini no one can write, not even root (its
    // folder is a regular file), on a platform of its own; its boxes are recorded in messages.
    PanelContext unwritableContext()
    {
        const std::string blocker = dir.filePath(QStringLiteral("not-a-folder")).toStdString();
        std::ofstream(blocker) << "x";
        unwritable = std::make_unique<Settings>(blocker + "/setting.ini");
        return {unwritablePlatform, messages, *unwritable};
    }

    void writeFile(const std::string& text) { std::ofstream(path) << text; }
    void writeDelay(int seconds)
    {
        writeFile("[Keyboard]\nDelay Click=" + std::to_string(seconds) + "\n");
    }
    std::string readFile() const
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the work the panels handed to other threads (which the recorder only queued)
    // and delivers its answers, as the event loop would; what an answer starts, too.
    void finishBackgroundWork()
    {
        do {
            platform.runQueuedWork();
            QCoreApplication::sendPostedEvents();
        } while (platform.queuedWork() > 0);
    }

    static void enter(HoverControl* c) { emit c->entered(); }
    static void leave(HoverControl* c) { emit c->left(); }
    // A click with the pointer resting on the control, as a real click comes.
    static void clickOn(HoverControl* c)
    {
        emit c->entered();
        emit c->clicked();
        emit c->left();
    }

    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<Settings> settings;
    PlatformType platform;
    // Every box the panels show: their own messages, questions and the error box.
    RecordingMessages messages;
    // What unwritableContext() made.
    std::unique_ptr<Settings> unwritable;
    RecordingPlatform unwritablePlatform;
};

}  // namespace dwell::test
