#pragma once
// The small sunken box of the delay stepper that shows DelaySeconds: yellow digits on
// blue. Also serves as a plain lowered status box with any text.
//
// A box of its own on the panel, like a button: a press on it stays with it and never drags
// the panel.

#include "base/Colors.h"

#include <QString>
#include <QWidget>

namespace dwell {

class TimePanel : public QWidget {
    Q_OBJECT
public:
    explicit TimePanel(QWidget* parent = nullptr);

    // Shows value in decimal.
    void setValue(int value);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColors(TColor face, TColor text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    TColor m_face = color::clBlue;
    TColor m_textColor = color::clYellow;
};

}  // namespace dwell
