#pragma once
// The launcher's button pictures and the notification-area icon, drawn at 32 x 32.

#include <QIcon>
#include <QPixmap>

namespace dwell::pictures {

QPixmap keyboard();      // the full keyboard
QPixmap keyCaps();       // the typing keyboard
QPixmap functionKeys();  // the function keyboard
QPixmap calculator();    // the numeric pad
QPixmap computer();      // the application launcher
QPixmap globe();         // the web-site opener
QPixmap mouse();         // the mouse-click panel
QIcon trayIcon();        // a keyboard with a resting pointer

}  // namespace dwell::pictures
