#include "shell/about.h"

#include "kit/Bevel.h"
#include "kit/FadingLabel.h"
#include "kit/QtColors.h"

namespace dwell {

namespace {
const char* const kCredits =
    // clang-format off
    "Dwellpad\n\n"
    "On-screen keyboard\n"
    "for typing by\n"
    "resting the pointer\n"
    "on a key\n\n"
    "English and Thai";
// clang-format on
}  // namespace

TFormAbout::TFormAbout(const PanelContext& context, QWidget* parent)
    : ChromePanel(context, QStringLiteral("About"), kClientSize, color::clBackground,
                  WindowKind::ToolOrdinary, parent),
      m_label(new FadingLabel(this))
{
    setHome(kPosition);
    auto* frame = new Bevel(this, Bevel::Lowered);
    frame->setObjectName(QStringLiteral("Bevel2"));
    frame->setGeometry(8, 8, 153, 201);

    m_label->setObjectName(QStringLiteral("FadingLabel1"));
    m_label->setGeometry(24, 40, 128, 117);
    m_label->setFont(panelFont("MS Sans Serif", -11, true));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // Lime out to white and back: both read on the desktop teal, where lime fading into the
    // teal itself would leave nothing to read half of the time.
    m_label->setColors(color::clLime, color::clWhite);
    m_label->setBetweenColors(16);
    m_label->setText(QString::fromUtf8(kCredits));
    // Above the frame (whose lines run outside it): nothing overlaps the label, so a step of
    // its fade repaints the label alone.
    m_label->raise();

    // No hover behaviour: the credits answer a click only.
    ShapeButton* close =
        addButton("BtnAbout", {48, 176, 73, 17}, QStringLiteral("close"), color::clLime);
    connect(close, &ShapeButton::clicked, this, [this] { guarded([this] { BtnAboutClick(); }); });
}

void TFormAbout::BtnAboutClick()
{
    close();
}

}  // namespace dwell
