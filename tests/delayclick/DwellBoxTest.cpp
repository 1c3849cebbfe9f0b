// The programs' own box: answered by a rest or a click on its buttons, by Enter and Esc,
// never by another panel's rest while it is open, and readable by screen readers.

#include "../kit/QtTestMain.h"

#include "delayclick/DwellBox.h"
#include "kit/Accessibility.h"
#include "platform/RecordingPlatform.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace dwell {
namespace {

class DwellBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("setting.ini")).toStdString();
        std::ofstream(path) << "[Keyboard]\nDelay Click=2\n";
        sink = std::make_unique<DwellMessageSink>(platform, path);
    }

    // Asks through the sink; answerWith plays the user once the box is open.
    bool ask(MessageSink::Box kind, const std::function<void(DwellBox&)>& answerWith)
    {
        QTimer::singleShot(0, [&] {
            DwellBox* box = sink->openBox();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
            answerWith(*box);
        });
        switch (kind) {
        case MessageSink::Box::Question:
            return sink->askOkCancel("ShutDown: Are you sure?", "Shut the computer down?");
        case MessageSink::Box::Error:
            sink->showError("/dev/cdrom: No medium found");
            return true;
        case MessageSink::Box::Message:
            break;
        }
        sink->showMessage("SendKeys", "Invalid KeyName");
        return true;
    }

    QTemporaryDir dir;
    std::string path;
    RecordingPlatform platform;
    std::unique_ptr<DwellMessageSink> sink;
};

void rest(DwellBox& box, ShapeButton* button, int ticks)
{
    emit button->entered();
    for (int i = 0; i < ticks; ++i)
        box.TimerClickTimer();
}

void key(DwellBox& box, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

struct AnswerRow {
    const char* name;
    std::function<void(DwellBox&)> answer;
    bool ok;
};

TEST_F(DwellBoxTest, AQuestionIsAnsweredByRestClickEnterAndEsc)
{
    const AnswerRow rows[] = {
        {"OkByRest", [](DwellBox& b) { rest(b, b.okButton(), 2); }, true},
        {"CancelByRest", [](DwellBox& b) { rest(b, b.cancelButton(), 2); }, false},
        {"OkByClick", [](DwellBox& b) { emit b.okButton()->clicked(); }, true},
        {"CancelByClick", [](DwellBox& b) { emit b.cancelButton()->clicked(); }, false},
        // Cancel is the default: Enter answers it.
        {"Enter", [](DwellBox& b) { key(b, Qt::Key_Return); }, false},
        {"Esc", [](DwellBox& b) { key(b, Qt::Key_Escape); }, false},
        {"WindowManagersClose", [](DwellBox& b) { b.close(); }, false},
    };
    for (const AnswerRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ask(MessageSink::Box::Question, row.answer), row.ok);
        EXPECT_EQ(sink->openBox(), nullptr);
        EXPECT_FALSE(sink->boxOpen());
    }
}

TEST_F(DwellBoxTest, RestingShorterThanTheDelayAnswersNothing)
{
    bool answered = false;
    QTimer::singleShot(0, [&] {
        DwellBox& box = *sink->openBox();
        rest(box, box.okButton(), 1);
        emit box.okButton()->left();
        answered = sink->openBox() == nullptr;
        emit box.cancelButton()->clicked();
    });
    EXPECT_FALSE(sink->askOkCancel("Q", "?"));
    EXPECT_FALSE(answered);
}

TEST_F(DwellBoxTest, MessagesAndErrorsCloseByARestOnOk)
{
    for (MessageSink::Box kind : {MessageSink::Box::Message, MessageSink::Box::Error}) {
        ask(kind, [](DwellBox& b) {
            EXPECT_EQ(b.cancelButton(), nullptr);
            rest(b, b.okButton(), 2);
        });
        EXPECT_EQ(sink->openBox(), nullptr);
    }
}

TEST_F(DwellBoxTest, ItIsOnTopNeverFocusedWhenShownAndReadAsADialog)
{
    installAccessibility();
    ask(MessageSink::Box::Question, [](DwellBox& b) {
        EXPECT_TRUE(b.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(b.testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(b.windowTitle(), "ShutDown: Are you sure?");
        EXPECT_EQ(b.textLabel()->text(), "Shut the computer down?");

        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(&b);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->role(), QAccessible::Dialog);
        EXPECT_EQ(dialog->text(QAccessible::Name), "ShutDown: Are you sure?");
        for (const auto& [button, name] : {std::pair{b.okButton(), "OK"},
                                           std::pair{b.cancelButton(), "Cancel"}}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->role(), QAccessible::Button);
            EXPECT_EQ(a->text(QAccessible::Name), name);
        }
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(b.textLabel());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(QAccessible::Name), "Shut the computer down?");
        // A screen reader's press is a click.
        QAccessible::queryAccessibleInterface(b.cancelButton())
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    });
}

}  // namespace
}  // namespace dwell
