#include "KFullMain.h"

#include "keyboards/KeyPictures.h"
#include "kit/Bevel.h"
#include "kit/FadingLabel.h"
#include "kit/QtColors.h"
#include "kit/ShowHideAnimation.h"
#include "kit/TimePanel.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace dwell {

using namespace kfull;

namespace {

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

qreal screenPixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

int primaryScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// The arrow keys are 33 x 25: a 30 x 30 arrow would be cut, so it is drawn to fit.
constexpr QSize kArrowSize{22, 22};

struct ArrowKey {
    const char* name;
    ArrowDirection direction;
};
constexpr ArrowKey kArrowKeys[] = {
    {"BtnUp", ArrowDirection::Up},
    {"BtnDown", ArrowDirection::Down},
    {"BtnLeft", ArrowDirection::Left},
    {"BtnRight", ArrowDirection::Right},
};

}  // namespace

TFormKFull::TFormKFull(Platform& platform, MessageSink& messages,
                       std::function<void()> showWebOpener, Settings* settings, QWidget* parent)
    : DwellPanel(QStringLiteral("FormKeyFull"), QSize(kClientWidth, kClientHeight),
                 color::clSkyBlue, WindowKind::ToolNoFocus, settings, parent),
      m_platform(platform),
      m_keys(platform, messages),
      m_showWebOpener(std::move(showWebOpener))
{
    move(kFirstX, kFirstY);

    // The top strip: all that stays visible when the panel is rolled up.
    auto* bevelTop = new Bevel(this, Bevel::Lowered);
    bevelTop->setObjectName(QStringLiteral("BevelTop"));
    bevelTop->setGeometry(8, 4, 777, 14);
    m_labelHead = new FadingLabel(this);
    m_labelHead->setObjectName(QStringLiteral("LabelHead"));
    m_labelHead->setText(QStringLiteral("NORMAL KEYBOARD"));
    // 108 wide cuts the title's first and last letters in the desktop's sans-serif, which
    // is wider than the face this layout was drawn for: the label grows by the same amount
    // on both sides, so the title stays centred where it was placed.
    const int titleWidth = m_labelHead->fontMetrics().horizontalAdvance(m_labelHead->text()) + 2;
    const int grow = (std::max(0, titleWidth - 108) + 1) / 2;
    m_labelHead->setGeometry(352 - grow, 4, 108 + 2 * grow, 14);
    m_labelHead->setBetweenColors(12);
    m_labelHead->setAlignment(Qt::AlignCenter);

    const qreal dpr = screenPixelRatio();
    for (int n = 0; n < int(kCharKeys.size()); ++n) {
        const Control control = charKeyControl(n);
        const QByteArray name = "Btn" + QByteArray::number(n);
        ShapeButton* key = addButton(name.constData(),
                                     QRect(control.x, control.y, control.w, control.h),
                                     QString(), control.resting, control.shape, control.shade);
        key->setGlyph(drawKeyPicture(kCharKeys[n].legends, kKeyPictureSize, dpr));
        addControl(control, key);
    }
    for (const Control& control : kControls) {
        ShapeButton* button = addButton(control.name,
                                        QRect(control.x, control.y, control.w, control.h),
                                        fromUtf8(control.caption), control.resting,
                                        control.shape, control.shade);
        if (control.hint)
            button->setToolTip(fromUtf8(control.hint));
        addControl(control, button);
    }
    for (const ArrowKey& arrow : kArrowKeys)
        button(arrow.name)->setGlyph(drawArrowPicture(arrow.direction, kArrowSize, dpr));

    // The delay stepper and its label.
    ShapeButton* down = addButton("BtnDownTime", QRect(648, 24, 17, 17), QStringLiteral("<"),
                                  color::clYellow);
    auto* panelTime = new TimePanel(this);
    panelTime->setObjectName(QStringLiteral("PanelTime"));
    panelTime->setGeometry(668, 24, 17, 17);
    panelTime->setValue(1);  // until the first show reads the file
    ShapeButton* up = addButton("btnUpTime", QRect(688, 24, 17, 17), QStringLiteral(" >"),
                                color::clYellow);
    bindStepper(down, panelTime, up);

    auto* label2 = new QLabel(QStringLiteral("Delay Time"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(712, 24, 73, 14);  // 53 wide cuts "Delay Time" in a sans-serif face
    label2->setFont(panelFont());
    label2->setAttribute(Qt::WA_TranslucentBackground);
    label2->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label2->palette();
    palette.setColor(QPalette::WindowText, toQColor(color::clBlue));
    label2->setPalette(palette);

    CheckRadioBox* radioDelay =
        addModeBox("RadioDelay", QRect(656, 184, 129, 17), QStringLiteral("Delay Click Mode"));
    radioDelay->setTextColor(color::clRed);
    bindModeBox(radioDelay, true);

    auto* animation = new ShowHideAnimation(this);
    animation->setObjectName(QStringLiteral("AnimationEffect1"));

    // FormCreate: the panel starts in US English.
    SwitchKeyboardLayout(m_platform, 'E');
    m_languageLetter = "E";
}

void TFormKFull::addControl(const Control& control, ShapeButton* button)
{
    auto onClick = [this, control, button] {
        if (control.focusReturn)
            m_keys.ReturnFocusToTarget(m_targetTitle);
        if (control.clickPaint == ClickPaint::Before)
            button->setColor(control.feedback);
        act(control, button);
        if (control.clickPaint == ClickPaint::After)
            button->setColor(control.feedback);
        if (focusReturnsAfter(control))
            m_keys.ReturnFocusToTarget(m_targetTitle);
    };
    auto onDelay = [this, control, button] {
        if (control.delayPaints)
            button->setColor(control.feedback);
        act(control, button);
    };
    bind(button, control.tag, control.resting, std::move(onClick), std::move(onDelay),
         keepsColourOnHover(control.action) ? Hover::KeepColor : Hover::Yellow);
}

void TFormKFull::act(const Control& control, ShapeButton* button)
{
    switch (control.action) {
    case Action::Scan:
        PressScanCode(m_platform, control.code);
        break;
    case Action::Digit:
        PressNumpadDigit(m_platform, control.code);
        break;
    case Action::Keys:
        m_keys.SendKeys(control.keys, true);
        break;
    case Action::Caps:
        ToggleCapsLock(m_keys, m_latches.CapsLatched, *button);
        break;
    case Action::Shift:
        ToggleStickyModifier(m_platform, Modifier::Shift, m_latches.ShiftLatched,
                             {this->button("BtnSHift")});
        break;
    case Action::Ctrl:
        ToggleStickyModifier(m_platform, Modifier::Ctrl, m_latches.CtrlLatched,
                             {this->button("BtnCtrlL"), this->button("BtnCtrlR")});
        break;
    case Action::Alt:
        ToggleStickyModifier(m_platform, Modifier::Alt, m_latches.AltLatched,
                             {this->button("BtnALTL"), this->button("BtnaltR")});
        break;
    case Action::Language:
        languageToggle();
        break;
    case Action::WebOpener:
        if (m_showWebOpener)
            m_showWebOpener();
        break;
    case Action::Roll:
        rollToggle();
        break;
    case Action::Close:
        hide();
        break;
    }
}

void TFormKFull::languageToggle()
{
    // The letter flips even when the layout call changes nothing.
    if (m_languageLetter != "E") {
        SwitchKeyboardLayout(m_platform, 'E');
        m_languageLetter = "E";
    } else {
        SwitchKeyboardLayout(m_platform, 'T');
        m_languageLetter = "T";
    }
}

void TFormKFull::rollToggle()
{
    // The roll button's caption names the panel's current state.
    ShapeButton* roll = button("BtnRoll");
    const int screenHeight = primaryScreenHeight();
    if (roll->caption() == QLatin1String("RollDown")) {
        roll->setCaption(QStringLiteral("RollUp"));
        setClientSize(QSize(kClientWidth, kRolledUpHeight));
        move(0, screenHeight - kRolledUpTopFromBottom);
    } else if (roll->caption() == QLatin1String("RollUp")) {
        setClientSize(QSize(kClientWidth, kRolledDownHeight));
        roll->setCaption(QStringLiteral("RollDown"));
        move(0, screenHeight - kRolledDownTopFromBottom);
    }
}

void TFormKFull::FormShow()
{
    DwellPanel::FormShow();
    SwitchKeyboardLayout(m_platform, 'E');
    m_languageLetter = "E";
}

}  // namespace dwell
