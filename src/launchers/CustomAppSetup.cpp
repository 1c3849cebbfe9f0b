#include "launchers/CustomAppSetup.h"

#include "kit/QtColors.h"
#include "launchers/OpenAppButtons.h"
#include "launchers/OpenAppValue.h"
#include "platform/linux/CommandLine.h"
#include "settings/Settings.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>

namespace dwell {

namespace {

using namespace openapp;

QRect rectOf(Place p)
{
    return {p.x, p.y, p.width, p.height};
}

// The name a command line's program goes by: the last part of its first word.
std::string programName(const std::string& command)
{
    const auto words = splitCommandLine(command);
    std::string first;
    if (words && !words->empty())
        first = words->front();
    else
        first = command.substr(0, command.find_first_of(" \t"));
    const std::string name = QFileInfo(QString::fromStdString(first)).fileName().toStdString();
    return name.empty() ? first : name;
}

bool blank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

CustomAppSetup::CustomAppSetup(const PanelContext& context, QWidget* parent)
    : OwnMessages(context.messages),
      DwellPanel(withOwnMessages(context), QString::fromUtf8(setup::kTitle),
                 {setup::kWidth, setup::kHeight}, color::clInfoBk, WindowKind::Ordinary, parent)
{
    // A dialog with a frame and a title, unlike the panels; above them, and modal to the
    // launcher that opened it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::WindowModal);
    setPlacementRole(PlacementRole::BesideKeyboard);
    setWindowTitle(QString::fromUtf8(setup::kTitle));

    std::array<ShapeButton*, 4> fileButtons{};
    for (int slot = 1; slot <= 4; ++slot) {
        const QByteArray n = QByteArray::number(slot);
        auto* frame = new QGroupBox(QStringLiteral("Custom Application : %1").arg(slot), this);
        frame->setObjectName(QString::fromLatin1("GroupBox" + n));
        frame->setGeometry(rectOf(setup::slotFrame(slot)));
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);

        auto* nameLabel = new QLabel(QStringLiteral("Name :"), this);
        nameLabel->setGeometry(rectOf(setup::inFrame(slot, setup::kNameLabel)));
        auto* fileLabel = new QLabel(QStringLiteral("File :"), this);
        fileLabel->setGeometry(rectOf(setup::inFrame(slot, setup::kFileLabel)));
        for (QLabel* label : {nameLabel, fileLabel})
            label->setAttribute(Qt::WA_TransparentForMouseEvents);

        auto* name = new QLineEdit(this);
        name->setObjectName(QString::fromLatin1("EditName" + n));
        name->setGeometry(rectOf(setup::inFrame(slot, setup::kName)));
        auto* file = new QLineEdit(this);
        file->setObjectName(QString::fromLatin1("EditFile" + n));
        file->setGeometry(rectOf(setup::inFrame(slot, setup::kFile)));
        m_names[slot - 1] = name;
        m_files[slot - 1] = file;

        fileButtons[slot - 1] =
            addButton(("BtnFile" + n).constData(), rectOf(setup::inFrame(slot, setup::kFileSet)),
                      QStringLiteral("..."), color::clBtnFace, ShapeButton::Rectangle);
    }
    // Typing moves from a slot's name to its file, then to the next slot.
    for (int i = 0; i < 4; ++i) {
        setTabOrder(m_names[i], m_files[i]);
        if (i < 3)
            setTabOrder(m_files[i], m_names[i + 1]);
    }

    ShapeButton* ok =
        addButton("BtnOK", rectOf(setup::kOk), QString::fromUtf8("ตกลง"), color::clBtnFace);
    ShapeButton* cancel = addButton("BtnCancel", rectOf(setup::kCancel), QString::fromUtf8("ยกเลิก"),
                                    color::clBtnFace);

    // Tags in the order they are compared at an activation.
    bind(ok, "ok", color::clBtnFace, [this] { BtnOKClick(); }, kRedOnDelay);
    bind(cancel, "cancel", color::clBtnFace, [this] { hide(); }, kRedOnDelay);
    for (int slot = 1; slot <= 4; ++slot)
        bind(fileButtons[slot - 1], "file" + std::to_string(slot), color::clBtnFace,
             [this, slot] { pickFile(slot); }, kNoFeedback);
}

std::string CustomAppSetup::captionFor(const std::string& name, const std::string& command)
{
    if (!blank(name))
        return name;
    if (!blank(command))
        return programName(command);
    return kNoName;
}

void CustomAppSetup::FormShow()
{
    m_saved = false;
    for (int i = 0; i < 4; ++i) {
        const CustomSlot& slot = kCustomSlots[i];
        const std::string command = settings().readString(ini::OpenProgram, slot.appKey, "");
        std::string name = settings().readString(ini::OpenProgram, slot.nameKey, "");
        // An unused slot shows empty fields, not the "none" its button reads.
        if (blank(command) && name == kNoName)
            name.clear();
        m_names[i]->setText(QString::fromStdString(name));
        m_files[i]->setText(QString::fromStdString(command));
    }
    DwellPanel::FormShow();
    // The fields are typed into with the on-screen keyboards, which never take the focus:
    // the keys they send must land here.
    activateWindow();
    m_names[0]->setFocus();
}

void CustomAppSetup::BtnOKClick()
{
    // Each key is written at once; a refused write ends the save with the error box and
    // leaves the setup open with what the user typed.
    for (int i = 0; i < 4; ++i) {
        const CustomSlot& slot = kCustomSlots[i];
        const std::string command = m_files[i]->text().toStdString();
        settings().writeString(ini::OpenProgram, slot.nameKey,
                               storedValue(captionFor(m_names[i]->text().toStdString(), command)));
        settings().writeString(ini::OpenProgram, slot.appKey, storedValue(command));
    }
    m_saved = true;
    hide();
}

void CustomAppSetup::pickFile(int slot)
{
    // Nothing else may match the hover tag in this tick once the chooser has been open.
    delayClick().clearHoverTag();
    if (const auto word = pickProgram(m_chooser, this, messages()))
        m_files[slot - 1]->setText(*word);
}

void CustomAppSetup::hideEvent(QHideEvent* event)
{
    DwellPanel::hideEvent(event);
    if (event->spontaneous())
        return;
    const bool saved = m_saved;
    m_saved = false;
    if (onClosed)
        onClosed(saved);
}

}  // namespace dwell
