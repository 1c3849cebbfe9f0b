#pragma once
// The candidate strip of the full and the typing keyboard: up to eight words that complete
// the word being typed, as buttons that act by a click and by resting like keys (once per
// rest: the words change under a pointer that stays), and a button that forgets what word
// prediction learned, after a question. A panel of its own that never takes the focus,
// docked to its keyboard's bottom edge (its top edge when the screen ends there), so it
// covers no key; it moves, rolls, shows and hides with the keyboard. Screen
// readers read each candidate as a push button named by its word.

#include "delayclick/DwellPanel.h"

#include <array>
#include <string>
#include <vector>

class QTimer;

namespace dwell {

class KeyboardPanel;
class WordPrediction;

class CandidateStrip : public DwellPanel {
    Q_OBJECT
public:
    static constexpr int kMaxCandidates = 8;
    static constexpr int kHeight = 24;

    CandidateStrip(const PanelContext& context, KeyboardPanel& keyboard,
                   WordPrediction& prediction);
    ~CandidateStrip() override;

    // Asks for the candidates of the context now and shows them (the strip too, while its
    // keyboard shows and prediction is on; it hides otherwise).
    void refresh();
    // Places the strip against its keyboard and shows it while the keyboard shows and
    // prediction is on; hides it otherwise.
    void follow();

    ShapeButton* candidate(int index) const { return m_candidates[index]; }
    ShapeButton* forgetButton() const { return m_forget; }
    // The words shown now, in order.
    const std::vector<std::string>& words() const { return m_words; }

    // Types candidate index, as its button does.
    void choose(int index);
    // Asks whether to forget what was learned, and forgets it on OK.
    void forget();

private:
    void layOut(int count);
    void place();
    void checkCursor();

    KeyboardPanel& m_keyboard;
    WordPrediction& m_prediction;
    std::array<ShapeButton*, kMaxCandidates> m_candidates{};
    ShapeButton* m_forget = nullptr;
    std::vector<std::string> m_words;
    int m_slots = 0;
    // While candidates show, looks now and then whether the cursor moved elsewhere (a click
    // in the application), so that no stale word stays on offer.
    QTimer* m_watch = nullptr;
};

}  // namespace dwell
