#include "kit/QtMessageSink.h"

#include <QMessageBox>

namespace dwell {

bool QtMessageSink::present(Box kind, const std::string& caption, const std::string& text)
{
    const QMessageBox::Icon icon = kind == Box::Error      ? QMessageBox::Critical
                                   : kind == Box::Question ? QMessageBox::Question
                                                           : QMessageBox::NoIcon;
    const QMessageBox::StandardButtons buttons =
        kind == Box::Question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), buttons);
    // A box opened from a stay-on-top panel would otherwise open beneath it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (kind == Box::Question)
        box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

}  // namespace dwell
