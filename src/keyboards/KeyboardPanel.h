#pragma once
// The keyboard panel every keyboard is: a panel that never takes the keyboard focus, built
// from data. A keyboard states what it holds (KeyboardPlan: its size and place, its title
// strip, whether it has the 48 character keys and at which height, its other buttons as a
// table of KeyControl rows, its stepper, mode box and roll geometry) and KeyboardPanel builds
// and runs it. What a button does is a KeyAction: the common ones are in namespace
// keyaction; a keyboard adds its own as plain functions next to its table.

#include "delayclick/DwellPanel.h"
#include "keyboards/CharKeys.h"
#include "keys/DirectKeys.h"
#include "keys/keysend.h"

#include <QPixmap>
#include <QRect>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dwell {

class CandidateStrip;
class FadingLabel;
class KeyboardPanel;
class WordPrediction;
struct KeyControl;

// What a button does when it acts, by click or by delay click.
using KeyAction = void (*)(KeyboardPanel& panel, const KeyControl& control, ShapeButton& button);

// Whether a click brings the target window back before acting (and again after it).
enum class FocusReturn : uint8_t { NoReturn, Return, ReturnTwice };
enum class Glyph : uint8_t { None, ArrowUp, ArrowDown, ArrowLeft, ArrowRight };

// What a key is, wherever it is placed: how it looks, its hover tag, and what a click and a
// delay click do with it. The shared keys are defined once in Keys.h; a keyboard that
// deliberately differs names the difference with one of the overrides below.
struct KeyDef {
    const char* caption;
    TColor resting;
    ShapeButton::Shape shape;
    ShapeButton::ShadeStyle shade;
    const char* tag;
    KeyAction action;
    int code;           // what the action presses: a scan code, a digit, a step, ...
    const char* keys;   // the key sequence of keyaction::keys
    FocusReturn focus;  // on a click
    Paint click;        // when a click paints the acting colour
    TColor acting;      // the acting colour: red, navy for Esc
    Paint delay;        // when a delay click paints it
    const char* hint = nullptr;
    Glyph glyph = Glyph::None;

    constexpr KeyDef clickPaints(Paint paint) const { return with(&KeyDef::click, paint); }
    constexpr KeyDef delayPaints(Paint paint) const { return with(&KeyDef::delay, paint); }
    constexpr KeyDef returnsFocus(FocusReturn f) const { return with(&KeyDef::focus, f); }
    constexpr KeyDef actsIn(TColor color) const { return with(&KeyDef::acting, color); }
    constexpr KeyDef acts(KeyAction a) const { return with(&KeyDef::action, a); }
    constexpr KeyDef tagged(const char* t) const { return with(&KeyDef::tag, t); }

private:
    template <typename T, typename V>
    constexpr KeyDef with(T KeyDef::*field, V value) const
    {
        KeyDef changed = *this;
        changed.*field = value;
        return changed;
    }
};

// A key placed on a panel: the key, its control name and its rectangle in the client area.
struct KeyControl : KeyDef {
    const char* name;
    int x, y, w, h;
};

// A plain text beside the buttons, as wide as its text: no behaviour, transparent.
struct PanelLabel {
    const char* name;
    int x, y;
    const char* text;
    TColor color;
};

// The common actions.
namespace keyaction {
void scan(KeyboardPanel&, const KeyControl&, ShapeButton&);   // PressScanCode(code)
void digit(KeyboardPanel&, const KeyControl&, ShapeButton&);  // PressNumpadDigit(code)
void keys(KeyboardPanel&, const KeyControl&, ShapeButton&);   // SendKeys(keys)
void caps(KeyboardPanel&, const KeyControl&, ShapeButton&);   // ToggleCapsLock
void shift(KeyboardPanel&, const KeyControl&, ShapeButton&);  // sticky Shift, all its buttons
void ctrl(KeyboardPanel&, const KeyControl&, ShapeButton&);   // sticky Ctrl, all its buttons
void alt(KeyboardPanel&, const KeyControl&, ShapeButton&);    // sticky Alt, all its buttons
void webOpener(KeyboardPanel&, const KeyControl&, ShapeButton&);
// From Thai to the next input language, or from US English to the next, by the letter the
// panel last asked for ("E" / "T"); the letter flips even when the layout does not change.
void languageNext(KeyboardPanel&, const KeyControl&, ShapeButton&);
// US English or Thai by name ("En" / "Th"), by the name the panel last asked for.
void languageByName(KeyboardPanel&, const KeyControl&, ShapeButton&);
void roll(KeyboardPanel&, const KeyControl&, ShapeButton&);       // roll up to the strip / down
void close(KeyboardPanel&, const KeyControl&, ShapeButton&);      // hide the panel
void startMenu(KeyboardPanel&, const KeyControl&, ShapeButton&);  // PressStartMenu
// The keyboard's own action number `code` (KeyboardPanel::actOwn), for the few controls that
// only one keyboard has.
void own(KeyboardPanel&, const KeyControl&, ShapeButton&);
}  // namespace keyaction

struct KeyboardPlan {
    const char* title;  // the window title (never shown)
    QSize clientSize;
    QPoint firstPosition;
    TColor formColor;
    QRect bevelTop;         // the title strip's frame
    const char* head;       // the fading title
    QRect headRect;         // widened symmetrically when the title needs more room
    int charKeysFirstRowY = 0;  // 0: the panel has no character keys
    // The legends of character key n when this panel draws some differently; may be null.
    KeyLegends (*charKeyLegends)(int n) = nullptr;
    std::span<const KeyControl> controls;
    QRect downTime, panelTime, upTime;
    const char* delayLabel;
    QRect delayLabelRect;
    const char* modeCaption;
    QRect modeRect;
    TColor modeTextColor;
    bool modeWorksByHover;
    // Rolled up: only the title strip, this high, its top this far above the screen's
    // bottom; rolled down: the panel this high at that distance. Both at the left edge.
    int rolledUpHeight, rolledUpTopFromBottom;
    int rolledDownHeight, rolledDownTopFromBottom;
    // Plain labels beside the buttons; may be empty.
    std::span<const PanelLabel> labels = {};
    // The colour of the stepper's label.
    TColor delayLabelColor = color::clBlue;
    // A picture of the client area's size, drawn at run time for the screen's pixel ratio,
    // that lies beneath the frame and every control; null: the form colour shows.
    QPixmap (*background)(QSize size, qreal dpr) = nullptr;
};

class KeyboardPanel : public DwellPanel {
    Q_OBJECT
public:
    // showWebOpener shows the web-site opener (the WWW button).
    KeyboardPanel(const PanelContext& context, const KeyboardPlan& plan,
                  std::function<void()> showWebOpener, QWidget* parent = nullptr);
    ~KeyboardPanel() override;

    const KeyboardPlan& plan() const { return m_plan; }
    const Latches& latches() const { return m_latches; }
    FadingLabel* labelHead() const { return m_labelHead; }
    KeySender& keys() { return m_keys; }
    Latches& latchesForUpdate() { return m_latches; }
    std::function<void()>& webOpener() { return m_showWebOpener; }
    // The window a clicked key brings back first; always empty (see m_targetTitle).
    const std::string& targetTitle() const { return m_targetTitle; }

    // The language this panel last asked for, in its own words ("E"/"T", "En"/"Th").
    const std::string& language() const { return m_language; }
    void setLanguage(std::string language) { m_language = std::move(language); }

    // Every button that shows this modifier's latch.
    const std::vector<ColorTarget*>& latchButtons(Modifier modifier) const;

    // The roll toggle: the roll button's caption names the panel's current state.
    void rollToggle(ShapeButton& roll);

    // What a control of keyaction::own does: the keyboard that has such controls gives its
    // actions numbers and acts on them here.
    virtual void actOwn(int action, ShapeButton& button);

    // Lets go of the latched Shift, Ctrl and Alt (their buttons show it).
    void releaseLatches();

    // Word prediction for this keyboard: a candidate strip docked to it, told of every key.
    void enablePrediction(WordPrediction& prediction);
    CandidateStrip* candidateStrip() const { return m_strip.get(); }

protected:
    // A hidden keyboard holds nothing: its latched Shift, Ctrl and Alt go up (and show so
    // when it is shown again), so that no other panel's keys arrive modified by a key the
    // user cannot see. Caps Lock is a lock the desktop shows: it stays.
    void hideEvent(QHideEvent* event) override;
    // The candidate strip follows the keyboard.
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addControl(const KeyControl& control, ShapeButton* button);
    KeyControl charKeyControl(int n) const;
    // Tells word prediction what the control's action did to the text.
    void noteTyping(const KeyControl& control);

    const KeyboardPlan& m_plan;
    KeySender m_keys;
    std::function<void()> m_showWebOpener;
    Latches m_latches;
    std::string m_language;
    // The window ReturnFocusToTarget brings back before a clicked key. Nothing sets it: the
    // panel never takes the focus, so the focus is already where the key must go.
    std::string m_targetTitle;
    FadingLabel* m_labelHead = nullptr;
    std::vector<ColorTarget*> m_latchButtons[3];
    WordPrediction* m_prediction = nullptr;
    std::unique_ptr<CandidateStrip> m_strip;
};

}  // namespace dwell
