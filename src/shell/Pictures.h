#pragma once
// The launcher's button pictures, 32 x 32 drawn at a pixel ratio, and the notification-area
// icon.

#include <QIcon>
#include <QPixmap>

namespace dwell::pictures {

QPixmap keyboard(qreal dpr);      // the full keyboard
QPixmap keyCaps(qreal dpr);       // the typing keyboard
QPixmap functionKeys(qreal dpr);  // the function keyboard
QPixmap calculator(qreal dpr);    // the numeric pad
QPixmap computer(qreal dpr);      // the application launcher
QPixmap globe(qreal dpr);         // the web-site opener
QPixmap mouse(qreal dpr);         // the mouse-click panel
QIcon trayIcon();                 // a keyboard with a resting pointer

}  // namespace dwell::pictures
