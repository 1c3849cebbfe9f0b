#include "Kwww.h"

#include "kit/Bevel.h"
#include "kit/QtColors.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace dwell {

namespace {

constexpr QSize kClientSize{534, 134};
constexpr int kLabelX = 16;
constexpr int kEditX = 80;
constexpr int kFrameWidth = 2;

// The help text, exactly as the panel has always shown it (with its five leading blanks).
const char* const kHelpText = "     พิมพ์ชื่อเว็บที่ต้องการ เปิดในช่องว่าง แล้วคลิ๊กที่ Go เพื่อเป็นการ เปิดเว็บไซต์ที่ต้องการ";

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                 TColor textColor)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(textColor));
    label->setPalette(palette);
    return label;
}

}  // namespace

TFormWWW::TFormWWW(const PanelContext& context, QWidget* parent)
    : DwellPanel(context, QStringLiteral("Open Website"), kClientSize, color::clInfoBk,
                 WindowKind::TakesFocus, parent)
{
    // This panel's frame is sunken, unlike the raised frame of the other panels.
    if (auto* frame = findChild<Bevel*>(QString(), Qt::FindDirectChildrenOnly))
        frame->setStyle(Bevel::Lowered);

    auto* bevel1 = new Bevel(this, Bevel::Lowered);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setGeometry(5, 5, 524, 17);
    addLabel(this, "Label5", QStringLiteral("Open Web site"), QRect(224, 8, 120, 13),
             color::clRed);

    for (int i = 0; i < 4; ++i) {
        const int y = 32 + 24 * i;
        const QByteArray n = QByteArray::number(i + 1);
        QLabel* label = addLabel(this, ("Label" + n).constData(),
                                 QStringLiteral("Web site  %1  :").arg(i + 1), QRect(),
                                 color::clBlue);
        // The label ends where its field begins. The desktop's sans-serif is wider than the
        // face this layout was drawn for, so a label that does not fit from x 16 starts
        // further left rather than losing its colon under the field.
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        const int left = std::clamp(kEditX - textWidth - 1, kFrameWidth, kLabelX);
        label->setGeometry(left, y, kEditX - left, 14);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1("Edit" + n));
        edit->setGeometry(kEditX, y, 241, 22);
        m_edits[i] = edit;
    }

    auto* help = addLabel(this, "StaticText1", QString::fromUtf8(kHelpText),
                          QRect(368, 28, 153, 69), color::clGreen);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    const auto addSkyButton = [this](const char* name, QRect geometry, const char* caption) {
        return addButton(name, geometry, QString::fromUtf8(caption), color::clSkyBlue,
                         ShapeButton::RoundRect, ShapeButton::Raised);
    };
    ShapeButton* close = addSkyButton("BtnClose", QRect(448, 103, 41, 22), "ซ่อน");
    ShapeButton* save = addSkyButton("BtnSave", QRect(384, 103, 49, 22), "บันทึก");
    std::array<ShapeButton*, 4> goButtons{};
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "Btnw" + QByteArray::number(i + 1);
        goButtons[i] = addSkyButton(name.constData(), QRect(328, 31 + 24 * i, 25, 22), "Go");
    }

    // Tags in the order they are compared at an activation.
    bind(close, "close", color::clSkyBlue, [this] { hide(); }, kRedOnDelay);
    bind(save, "save", color::clSkyBlue, [this] { BtnSaveClick(); }, kRedOnBoth);
    for (int i = 0; i < 4; ++i) {
        const int line = i + 1;
        const std::string tag = "go" + std::to_string(line);
        bind(goButtons[i], tag, color::clSkyBlue, [this, line] { go(line); }, kRedOnBoth);
        actOncePerRest({tag});
    }

    // Its first show finds it in the middle of the screen; a drag puts it elsewhere.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        setHome({area.x() + (area.width() - width()) / 2,
                 area.y() + (area.height() - height()) / 2});
    }
}

void TFormWWW::FormShow()
{
    for (int i = 0; i < 4; ++i)
        m_edits[i]->setText(QString::fromStdString(settings().readString(ini::Www, kKeys[i], "")));
    DwellPanel::FormShow();
    // The lines are typed into with the on-screen keyboards, which never take the focus:
    // the keys they send must land here.
    activateWindow();
}

void TFormWWW::BtnSaveClick()
{
    // Each line is written at once; a refused write ends the save with the error box.
    for (int i = 0; i < 4; ++i)
        settings().writeString(ini::Www, kKeys[i], m_edits[i]->text().toStdString());
}

void TFormWWW::go(int line)
{
    // The address goes as typed, unchecked: the desktop's handler decides what it opens.
    platform().ShellExecute(edit(line)->text().toStdString(), SW_HIDE);
    hide();
}

}  // namespace dwell
