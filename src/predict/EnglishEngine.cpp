#include "predict/EnglishEngine.h"


#include <presage.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace dwell {

namespace {

// How many words more than shown presage is asked for at a new word position: each costs
// presage a few database look-ups, so a short list answers fastest (the benchmark measured
// the same savings with 8 words as with 40, in a third of the time).
constexpr std::size_t kSpareWords = 3;
constexpr std::size_t kMinList = 8;

bool isLatinWordChar(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
}

// What presage counts as part of a word it learns: letters, digits, apostrophes.
bool isTokenChar(char32_t c)
{
    return isLatinWordChar(c) || (c >= '0' && c <= '9');
}

// The text as presage may read it: every other character (punctuation, Thai, accents) is a
// separator to it.
std::string presageText(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        out.push_back(isTokenChar(c) ? static_cast<char>(c) : ' ');
    return out;
}

bool isUpper(char32_t c)
{
    return c >= 'A' && c <= 'Z';
}

char32_t toUpper(char32_t c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

char32_t toLower(char32_t c)
{
    return isUpper(c) ? c - 'A' + 'a' : c;
}

std::u32string fromAscii(const std::string& text)
{
    std::u32string out;
    for (unsigned char c : text)
        out.push_back(c);
    return out;
}

// The configuration presage is made with: every predictor and path named here, so that
// nothing of a system-wide or per-user presage configuration decides where files go. Its
// logging is kept at errors, which never carry what was typed.
std::string configuration(const std::string& database, const std::string& userModel,
                          std::size_t list, bool learn)
{
    const std::string user = userModel.empty() ? std::string() : " UserSmoothedNgramPredictor";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<Presage>\n"
        "<PredictorRegistry><LOGGER>ERROR</LOGGER>"
        "<PREDICTORS>DefaultSmoothedNgramPredictor"
        + user
        + " DefaultRecencyPredictor"
          "</PREDICTORS></PredictorRegistry>\n"
          "<ContextTracker><LOGGER>ERROR</LOGGER><SLIDING_WINDOW_SIZE>80</SLIDING_WINDOW_SIZE>"
          "<LOWERCASE_MODE>yes</LOWERCASE_MODE><ONLINE_LEARNING>no</ONLINE_LEARNING>"
          "</ContextTracker>\n"
          "<Selector><LOGGER>ERROR</LOGGER><SUGGESTIONS>"
        + std::to_string(list)
        + "</SUGGESTIONS><REPEAT_SUGGESTIONS>yes</REPEAT_SUGGESTIONS>"
          "<GREEDY_SUGGESTION_THRESHOLD>0</GREEDY_SUGGESTION_THRESHOLD></Selector>\n"
          "<PredictorActivator><LOGGER>ERROR</LOGGER><PREDICT_TIME>1000</PREDICT_TIME>"
          "<MAX_PARTIAL_PREDICTION_SIZE>"
        + std::to_string(list)
        + "</MAX_PARTIAL_PREDICTION_SIZE><COMBINATION_POLICY>Meritocracy</COMBINATION_POLICY>"
          "</PredictorActivator>\n"
          "<ProfileManager><LOGGER>ERROR</LOGGER><AUTOPERSIST>false</AUTOPERSIST></"
          "ProfileManager>\n"
          "<Predictors>\n"
          "<DefaultSmoothedNgramPredictor><PREDICTOR>SmoothedNgramPredictor</PREDICTOR>"
          "<LOGGER>ERROR</LOGGER><DBFILENAME>"
        + database
        + "</DBFILENAME>"
          "<DELTAS>0.01 0.1 0.89</DELTAS><LEARN>false</LEARN>"
          "<DatabaseConnector><LOGGER>ERROR</LOGGER></DatabaseConnector>"
          "</DefaultSmoothedNgramPredictor>\n";
    if (!userModel.empty())
        xml += "<UserSmoothedNgramPredictor><PREDICTOR>SmoothedNgramPredictor</PREDICTOR>"
               "<LOGGER>ERROR</LOGGER><DBFILENAME>"
               + userModel
               + "</DBFILENAME>"
                 "<DELTAS>0.01 0.1 0.89</DELTAS><LEARN>" + std::string(learn ? "true" : "false") + "</LEARN>"
                 "<DatabaseConnector><LOGGER>ERROR</LOGGER></DatabaseConnector>"
                 "</UserSmoothedNgramPredictor>\n";
    xml += "<DefaultRecencyPredictor><PREDICTOR>RecencyPredictor</PREDICTOR>"
           "<LOGGER>ERROR</LOGGER><LAMBDA>1</LAMBDA><N_0>1</N_0>"
           "<CUTOFF_THRESHOLD>20</CUTOFF_THRESHOLD></DefaultRecencyPredictor>\n"
           "</Predictors>\n</Presage>\n";
    return xml;
}

// The word at the end of text: its start; text.size() when text does not end in a word.
std::size_t wordStart(std::u32string_view text)
{
    std::size_t start = text.size();
    while (start > 0 && isWordChar(text[start - 1]))
        --start;
    return start;
}

}  // namespace

// What presage reads as the text before the cursor: set before each call.
class EnglishEngine::Stream final : public PresageCallback {
public:
    std::string past;
    std::string get_past_stream() const override { return past; }
    std::string get_future_stream() const override { return {}; }
};

EnglishEngine::EnglishEngine(std::string database, LearnedFolder folder, bool learn)
    : m_database(std::move(database)), m_folder(std::move(folder)), m_learn(learn)
{
}

EnglishEngine::~EnglishEngine() = default;

bool EnglishEngine::load(std::size_t shown)
{
    // A longer list than presage was made for needs presage made anew.
    const std::size_t list = std::max(kMinList, shown + kSpareWords);
    if (m_presage && list > m_list)
        unload();
    if (m_presage)
        return true;
    m_list = std::max(list, m_list);
    if (m_failed)
        return false;
    // The user model: made private before presage opens it (SQLite gives its journal the
    // database's mode), read but never made while learning is off.
    std::string userModel = m_folder.file(kUserModel);
    std::string error;
    if (m_learn) {
        if (!m_folder.makePrivateFile(kUserModel, error)) {
            std::fprintf(stderr, "word prediction learns no English: %s\n", error.c_str());
            userModel.clear();
        }
    } else if (::access(userModel.c_str(), R_OK) != 0) {
        userModel.clear();
    }
    // Presage reads its configuration from a file: a private temporary one, gone as soon as
    // presage has read it.
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/dwellpad-presage-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        std::fprintf(stderr,
                     "word prediction offers no English: cannot write presage's "
                     "configuration in %s\n",
                     path.c_str());
        m_failed = true;
        return false;
    }
    // Without learning presage opens the user model read-only.
    const std::string xml = configuration(m_database, userModel, m_list, m_learn);
    const bool written = ::write(fd, xml.data(), xml.size()) == static_cast<ssize_t>(xml.size());
    ::close(fd);
    try {
        m_stream = std::make_unique<Stream>();
        if (written)
            m_presage = std::make_unique<Presage>(m_stream.get(), path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "word prediction offers no English: presage failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "word prediction offers no English: presage failed to start\n");
    }
    ::unlink(path.c_str());
    if (!m_presage) {
        m_failed = true;
        return false;
    }
    return true;
}

void EnglishEngine::unload()
{
    m_history.clear();
    m_learnedText.clear();
    m_presage.reset();
    m_stream.reset();
    m_cached.clear();
    m_cachedBefore.clear();
    m_cachedPrefix.clear();
    m_failed = false;
}

Suggestions EnglishEngine::suggest(const TypingContext& context, std::size_t max)
{
    const std::u32string& text = context.text();
    const std::size_t start = wordStart(text);
    Suggestions out;
    if (context.unknown() || max == 0)
        return out;
    for (std::size_t i = start; i < text.size(); ++i)
        if (!isLatinWordChar(text[i]))
            return out;  // a digit, a Thai letter, an accent: no English word to complete
    out.prefix = text.substr(start);
    if (!load(max))
        return out;

    const std::string before = presageText(std::u32string_view(text).substr(0, start));
    std::string prefix;
    for (char32_t c : out.prefix)
        prefix.push_back(static_cast<char>(toLower(c)));

    const auto narrowed = [&] {
        std::vector<std::string> words;
        for (const std::string& w : m_cached)
            if (w.size() >= prefix.size() && w.compare(0, prefix.size(), prefix) == 0)
                words.push_back(w);
        return words;
    };
    std::vector<std::string> words;
    const bool sameWord = before == m_cachedBefore && !m_cached.empty()
                          && prefix.compare(0, m_cachedPrefix.size(), m_cachedPrefix) == 0;
    if (sameWord) {
        words = narrowed();
        // A short first answer was all presage knew: nothing more is to be had.
        if (words.size() < max && m_cached.size() >= m_list)
            words.clear();
    }
    if (words.empty()) {
        m_stream->past = before + prefix;
        try {
            m_cached = m_presage->predict();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "word prediction: presage failed: %s\n", e.what());
            m_cached.clear();
        }
        m_cachedBefore = before;
        m_cachedPrefix = prefix;
        words = narrowed();
    }

    // Sentence starts and capitals as the user typed them: "Wor" gives "World", "WOR"
    // gives "WORLD", and so does the pronoun I. A sentence starts after a full stop, a
    // question or exclamation mark, or at the start of a line the user began with Enter,
    // opening quotes and brackets between them and the word.
    std::size_t last = start;
    while (last > 0
           && (text[last - 1] == ' ' || text[last - 1] == '"' || text[last - 1] == '('
               || text[last - 1] == 0x201C || text[last - 1] == 0x2018))
        --last;
    const bool sentenceStart =
        out.prefix.empty()
        && (last > 0 ? text[last - 1] == '.' || text[last - 1] == '!' || text[last - 1] == '?'
                     : context.atLineStart());
    const bool capital = (!out.prefix.empty() && isUpper(out.prefix[0])) || sentenceStart;
    const bool allCaps = out.prefix.size() >= 2 && isUpper(out.prefix[0]) && isUpper(out.prefix[1]);
    for (const std::string& w : words) {
        if (out.words.size() >= max)
            break;
        std::u32string word = fromAscii(w);
        if (word.empty())
            continue;
        if (allCaps) {
            for (char32_t& c : word)
                c = toUpper(c);
        } else if (capital || word == U"i" || word.rfind(U"i'", 0) == 0) {
            word[0] = toUpper(word[0]);
        }
        // The typed letters stay as they are: only the rest is typed.
        word.replace(0, out.prefix.size(), out.prefix);
        out.words.push_back(std::move(word));
    }
    return out;
}

void EnglishEngine::learn(const TypingContext& context, bool lastWordEnded)
{
    if (!m_learn || context.unknown())
        return;
    const std::u32string& text = context.text();
    // The word that ended: the last one when lastWordEnded, else the one before the
    // separator just typed (earlier separators ended it before).
    std::size_t end = text.size();
    if (!lastWordEnded) {
        if (end < 2 || isTokenChar(text[end - 1]) || !isTokenChar(text[end - 2]))
            return;
        --end;
    }
    std::size_t start = end;
    while (start > 0 && isWordChar(text[start - 1]))
        --start;
    if (start == end)
        return;
    for (std::size_t i = start; i < end; ++i)
        if (!isTokenChar(text[i]))
            return;  // a word with Thai or accented letters is no English word
    if (!load(0) || !m_presage)
        return;
    // Presage takes the words before the one it learns from the text before the cursor. It
    // is given only the words it learned before this one, in this context: a word it never
    // counted would stand in its tables as history with no count of its own, which presage
    // takes for a broken database (it stops the program on an assertion).
    if (context.resets() != m_resetsSeen
        || text.compare(0, m_learnedText.size(), m_learnedText) != 0
        || start < m_learnedText.size())
        m_history.clear();
    m_resetsSeen = context.resets();
    const std::string word = presageText(std::u32string_view(text).substr(start, end - start));
    std::string past;
    for (const std::string& h : m_history)
        past += h + " ";
    m_stream->past = past + word + " ";
    try {
        m_presage->learn(word + " ");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "word prediction: presage could not learn: %s\n", e.what());
        m_history.clear();
        return;
    }
    m_history.push_back(word);
    if (m_history.size() > 2)
        m_history.erase(m_history.begin());
    m_learnedText = text.substr(0, end);
    // What presage offers has changed.
    m_cached.clear();
    m_cachedBefore.clear();
}

bool EnglishEngine::clearLearned(std::string& error)
{
    unload();
    const bool ok = m_folder.removeFile(kUserModel, error)
                    && m_folder.removeFile(std::string(kUserModel) + "-journal", error);
    return ok;
}

}  // namespace dwell
