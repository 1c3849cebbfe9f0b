#include "kit/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace dwell {

namespace {
MessageSink* g_errorSink = nullptr;
}

void QtMessageSink::showMessage(const std::string& caption, const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    // A box opened from a stay-on-top panel would otherwise open beneath it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

void showErrorBox(const std::exception& e)
{
    const std::string text = errorBoxText(e);
    if (g_errorSink) {
        g_errorSink->showMessage(kAppTitle, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kAppTitle),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

void setErrorSink(MessageSink* sink)
{
    g_errorSink = sink;
}

MessageSink* errorSink()
{
    return g_errorSink;
}

}  // namespace dwell
