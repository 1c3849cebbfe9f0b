#pragma once
// The "Delay Click Mode" check box: a check mark and a caption on a transparent ground
// (the panel's colour shows through). A click flips it; setChecked repaints at once.

#include "base/Colors.h"
#include "kit/HoverControl.h"

#include <QString>

namespace dwell {

class CheckRadioBox : public HoverControl {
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
    // clicked() comes after the box has flipped.
    void toggled(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
    void onClick() override { setChecked(!m_checked); }

private:
    QString m_caption;
    bool m_checked = true;
    TColor m_textColor = color::clBlack;
};

}  // namespace dwell
