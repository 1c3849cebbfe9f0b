#include "keyboards/KeyboardPanel.h"

#include <QHideEvent>

#include "keyboards/CandidateStrip.h"
#include "keyboards/TypingEffects.h"
#include "keyboards/WordPrediction.h"
#include "kit/Bevel.h"
#include "kit/FadingLabel.h"
#include "kit/ImageForm.h"
#include "kit/QtColors.h"
#include "kit/ShowHideAnimation.h"
#include "kit/TextPanel.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace dwell {

namespace {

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

ArrowDirection arrowOf(Glyph glyph)
{
    switch (glyph) {
    case Glyph::ArrowUp:
        return ArrowDirection::Up;
    case Glyph::ArrowDown:
        return ArrowDirection::Down;
    case Glyph::ArrowLeft:
        return ArrowDirection::Left;
    default:
        return ArrowDirection::Right;
    }
}

void toggleModifier(KeyboardPanel& panel, Modifier modifier, bool& latch)
{
    ToggleStickyModifier(panel.platform(), modifier, latch, panel.latchButtons(modifier));
}

}  // namespace

namespace keyaction {

void scan(KeyboardPanel& p, const KeyControl& c, ShapeButton&)
{
    PressScanCode(p.platform(), c.code);
}
void digit(KeyboardPanel& p, const KeyControl& c, ShapeButton&)
{
    PressNumpadDigit(p.platform(), c.code);
}
void keys(KeyboardPanel& p, const KeyControl& c, ShapeButton&)
{
    p.keys().SendKeys(c.keys, true);
}
void caps(KeyboardPanel& p, const KeyControl&, ShapeButton& b)
{
    ToggleCapsLock(p.keys(), p.latchesForUpdate().CapsLatched, b);
}
void shift(KeyboardPanel& p, const KeyControl&, ShapeButton&)
{
    toggleModifier(p, Modifier::Shift, p.latchesForUpdate().ShiftLatched);
}
void ctrl(KeyboardPanel& p, const KeyControl&, ShapeButton&)
{
    toggleModifier(p, Modifier::Ctrl, p.latchesForUpdate().CtrlLatched);
}
void alt(KeyboardPanel& p, const KeyControl&, ShapeButton&)
{
    toggleModifier(p, Modifier::Alt, p.latchesForUpdate().AltLatched);
}
void webOpener(KeyboardPanel& p, const KeyControl&, ShapeButton&)
{
    if (p.webOpener())
        p.webOpener()();
}
void languageNext(KeyboardPanel& p, const KeyControl&, ShapeButton&)
{
    const char letter = p.language() != "E" ? 'E' : 'T';
    SwitchKeyboardLayout(p.platform(), letter);
    p.setLanguage(std::string(1, letter));
}
void languageByName(KeyboardPanel& p, const KeyControl&, ShapeButton&)
{
    const char* name = p.language() == "En" ? "Th" : "En";
    SelectKeyboardLayout(p.platform(), name);
    p.setLanguage(name);
}
void roll(KeyboardPanel& p, const KeyControl&, ShapeButton& b)
{
    p.rollToggle(b);
}
void close(KeyboardPanel& p, const KeyControl&, ShapeButton&)
{
    p.hide();
}
void startMenu(KeyboardPanel& p, const KeyControl&, ShapeButton&)
{
    PressStartMenu(p.platform());
}
void own(KeyboardPanel& p, const KeyControl& c, ShapeButton& b)
{
    p.actOwn(c.code, b);
}

}  // namespace keyaction

KeyboardPanel::KeyboardPanel(const PanelContext& context, const KeyboardPlan& plan,
                             std::function<void()> showWebOpener, QWidget* parent)
    : DwellPanel(context, QString::fromUtf8(plan.title), plan.clientSize, plan.formColor,
                 WindowKind::ToolNoFocus, parent),
      m_plan(plan),
      m_keys(context.platform, context.messages),
      m_showWebOpener(std::move(showWebOpener))
{
    setPlacementRole(PlacementRole::Keyboard);
    setHome(plan.firstPosition);

    if (plan.background) {
        // Beneath everything, the panel's raised frame included: only the form colour lies
        // lower, and the picture covers it.
        auto* picture = new ImageForm(this);
        picture->setObjectName(QStringLiteral("FormBG"));
        picture->setPicture(plan.background(plan.clientSize, screenPixelRatio()), false);
        picture->lower();
    }

    // The title strip: all that stays visible when the panel is rolled up.
    auto* bevelTop = new Bevel(this, Bevel::Lowered);
    bevelTop->setObjectName(QStringLiteral("BevelTop"));
    bevelTop->setGeometry(plan.bevelTop);
    m_labelHead = new FadingLabel(this);
    m_labelHead->setObjectName(QStringLiteral("LabelHead"));
    m_labelHead->setText(QString::fromUtf8(plan.head));
    // The desktop's sans-serif is wider than the face the layouts were drawn for: a title
    // that needs more room grows by the same amount on both sides, so it stays centred.
    const int titleWidth = m_labelHead->fontMetrics().horizontalAdvance(m_labelHead->text()) + 2;
    const int grow = (std::max(0, titleWidth - plan.headRect.width()) + 1) / 2;
    m_labelHead->setGeometry(plan.headRect.adjusted(-grow, 0, grow, 0));
    // The titles' readable ink rather than the pale caption blue, which vanishes on the
    // panels' sky blue.
    m_labelHead->setColors(kTitleInk, kTitleFadedInk);
    m_labelHead->setBetweenColors(12);
    m_labelHead->setAlignment(Qt::AlignCenter);

    const qreal dpr = screenPixelRatio();
    if (plan.charKeysFirstRowY > 0) {
        for (int n = 0; n < int(kCharKeys.size()); ++n) {
            const KeyControl control = charKeyControl(n);
            const QByteArray name = "Btn" + QByteArray::number(n);
            ShapeButton* key =
                addButton(name.constData(), QRect(control.x, control.y, control.w, control.h),
                          QString(), control.resting, control.shape, control.shade);
            const KeyLegends legends =
                plan.charKeyLegends ? plan.charKeyLegends(n) : kCharKeys[n].legends;
            key->setGlyph(drawKeyPicture(legends, kKeyPictureSize, dpr));
            addControl(control, key);
        }
    }
    for (const KeyControl& control : plan.controls) {
        ShapeButton* button = addButton(
            control.name, QRect(control.x, control.y, control.w, control.h),
            QString::fromUtf8(control.caption), control.resting, control.shape, control.shade);
        if (control.hint)
            button->setToolTip(QString::fromUtf8(control.hint));
        if (control.glyph != Glyph::None)
            button->setGlyph(drawArrowPicture(arrowOf(control.glyph), kArrowSize, dpr));
        addControl(control, button);
    }

    // The delay stepper and its label.
    ShapeButton* down =
        addButton("BtnDownTime", plan.downTime, QStringLiteral("<"), color::clYellow);
    auto* panelTime = new TextPanel(this);
    panelTime->setObjectName(QStringLiteral("PanelTime"));
    panelTime->setGeometry(plan.panelTime);
    panelTime->setValue(1);  // until the first show reads the file
    ShapeButton* up = addButton("btnUpTime", plan.upTime, QStringLiteral(" >"), color::clYellow);
    bindStepper(down, panelTime, up);

    auto* label2 = new QLabel(QString::fromUtf8(plan.delayLabel), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(plan.delayLabelRect);
    label2->setFont(panelFont());
    label2->setAttribute(Qt::WA_TranslucentBackground);
    label2->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label2->palette();
    palette.setColor(QPalette::WindowText, toQColor(plan.delayLabelColor));
    label2->setPalette(palette);

    for (const PanelLabel& text : plan.labels) {
        auto* label = new QLabel(QString::fromUtf8(text.text), this);
        label->setObjectName(QString::fromUtf8(text.name));
        label->setFont(panelFont());
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette textPalette = label->palette();
        textPalette.setColor(QPalette::WindowText, toQColor(text.color));
        label->setPalette(textPalette);
        label->adjustSize();
        label->move(text.x, text.y);
    }

    CheckRadioBox* radioDelay =
        addModeBox("RadioDelay", plan.modeRect, QString::fromUtf8(plan.modeCaption));
    radioDelay->setTextColor(plan.modeTextColor);
    bindModeBox(radioDelay, plan.modeWorksByHover);

    auto* animation = new ShowHideAnimation(this);
    animation->setObjectName(QStringLiteral("AnimationEffect1"));

    // Topmost of the panel's children (it overlaps none of them but its own strip): each
    // step of the fade then paints the title without looking at the other controls.
    m_labelHead->raise();
}

void KeyboardPanel::actOwn(int action, ShapeButton&)
{
    qWarning("keyboards: %s has no action %d of its own", m_plan.title, action);
}

KeyControl KeyboardPanel::charKeyControl(int n) const
{
    // Press (after the focus return), then red on a click; red, then press on a delay click.
    const KeyPlace place = charKeyPlace(n, m_plan.charKeysFirstRowY);
    const KeyDef key{"",
                     color::clWhite,
                     ShapeButton::RoundRect,
                     ShapeButton::Highlight,
                     kCharKeys[n].tag,
                     keyaction::scan,
                     kCharKeys[n].scan,
                     nullptr,
                     FocusReturn::Return,
                     Paint::After,
                     color::clRed,
                     Paint::Before};
    return {key, nullptr, place.x, place.y, kCharKeyWidth, kCharKeyHeight};
}

KeyboardPanel::~KeyboardPanel() = default;

void KeyboardPanel::releaseLatches()
{
    const std::pair<Modifier, bool Latches::*> held[] = {
        {Modifier::Shift, &Latches::ShiftLatched},
        {Modifier::Ctrl, &Latches::CtrlLatched},
        {Modifier::Alt, &Latches::AltLatched},
    };
    for (const auto& [modifier, latch] : held)
        if (m_latches.*latch)
            toggleModifier(*this, modifier, m_latches.*latch);
}

void KeyboardPanel::hideEvent(QHideEvent* event)
{
    DwellPanel::hideEvent(event);
    if (m_strip)
        m_strip->hide();
    if (event->spontaneous())
        return;
    guarded([this] { releaseLatches(); });
}

void KeyboardPanel::showEvent(QShowEvent* event)
{
    DwellPanel::showEvent(event);
    if (m_strip)
        guarded([this] { m_strip->follow(); });
}

void KeyboardPanel::moveEvent(QMoveEvent* event)
{
    DwellPanel::moveEvent(event);
    if (m_strip && isVisible())
        guarded([this] { m_strip->follow(); });
}

void KeyboardPanel::resizeEvent(QResizeEvent* event)
{
    DwellPanel::resizeEvent(event);
    if (m_strip && isVisible())
        guarded([this] { m_strip->follow(); });
}

void KeyboardPanel::enablePrediction(WordPrediction& prediction)
{
    m_prediction = &prediction;
    m_strip = std::make_unique<CandidateStrip>(context(), *this, prediction);
    // Until the strip first reads whether prediction is on, its room is kept free.
    claimBelow(m_strip->height());
    if (isVisible())
        m_strip->follow();
}

void KeyboardPanel::noteTyping(const KeyControl& control)
{
    Prediction& p = m_prediction->prediction();
    KeyState state;
    state.shift = (platform().GetKeyState(vk::Shift) & 0x8000) != 0;
    state.caps = (platform().GetKeyState(vk::Capital) & 1) != 0;
    state.ctrlOrAlt = (platform().GetKeyState(vk::Control) & 0x8000) != 0
                      || (platform().GetKeyState(vk::Menu) & 0x8000) != 0;
    state.thai = platform().GetKeyboardLayoutName() == kLayoutThai;
    const TypingEffect effect = typingEffectOf(control, state);
    switch (effect.kind) {
    case TypingEffect::None:
        return;
    case TypingEffect::Types:
        p.typed(effect.character);
        break;
    case TypingEffect::Backspace:
        p.backspace();
        break;
    case TypingEffect::EndsWordAndMoves:
        p.reset(Prediction::Reset::WordEnds);
        break;
    case TypingEffect::Moves:
        p.reset(Prediction::Reset::CursorMoves);
        break;
    }
    if (m_strip)
        m_strip->refresh();
}

const std::vector<ColorTarget*>& KeyboardPanel::latchButtons(Modifier modifier) const
{
    return m_latchButtons[static_cast<int>(modifier)];
}

void KeyboardPanel::addControl(const KeyControl& control, ShapeButton* button)
{
    Hover hover = Hover::Yellow;
    for (auto [action, modifier] :
         {std::pair{&keyaction::shift, Modifier::Shift},
          std::pair{&keyaction::ctrl, Modifier::Ctrl}, std::pair{&keyaction::alt, Modifier::Alt}}) {
        if (control.action == action) {
            // Its colour shows the latch, so hovering leaves it alone.
            m_latchButtons[static_cast<int>(modifier)].push_back(button);
            hover = Hover::KeepColor;
        }
    }
    auto act = [this, control, button] {
        control.action(*this, control, *button);
        if (m_prediction)
            noteTyping(control);
    };
    auto onClick = [this, control, act] {
        if (control.focus != FocusReturn::NoReturn)
            m_keys.ReturnFocusToTarget(m_targetTitle);
        act();
        if (control.focus == FocusReturn::ReturnTwice)
            m_keys.ReturnFocusToTarget(m_targetTitle);
    };
    bind(button, control.tag, control.resting, std::move(onClick), std::move(act),
         Feedback{control.click, control.delay, control.acting}, hover);
}

void KeyboardPanel::rollToggle(ShapeButton& roll)
{
    const int screenHeight = primaryScreenHeight();
    const int width = m_plan.clientSize.width();
    if (roll.caption() == QLatin1String("RollDown")) {
        roll.setCaption(QStringLiteral("RollUp"));
        setClientSize(QSize(width, m_plan.rolledUpHeight));
        setHome({0, screenHeight - m_plan.rolledUpTopFromBottom});
    } else if (roll.caption() == QLatin1String("RollUp")) {
        setClientSize(QSize(width, m_plan.rolledDownHeight));
        roll.setCaption(QStringLiteral("RollDown"));
        setHome({0, screenHeight - m_plan.rolledDownTopFromBottom});
    }
}

}  // namespace dwell
