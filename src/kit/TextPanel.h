#pragma once
// The suite's one text box: a framed box showing one line of text, centred. The delay
// stepper shows DelaySeconds in one (yellow digits on blue, lowered), the function keyboard
// the volume, clickdeck its status (black on silver, raised). The text is drawn as a
// caption is: "&&" stands for a single "&".
//
// A box of its own on the panel, like a button: a press on it stays with it and never drags
// the panel. A screen reader reads it as a label with the text it shows, and hears of every
// change.

#include "base/Colors.h"
#include "kit/Bevel.h"

#include <QString>
#include <QWidget>

namespace dwell {

class TextPanel : public QWidget {
    Q_OBJECT
public:
    explicit TextPanel(QWidget* parent = nullptr, Bevel::Style bevel = Bevel::Lowered);

    // Shows value in decimal.
    void setValue(int value);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColors(TColor face, TColor text);
    Bevel::Style bevel() const { return m_bevel; }

    // What the box shows for text: "&&" as "&", a lone "&" dropped.
    static QString shownText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    Bevel::Style m_bevel;
    TColor m_face = color::clBlue;
    TColor m_textColor = color::clYellow;
};

}  // namespace dwell
