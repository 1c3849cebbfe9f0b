#include "predict/Prediction.h"

#include "base/Utf8.h"
#include "predict/EnglishEngine.h"
#include "predict/EnglishFrequencies.h"
#include "predict/ThaiEngine.h"
#include "predict/ThaiFrequencies.h"

#include <algorithm>

namespace dwell {

PredictionData PredictionData::system()
{
    return {DWELL_PRESAGE_ENGLISH_DATABASE, dwell::englishFrequencies(), DWELL_LIBTHAI_DICTIONARY,
            dwell::thaiFrequencies()};
}

Prediction::Prediction(Platform& platform, LearnedFolder folder, PredictionData data)
    : m_platform(platform), m_folder(std::move(folder)), m_data(std::move(data))
{
}

Prediction::~Prediction() = default;

void Prediction::setOptions(const PredictionOptions& options)
{
    PredictionOptions o = options;
    o.candidates = std::clamp(o.candidates, 1, 8);
    if (o.learn != m_options.learn) {
        // The engines are made anew, and the words typed before count as never learned.
        m_english.reset();
        m_thai.reset();
        m_context.reset();
    }
    m_options = o;
}

Prediction::Language Prediction::language()
{
    const std::string layout = m_platform.GetKeyboardLayoutName();
    if (layout == kLayoutUsEnglish)
        return Language::English;
    if (layout == kLayoutThai)
        return Language::Thai;
    return Language::None;
}

WordEngine* Prediction::engine(Language language)
{
    switch (language) {
    case Language::English:
        if (!m_english)
            m_english = std::make_unique<EnglishEngine>(
                m_data.englishDatabase, m_data.englishFrequencies, m_folder, m_options.learn);
        return m_english.get();
    case Language::Thai:
        if (!m_thai)
            m_thai = std::make_unique<ThaiEngine>(m_data.thaiDictionary, m_data.thaiFrequencies,
                                                  m_folder, m_options.learn);
        return m_thai.get();
    case Language::None:
        break;
    }
    return nullptr;
}

void Prediction::learn(bool lastWordEnded)
{
    if (!m_options.enabled || !m_options.learn)
        return;
    // The text may mix both languages; each engine learns only its own words, and only an
    // engine already in use (a Thai word does not load presage).
    for (WordEngine* e : {m_english.get(), m_thai.get()})
        if (e)
            e->learn(m_context, lastWordEnded);
}

void Prediction::typed(char32_t c)
{
    checkCursor();
    const bool endsWord =
        !m_context.empty() && isWordChar(m_context.text().back()) && !isWordChar(c);
    m_context.type(c);
    if (endsWord)
        learn(false);
}

void Prediction::backspace()
{
    checkCursor();
    m_context.backspace();
}

void Prediction::reset(Reset why)
{
    if (why == Reset::WordEnds)
        learn(true);
    // After Enter or Tab the cursor is at the start of a line or field, where a sentence
    // starts; after anything else it may be anywhere.
    m_context.reset(why == Reset::WordEnds);
    m_offered = {};
}

bool Prediction::checkCursor()
{
    const WindowId focus = m_platform.GetForegroundWindow();
    const long long own = m_ownPresses ? m_ownPresses() : 0;
    const long long elsewhere = static_cast<long long>(m_platform.MouseButtonPresses()) - own;
    const bool moved = m_looked && (focus != m_focus || elsewhere > m_pressesElsewhere);
    m_focus = focus;
    m_pressesElsewhere = elsewhere;
    m_looked = true;
    if (moved)
        reset(Reset::CursorMoves);
    return moved;
}

std::vector<std::string> Prediction::candidates()
{
    m_offered = {};
    m_offeredLanguage = Language::None;
    if (!m_options.enabled)
        return {};
    const Language lang = language();
    WordEngine* e = engine(lang);
    if (!e)
        return {};
    m_offered = e->suggest(m_context, static_cast<std::size_t>(m_options.candidates));
    m_offeredLanguage = lang;
    std::vector<std::string> words;
    for (const std::u32string& w : m_offered.words) {
        std::string word;
        for (char32_t c : w)
            utf8::append(word, c);
        words.push_back(std::move(word));
    }
    return words;
}

std::string Prediction::choose(std::size_t index)
{
    if (index >= m_offered.words.size())
        return {};
    WordEngine* e = engine(m_offeredLanguage);
    if (!e)
        return {};
    const std::u32string& word = m_offered.words[index];
    std::u32string rest = word.substr(std::min(m_offered.prefix.size(), word.size()));
    const bool space = e->spaceAfterWord();
    m_context.type(rest, !space);
    std::string out;
    for (char32_t c : rest)
        utf8::append(out, c);
    if (space) {
        typed(U' ');
        out += ' ';
    }
    m_offered = {};
    return out;
}

bool Prediction::clearLearned(std::string& error)
{
    bool ok = true;
    for (Language lang : {Language::English, Language::Thai}) {
        std::string e;
        if (!engine(lang)->clearLearned(e)) {
            ok = false;
            error = e;
        }
    }
    // What the engines offer changes with it, and the recent words of the context (which
    // presage's recency predictor offers again) go too.
    m_english.reset();
    m_thai.reset();
    m_context.reset();
    m_offered = {};
    return ok;
}

}  // namespace dwell
