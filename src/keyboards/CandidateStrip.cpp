#include "keyboards/CandidateStrip.h"

#include "base/Messages.h"
#include "keyboards/KeyboardPanel.h"
#include "keyboards/WordPrediction.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace dwell {

namespace {

constexpr int kMargin = 4;
constexpr int kGap = 2;
constexpr int kForgetWidth = 58;
constexpr int kButtonHeight = 20;
constexpr int kWatchMs = 500;
constexpr const char* kForgetTag = "forget";

std::string candidateTag(int index)
{
    return "cand" + std::to_string(index + 1);
}

}  // namespace

CandidateStrip::CandidateStrip(const PanelContext& context, KeyboardPanel& keyboard,
                               WordPrediction& prediction)
    : DwellPanel(context, QString::fromUtf8(keyboard.plan().title) + QStringLiteral("Candidates"),
                 QSize(keyboard.plan().clientSize.width(), kHeight), keyboard.plan().formColor,
                 WindowKind::ToolNoFocus),
      m_keyboard(keyboard),
      m_prediction(prediction),
      m_watch(new QTimer(this))
{
    dockTo(&keyboard);
    std::vector<std::string> tags;
    for (int i = 0; i < kMaxCandidates; ++i) {
        const QByteArray name = "Candidate" + QByteArray::number(i + 1);
        ShapeButton* b = addButton(name.constData(), QRect(), QString(), color::clWhite);
        b->hide();
        m_candidates[i] = b;
        bind(b, candidateTag(i), color::clWhite, [this, i] { choose(i); }, kRedOnDelay);
        tags.push_back(candidateTag(i));
    }
    const int width = keyboard.plan().clientSize.width();
    m_forget = addButton("BtnForget",
                         QRect(width - kMargin - kForgetWidth, 2, kForgetWidth, kButtonHeight),
                         QStringLiteral("Forget"), color::clAqua);
    m_forget->setToolTip(QStringLiteral("Forget the words word prediction learned"));
    m_forget->setAccessibleName(QStringLiteral("Forget learned words"));
    bind(m_forget, kForgetTag, color::clAqua, [this] { forget(); }, kRedOnDelay);
    for (const std::string& tag : tags)
        actOncePerRest({tag});
    actOncePerRest({kForgetTag});
    // Resting acts here only while it does on the keyboard.
    delayClick().mayAct = [this](const std::string&) {
        return !m_keyboard.modeBox() || m_keyboard.modeBox()->checked();
    };
    m_watch->setInterval(kWatchMs);
    connect(m_watch, &QTimer::timeout, this, [this] { guarded([this] { checkCursor(); }); });
}

CandidateStrip::~CandidateStrip() = default;

void CandidateStrip::layOut(int count)
{
    if (count == m_slots)
        return;
    m_slots = count;
    const int width = m_keyboard.plan().clientSize.width();
    const int room = width - 2 * kMargin - kForgetWidth - kGap * count;
    const int each = room / count;
    for (int i = 0; i < kMaxCandidates; ++i)
        m_candidates[i]->setGeometry(kMargin + i * (each + kGap), 2, each, kButtonHeight);
}

void CandidateStrip::refresh()
{
    const PredictionOptions& o = m_prediction.readOptions(settings());
    m_keyboard.claimBelow(o.enabled ? height() : 0);
    if (!o.enabled || !m_keyboard.isVisible()) {
        m_words.clear();
        hide();
        m_watch->stop();
        return;
    }
    if (!isVisible()) {
        place();
        show();
    }
    layOut(o.candidates);
    m_words = m_prediction.prediction().candidates();
    for (int i = 0; i < kMaxCandidates; ++i) {
        ShapeButton* b = m_candidates[i];
        if (i < int(m_words.size()) && i < m_slots) {
            b->setCaption(QString::fromStdString(m_words[i]));
            b->show();
        } else {
            b->hide();
            b->setCaption(QString());
        }
    }
    if (m_words.empty())
        m_watch->stop();
    else if (!m_watch->isActive())
        m_watch->start();
}

void CandidateStrip::follow()
{
    // Moving along with the keyboard asks nothing of the settings file; showing does.
    if (isVisible() && m_keyboard.isVisible())
        place();
    else
        refresh();
}

void CandidateStrip::place()
{
    // Against the keyboard's bottom edge, where no panel of the program lies (the launcher
    // sits above the keyboards at their first places); against its top edge when the screen
    // ends below it.
    const QRect frame = m_keyboard.frameGeometry();
    const QScreen* screen =
        m_keyboard.screen() ? m_keyboard.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    int y = frame.bottom() + 1;
    if (screen && y + height() > area.bottom() + 1)
        y = frame.top() - height();
    move(frame.left(), y);
}

void CandidateStrip::checkCursor()
{
    if (m_prediction.prediction().checkCursor())
        refresh();
}

void CandidateStrip::choose(int index)
{
    // A word chosen after the cursor moved would land where it no longer belongs.
    if (m_prediction.prediction().checkCursor()) {
        refresh();
        return;
    }
    const std::string rest = m_prediction.prediction().choose(static_cast<std::size_t>(index));
    if (!rest.empty()) {
        // A latched Shift, Ctrl or Alt would turn the word into capitals or shortcuts.
        m_keyboard.releaseLatches();
        const bool caps = (platform().GetKeyState(vk::Capital) & 1) != 0;
        m_keyboard.keys().SendKeys(literalKeys(rest, caps), true);
    }
    refresh();
}

void CandidateStrip::forget()
{
    if (!messages().askOkCancel(kAppTitle, "Forget every word that word prediction has "
                                           "learned from your typing?"))
        return;
    std::string error;
    if (!m_prediction.prediction().clearLearned(error))
        messages().showError("The learned words could not all be forgotten: " + error);
    refresh();
}

}  // namespace dwell
