#pragma once
// A static text whose colour fades continuously from its text colour to a second colour
// and back, in BetweenColors steps each way.
//
// One coarse timer per label, running only while the label is visible: a hidden panel's
// labels cost nothing. Only the colour changes, so a step repaints this label alone.
//
// A label that fills its own background (setFillsBackground) paints every pixel of its
// rectangle: a step then repaints neither the panel nor anything beneath the label, and each
// of its few colours is drawn once and afterwards only copied.

#include "base/Colors.h"

#include <QColor>
#include <QPixmap>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <vector>

class QTimer;

namespace dwell {

class FadingLabel : public QWidget {
    Q_OBJECT
public:
    explicit FadingLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // The text fades from `from` to `to` and back. Defaults: clGradientActiveCaption to the
    // parent's background.
    void setColors(TColor from, TColor to);
    // Steps from one colour to the other (12 on the keyboard titles, 16 on the credits).
    void setBetweenColors(int steps);
    int betweenColors() const { return m_steps; }
    // Milliseconds per step; 200 by default.
    void setStepInterval(int ms);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool on);
    // Fills the label's rectangle with its parent's background colour. Only for a label with
    // nothing else drawn beneath it.
    void setFillsBackground(bool on);
    bool fillsBackground() const { return m_fillsBackground; }

    // The colour the text is painted in right now.
    QColor currentColor() const;
    // Whether the fade is running (visible labels only).
    bool isFading() const;
    // Advances the fade by one step; the timer calls it.
    void step();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void invalidate();
    // How far the fade is from the text colour: 0..m_steps.
    int distance() const;
    QColor backgroundColor() const;
    void paintText(QPainter& p, const QColor& color);

    QString m_text;
    TColor m_from = color::clGradientActiveCaption;
    TColor m_to = color::clBtnFace;
    bool m_toParent = true;
    int m_steps = 12;
    int m_position = 0;  // 0..2*m_steps-1: out and back again
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
    QTimer* m_timer;
    // The text laid out once; a step only paints it in another colour.
    QStaticText m_layout;
    bool m_laidOut = false;
    bool m_fillsBackground = false;
    // With a filled background: the label as painted at each distance, drawn on first use.
    std::vector<QPixmap> m_frames;
    QColor m_background;
};

}  // namespace dwell
