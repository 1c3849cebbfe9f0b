#include "launchers/OpenAppChooser.h"

#include "launchers/OpenAppButtons.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace dwell {

namespace {

// The folder the chooser opens in: where it was left last time, else where programs live.
QString& chooserFolder()
{
    static QString folder =
        QDir(QStringLiteral("/usr/bin")).exists() ? QStringLiteral("/usr/bin") : QDir::homePath();
    return folder;
}

}  // namespace

std::unique_ptr<QFileDialog> makeProgramChooser(QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QString::fromUtf8(openapp::kChooserTitle),
                                                chooserFolder());
    // Qt's own dialog: a desktop's native one may block every window of the program, the
    // on-screen keyboards included, and cannot be kept above the stay-on-top panels.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Linux programs carry no ".exe": every file is offered first. The Windows patterns
    // stay for programs that a binary-format handler such as Wine runs.
    const QStringList filters{QStringLiteral("All files (*)"), QStringLiteral("*.exe"),
                              QStringLiteral("*.com"), QStringLiteral("*.bat")};
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.first());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return dialog;
}

std::optional<QString> chooseProgramFile(QWidget* parent)
{
    const std::unique_ptr<QFileDialog> chooser = makeProgramChooser(parent);
    QFileDialog& dialog = *chooser;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    chooserFolder() = dialog.directory().absolutePath();
    return files.first();
}

QString commandWord(const QString& path)
{
    static const QString special = QStringLiteral(" \t\n'\"\\");
    bool plain = !path.isEmpty();
    for (QChar c : path)
        if (special.contains(c))
            plain = false;
    if (plain)
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

std::optional<QString> pickProgram(const FileChooser& chooser, QWidget* parent,
                                   MessageSink& messages)
{
    std::optional<QString> chosen;
    {
        MessageSink::ModalScope open(messages);
        chosen = chooser(parent);
    }
    if (!chosen)
        return std::nullopt;
    return commandWord(*chosen);
}

bool LayeredMessages::present(Box kind, const std::string& caption, const std::string& text)
{
    switch (kind) {
    case Box::Message:
        m_outer.showMessage(caption, text);
        return true;
    case Box::Error:
        m_outer.showError(text);
        return true;
    case Box::Question:
        return m_outer.askOkCancel(caption, text);
    }
    return false;
}

}  // namespace dwell
