#include "delayclick/DwellBox.h"

#include "base/Log.h"
#include "kit/Accessibility.h"
#include "kit/QtColors.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace dwell {

namespace {

constexpr int kWidth = 320;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 24;
constexpr int kTextLeft = kMargin + kIconSize + kMargin;

QStyle::StandardPixmap iconOf(MessageSink::Box kind)
{
    switch (kind) {
    case MessageSink::Box::Error:
        return QStyle::SP_MessageBoxCritical;
    case MessageSink::Box::Question:
        return QStyle::SP_MessageBoxQuestion;
    case MessageSink::Box::Message:
        break;
    }
    return QStyle::SP_MessageBoxInformation;
}

}  // namespace

DwellBox::DwellBox(const PanelContext& context, MessageSink::Box kind, const QString& caption,
                   const QString& text)
    : DwellPanel(context, caption, {kWidth, 100}, color::clBtnFace, WindowKind::Box)
{
    setAccessibleDialog(this);
    setAccessibleName(caption);
    setAccessibleDescription(text);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Icon"));
    icon->setPixmap(style()->standardIcon(iconOf(kind)).pixmap(kIconSize, kIconSize));
    icon->setGeometry(kMargin, kMargin, kIconSize, kIconSize);

    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("Text"));
    m_text->setWordWrap(true);
    m_text->setFont(panelFont());
    const int textWidth = kWidth - kTextLeft - kMargin;
    const int textHeight = std::max(kIconSize, m_text->heightForWidth(textWidth));
    m_text->setGeometry(kTextLeft, kMargin, textWidth, textHeight);

    const int buttonsTop = kMargin + textHeight + kMargin;
    setClientSize({kWidth, buttonsTop + kButtonHeight + kMargin});

    const bool question = kind == MessageSink::Box::Question;
    m_ok = addButton("BtnOK", buttonRect(true, question, size()), QStringLiteral("OK"),
                     color::clBtnFace);
    bind(m_ok, "ok", color::clBtnFace, [this] { answer(true); }, kRedOnDelay);
    if (question) {
        m_cancel = addButton("BtnCancel", buttonRect(false, question, size()),
                             QStringLiteral("Cancel"), color::clBtnFace);
        bind(m_cancel, "cancel", color::clBtnFace, [this] { answer(false); }, kRedOnDelay);
    }
    actOncePerRest({"ok", "cancel"});
}

QPoint DwellBox::firstPlace(QSize boxSize)
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return area.center() - QPoint(boxSize.width() / 2, boxSize.height() / 2);
}

QRect DwellBox::buttonRect(bool ok, bool question, QSize boxSize)
{
    // Bottom right, OK left of Cancel.
    const int top = boxSize.height() - kMargin - kButtonHeight;
    const int cancelLeft = boxSize.width() - kMargin - kButtonWidth;
    const int left = ok && question ? cancelLeft - kMargin / 2 - kButtonWidth : cancelLeft;
    return {left, top, kButtonWidth, kButtonHeight};
}

void DwellBox::answer(bool ok)
{
    if (m_answered)
        return;
    m_answered = true;
    if (onAnswer)
        onAnswer(ok);
}

void DwellBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        answer(defaultButton() == m_ok);
        return;
    case Qt::Key_Escape:
        answer(m_cancel == nullptr);
        return;
    default:
        DwellPanel::keyPressEvent(event);
    }
}

void DwellBox::closeEvent(QCloseEvent* event)
{
    // The window manager's close: no OK was chosen.
    answer(m_cancel == nullptr);
    event->accept();
}

DwellMessageSink::DwellMessageSink(Platform& platform, const std::string& settingsPath,
                                   const WindowPolicy& windows)
    : m_platform(platform), m_settings(settingsPath), m_windows(windows)
{
}

bool DwellMessageSink::present(Box kind, const std::string& caption, const std::string& text)
{
    // Every box leaves its words in the log too: what went wrong outlives the box.
    log::warning(log::Category::Panels, "box \"" + caption + "\": " + text);
    DwellBox box({m_platform, *this, m_settings, m_windows}, kind,
                 QString::fromStdString(caption), QString::fromStdString(text));
    // Not modal to Qt: a modal window is given the focus by window managers. The panels
    // themselves refuse to act while a box is open (DwellPanel).
    box.setHome(DwellBox::firstPlace(box.size()));
    bool ok = false;
    QEventLoop loop;
    box.onAnswer = [&](bool answer) {
        ok = answer;
        loop.quit();
    };
    m_open = &box;
    box.show();
    box.raise();
    loop.exec();
    m_open = nullptr;
    box.hide();
    return ok;
}

}  // namespace dwell
