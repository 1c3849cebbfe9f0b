#pragma once
// The "Delay Click Mode" check box: a check mark and a caption on a transparent ground
// (the panel's colour shows through). A click flips it; setChecked repaints at once.

#include "base/Colors.h"

#include <QString>
#include <QWidget>

namespace dwell {

class CheckRadioBox : public QWidget {
    Q_OBJECT
public:
    explicit CheckRadioBox(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    void setTextColor(TColor color);

    QSize sizeHint() const override;

signals:
    // A click by the user, after the box has flipped.
    void clicked();
    void toggled(bool checked);
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_caption;
    bool m_checked = true;
    bool m_pressed = false;
    TColor m_textColor = color::clBlack;
};

}  // namespace dwell
