// The yardstick of the start-up and memory figures: the least a Qt 6 Widgets program does to
// put one window on the screen. One frameless window of the launcher's size and colour with
// one caption, nothing else: no timers, no tray icon, no settings, no X11 work of our own.
// bench/perf.sh measures it in the same run as tapdeck.

#include <QApplication>
#include <QLabel>
#include <QPalette>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Dwellpad"));
    window.setWindowTitle(QStringLiteral("QtOneWindow"));
    window.setAlignment(Qt::AlignCenter);
    window.setFixedSize(182, 316);
    window.move(371, 147);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xa6, 0xca, 0xf0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    return app.exec();
}
