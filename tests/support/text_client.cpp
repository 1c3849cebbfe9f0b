// text-client: a plain Qt text editor for the end-to-end tests, titled "text-target". It
// starts holding the text given as its second argument, all of it selected, and writes its
// whole text to the file named by its first argument whenever the text changes, so a test
// can read back what editing shortcuts (Copy, Cut, Paste) did in a real application.

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("text-target"));
    edit.setPlainText(QString::fromUtf8(argv[2]));
    edit.selectAll();
    QObject::connect(&edit, &QPlainTextEdit::textChanged, [&] {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(edit.toPlainText().toUtf8());
    });
    edit.resize(400, 150);
    edit.move(700, 600);
    edit.show();
    return app.exec();
}
