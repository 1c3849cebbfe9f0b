#pragma once
// What screen readers (AT-SPI) learn of the painted controls: a shape button is a push button
// named by its caption (or by its accessible name, for a picture button), a check box a check
// box, and a window marked as a dialog (setAccessibleDialog) a dialog. Installed once per
// program.

class QWidget;

namespace dwell {

void installAccessibility();
void setAccessibleDialog(QWidget* window);

}  // namespace dwell
