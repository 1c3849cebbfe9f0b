#pragma once
// Word prediction for the keyboards: the context of what they typed, the candidates for its
// end in the active input language (US English through presage, Thai from libthai's
// dictionary), and the text that choosing a candidate types. It holds no widget; the
// keyboards tell it every key they send and show what it offers.
//
// The context starts afresh whenever the text cursor may have moved without a key of ours:
// the keyboards say so for their own keys (Enter, Tab, Esc, the arrows, Home, End, Page Up
// and Down, ...), and before every use it asks the platform whether another window has the
// keyboard focus or a mouse button was pressed anywhere but on the program's own panels.

#include "platform/Platform.h"
#include "predict/LearnedFolder.h"
#include "predict/TypingContext.h"
#include "predict/WordEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dwell {

struct PredictionOptions {
    bool enabled = true;
    int candidates = 5;  // 1 to 8
    bool learn = true;
};

// Where the engines find their data; the defaults are the system's.
struct PredictionData {
    std::string englishDatabase;
    std::string_view englishFrequencies;
    std::string thaiDictionary;
    std::string_view thaiFrequencies;
    static PredictionData system();
};

class Prediction {
public:
    enum class Language { None, English, Thai };

    Prediction(Platform& platform, LearnedFolder folder,
               PredictionData data = PredictionData::system());
    ~Prediction();

    // Changing learn makes the engines anew at their next use.
    void setOptions(const PredictionOptions& options);
    const PredictionOptions& options() const { return m_options; }
    // How many mouse presses the program's own panels received so far; presses beyond them
    // were elsewhere.
    void setOwnPresses(std::function<unsigned()> ownPresses)
    {
        m_ownPresses = std::move(ownPresses);
    }

    // What the keyboards sent. Each first looks whether the cursor moved (checkCursor), so
    // that a key after a click elsewhere begins a new context.
    void typed(char32_t c);
    void backspace();
    // WordEnds: a key such as Enter or Tab, after which the last word counts as ended and a
    // line (where a sentence starts) begins.
    enum class Reset { WordEnds, CursorMoves };
    void reset(Reset why);
    // Asks whether the cursor may have moved since the last look (another focused window,
    // a press outside the panels); if so the context starts afresh. True when it did.
    bool checkCursor();

    // The candidates for the context now, whole words (UTF-8), at most options().candidates;
    // none while prediction is off or the active language has no engine.
    std::vector<std::string> candidates();
    // What choosing candidate index types: the rest of its word (UTF-8) and, for English, a
    // space. The context takes it as typed. Empty when there is no such candidate.
    std::string choose(std::size_t index);

    // Forgets what every engine learned. False with the reason when a file remains.
    bool clearLearned(std::string& error);

    const TypingContext& context() const { return m_context; }
    // What candidates() offered last, with the prefix each word's rest follows.
    const Suggestions& offered() const { return m_offered; }
    Language language();
    // The engine for a language, made when first asked for (tests, benchmark).
    WordEngine* engine(Language language);

private:
    void learn(bool lastWordEnded);

    Platform& m_platform;
    LearnedFolder m_folder;
    PredictionData m_data;
    PredictionOptions m_options;
    std::function<unsigned()> m_ownPresses;
    TypingContext m_context;
    std::unique_ptr<WordEngine> m_english;
    std::unique_ptr<WordEngine> m_thai;
    // The last look at the cursor.
    WindowId m_focus = 0;
    long long m_pressesElsewhere = 0;
    bool m_looked = false;
    // The candidates last offered and for which language, which choose() types from.
    Suggestions m_offered;
    Language m_offeredLanguage = Language::None;
};

}  // namespace dwell
