#include "launchers/OpenApp.h"

#include "base/Messages.h"
#include "kit/Bevel.h"
#include "kit/QtColors.h"
#include "launchers/AppPictures.h"
#include "launchers/OpenAppButtons.h"
#include "launchers/ProgramStart.h"
#include "platform/Platform.h"
#include "settings/Settings.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace dwell {

namespace {

using namespace openapp;

QRect rectOf(Place p)
{
    return {p.x, p.y, p.width, p.height};
}

bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// The desktop's sans-serif is wider than the face this layout was drawn for: a caption that
// does not fit its button ("Open This Application", a long custom name) is drawn a little
// smaller rather than cut at both ends.
void fitCaption(ShapeButton* button, const QFont& panelFont)
{
    constexpr int kMinPixels = 8;
    // The button draws its caption inside a margin of 3 on each side.
    const int room = button->width() - 6;
    QFont font = panelFont;
    while (font.pixelSize() > kMinPixels
           && QFontMetrics(font).horizontalAdvance(button->caption()) > room)
        font.setPixelSize(font.pixelSize() - 1);
    button->setFont(font);
}

}  // namespace

TFormOpenApp::TFormOpenApp(const PanelContext& context, QWidget* parent)
    : OwnMessages(context.messages),
      DwellPanel(withOwnMessages(context), QString::fromLatin1(kTitle),
                 {kPanel.width, kPanel.height}, color::clActiveCaption, WindowKind::TakesFocus,
                 parent)
{
    setHome({kPanel.x, kPanel.y});

    auto* bevelTop = new Bevel(this, Bevel::Lowered);
    bevelTop->setObjectName(QStringLiteral("BevelTop"));
    bevelTop->setGeometry(rectOf(kBevelTop));
    auto* head = new QLabel(QString::fromLatin1(kHeadText), this);
    head->setObjectName(QStringLiteral("LabelHead"));
    head->setTextFormat(Qt::PlainText);
    head->setGeometry(rectOf(kLabelHead));
    head->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette headPalette = head->palette();
    headPalette.setColor(QPalette::WindowText, toQColor(color::clYellow));
    head->setPalette(headPalette);

    // The frames lie beneath the buttons and let presses through to the panel's drag.
    for (const GroupBox& box : kGroupBoxes) {
        auto* frame = new QGroupBox(QString::fromLatin1(box.caption), this);
        frame->setObjectName(QString::fromLatin1(box.name));
        frame->setGeometry(rectOf(box.place));
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_edit->setGeometry(rectOf(kEdit));

    ShapeButton* close =
        addButton("BtnClose", rectOf(kClose), QStringLiteral("Close This Form"), color::clBtnFace);
    bind(close, "close", color::clBtnFace, [this] { hide(); }, kNoFeedback);

    // The program buttons show a picture only; the kind of program is there for screen
    // readers.
    for (const ProgramButton& pb : kProgramButtons) {
        ShapeButton* b = addButton(pb.name, rectOf(pb.place), QString(), color::clBtnFace);
        b->setGlyph(drawAppPicture(pb.picture, kAppPictureSize, devicePixelRatioF()));
        b->setAccessibleName(QString::fromLatin1(pb.what));
        bind(b, pb.tag, color::clBtnFace, [this, &pb] { startFromKey(pb.key, pb.what); },
             kRedOnDelay);
        actOncePerRest({pb.tag});
    }

    ShapeButton* otherSet = addButton("BtnOtherSet", rectOf(kOtherSet), QStringLiteral("..."),
                                      color::clBtnFace, ShapeButton::Rectangle);
    ShapeButton* otherOpen =
        addButton("BtnOtherOpen", rectOf(kOtherOpen), QStringLiteral("Open This Application"),
                  color::clBtnFace, ShapeButton::Rectangle);
    ShapeButton* otherClear =
        addButton("BtnOtherClear", rectOf(kOtherClear), QStringLiteral("Clear"), color::clBtnFace,
                  ShapeButton::Rectangle);
    for (ShapeButton* b : {close, otherOpen, otherClear})
        fitCaption(b, font());
    bind(otherClear, "otherclear", color::clBtnFace, [this] { m_edit->clear(); }, kNoFeedback);
    bind(otherSet, "otherset", color::clBtnFace, [this] { pickFile(); }, kNoFeedback);
    bind(otherOpen, "otheropen", color::clBtnFace, [this] { openOther(); }, kNoFeedback);
    actOncePerRest({"otherset", "otheropen", kCustomSetTag});

    for (int i = 0; i < 4; ++i) {
        const CustomSlot& slot = kCustomSlots[i];
        m_customButtons[i] = addButton(slot.name, rectOf(customPlace(slot)),
                                       QString::fromLatin1(kNoName), color::clBtnFace);
        bind(m_customButtons[i], slot.tag, color::clBtnFace,
             [this, &slot] { startFromKey(slot.appKey, slot.what); }, kRedOnDelay);
        actOncePerRest({slot.tag});
    }
    for (const CustomSlot& slot : kCustomSlots) {
        ShapeButton* set =
            addButton(slot.setName, rectOf(customSetPlace(slot)), QStringLiteral("..."),
                      color::clBtnFace, ShapeButton::Rectangle);
        bind(set, kCustomSetTag, color::clBtnFace, [this] { openSetup(); }, kNoFeedback);
    }

    // The setup shares this panel's settings object; it is modal to this panel only.
    m_setup = new CustomAppSetup(DwellPanel::context(), this);
    m_setup->onClosed = [this](bool saved) { setupClosed(saved); };
}

TFormOpenApp::~TFormOpenApp()
{
    // The setup reports its hiding to this panel: it goes first.
    m_setup->onClosed = nullptr;
    delete m_setup;
}

void TFormOpenApp::setFileChooser(FileChooser chooser)
{
    m_chooser = chooser;
    m_setup->setFileChooser(std::move(chooser));
}

void TFormOpenApp::FormShow()
{
    DwellPanel::FormShow();
    refreshCaptions();
    // The line is typed into with the on-screen keyboards, which never take the focus: the
    // keys they send must land here.
    activateWindow();
    m_edit->setFocus();
}

void TFormOpenApp::refreshCaptions()
{
    for (int i = 0; i < 4; ++i) {
        m_customButtons[i]->setCaption(QString::fromStdString(
            settings().readString(ini::OpenProgram, kCustomSlots[i].nameKey, kNoName)));
        fitCaption(m_customButtons[i], font());
    }
}

void TFormOpenApp::startFromKey(const char* key, const char* what)
{
    const std::string commandLine = settings().readString(ini::OpenProgram, key, "");
    // A button that starts nothing would leave the user guessing: say which key of which
    // file gives it its program.
    if (blank(commandLine))
        throw AppError(std::string("No program is set for ") + what + ": [" + ini::OpenProgram
                       + "] " + key + " in " + settings().path());
    startProgram(platform(), commandLine);
}

void TFormOpenApp::openOther()
{
    const std::string commandLine = m_edit->text().toStdString();
    // An empty line is nothing to start, and nothing to say.
    if (!blank(commandLine))
        startProgram(platform(), commandLine);
}

void TFormOpenApp::pickFile()
{
    // Nothing else may match the hover tag in this tick once the chooser has been open.
    delayClick().clearHoverTag();
    if (const auto word = pickProgram(m_chooser, this, messages()))
        m_edit->setText(*word);
}

void TFormOpenApp::openSetup()
{
    if (m_setupOpen)
        return;
    // Open until the setup hides; the panel's own delay clicks wait meanwhile, and the
    // control that opened it waits for the pointer to leave.
    m_setupOpen.emplace(messages());
    // Beside the open keyboard, which its fields are typed with; over this panel when none is.
    m_setup->setHome(pos());
    showPanel(m_setup);
}

void TFormOpenApp::setupClosed(bool saved)
{
    m_setupOpen.reset();
    if (saved)
        refreshCaptions();
}

}  // namespace dwell
