#pragma once
// A static text whose colour fades continuously from its text colour to a second colour
// and back, in BetweenColors steps each way.
//
// The fade runs all day on a panel that is otherwise at rest, so it is built to cost next
// to nothing: one coarse timer per label, running only while the label is visible, ticking
// once per colour step; a step that does not change the colour paints nothing; a step that
// does repaints this label's rectangle alone, never the panel. For that the label keeps a
// copy of what lies beneath it (the panel's colour, its picture, the frame's lines), taken
// once outside any paint, and each of its few colours drawn over that copy once; a step
// then only copies a finished picture. The copy is taken again when the label's size,
// place or palette changes; whatever the panel draws beneath a label must not change
// otherwise.

#include "base/Colors.h"
#include "base/Contrast.h"

#include <QColor>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;

namespace dwell {

// The fade of the panels' titles: from navy, which reads on every pale panel, out to a mid
// blue that still reads at 3:1 on the panels' sky blue and on the foot of the mouse panel's
// oval. The titles' own colour in the designs, the pale caption blue, all but vanishes on
// those panels.
inline constexpr TColor kTitleInk = color::clNavy;
inline constexpr TColor kTitleFadedInk = 0xB06030;  // (48, 96, 176)

class FadingLabel : public QWidget {
    Q_OBJECT
public:
    explicit FadingLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // The text fades from `from` to `to` and back. Defaults: the titles' ink (above).
    void setColors(TColor from, TColor to);
    // Steps from one colour to the other (12 on the keyboard titles, 16 on the credits).
    void setBetweenColors(int steps);
    int betweenColors() const { return m_steps; }
    // A step of 0.4 s takes a title out and back through twelve colours in 9.6 s, a calm
    // pulse that never stops. Each step costs the program a wake-up and a repaint (about
    // 0.2 ms of a core on the machine the benchmark ran on): at this pace the fade keeps a
    // panel at rest under a thousandth of a core (bench/README.md).
    static constexpr int kStepMs = 400;
    // Milliseconds per step; kStepMs by default.
    void setStepInterval(int ms);
    int stepInterval() const;
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool on);
    // On (the default), the label paints finished pictures over its copy of what lies
    // beneath it; off, it draws its text over the panel at every paint, as a plain
    // transparent label does (the panel repaints beneath it at every step).
    void setCachesFrames(bool on);
    bool cachesFrames() const { return m_cachesFrames; }

    // The colour the text is painted in right now.
    QColor currentColor() const;
    // The colour at a distance from the text colour: 0 (the text colour) .. betweenColors.
    QColor colorAt(int distance) const;
    // Whether the fade is running (visible labels only).
    bool isFading() const;
    // Advances the fade by one step; the timer calls it.
    void step();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Forgets the layout, the copy of the background and the pictures.
    void invalidate();
    // Forgets the copy of the background and the pictures drawn over it.
    void forgetBackground();
    // Takes the copy of what lies beneath the label, when there is none. Never called from
    // a paint event: it renders the panel.
    void captureBackground();
    // How far the fade is from the text colour: 0..m_steps.
    int distance() const;
    void paintText(QPainter& p, const QColor& color);

    QString m_text;
    TColor m_from = kTitleInk;
    TColor m_to = kTitleFadedInk;
    int m_steps = 12;
    int m_position = 0;  // 0..2*m_steps-1: out and back again
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
    QTimer* m_timer;
    // The text laid out once; a step only paints it in another colour.
    QStaticText m_layout;
    bool m_laidOut = false;
    bool m_cachesFrames = true;
    // While true the label paints nothing: the panel is being rendered beneath it.
    bool m_capturing = false;
    // What lies beneath the label, and the label as painted at each distance over it.
    QPixmap m_background;
    std::vector<QPixmap> m_frames;
};

}  // namespace dwell
