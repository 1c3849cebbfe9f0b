// wayland-sink: a full-screen Qt window on the Wayland platform that writes what reaches it
// into the file named by its argument: the text of each key press, and "<click N>" for a
// press of pointer button N (1 left, 2 middle, 3 right). Full screen, so a click anywhere
// lands on it. It touches FILE.focus once it has the keyboard focus, for the test to wait on.

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

class Sink : public QWidget {
public:
    explicit Sink(const QString& file) : m_file(file) {}

protected:
    void keyPressEvent(QKeyEvent* event) override { append(event->text().toUtf8()); }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int button = event->button() == Qt::LeftButton     ? 1
                           : event->button() == Qt::MiddleButton ? 2
                           : event->button() == Qt::RightButton  ? 3
                                                                 : 0;
        append("<click " + QByteArray::number(button) + ">");
    }
    void focusInEvent(QFocusEvent*) override
    {
        QFile focus(m_file + QStringLiteral(".focus"));
        focus.open(QIODevice::WriteOnly);
    }

private:
    void append(const QByteArray& bytes)
    {
        QFile out(m_file);
        if (out.open(QIODevice::Append))
            out.write(bytes);
    }

    QString m_file;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Sink sink(QString::fromLocal8Bit(argv[1]));
    sink.setWindowTitle(QStringLiteral("wayland-sink"));
    sink.setFocusPolicy(Qt::StrongFocus);
    sink.showFullScreen();
    return app.exec();
}
