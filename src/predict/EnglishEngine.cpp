#include "predict/EnglishEngine.h"


#include <presage.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace dwell {

namespace {

// How many words of the text before the word weigh in as recent ones.
constexpr std::size_t kRecentWords = 40;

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

// The configuration presage is made with, to learn into the user model alone: its path
// named here, so that nothing of a system-wide or per-user presage configuration decides
// where files go. Its logging is kept at errors, which never carry what was typed.
std::string configuration(const std::string& userModel)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<Presage>\n"
           "<PredictorRegistry><LOGGER>ERROR</LOGGER>"
           "<PREDICTORS>UserSmoothedNgramPredictor</PREDICTORS></PredictorRegistry>\n"
           "<ContextTracker><LOGGER>ERROR</LOGGER><SLIDING_WINDOW_SIZE>80</SLIDING_WINDOW_SIZE>"
           "<LOWERCASE_MODE>yes</LOWERCASE_MODE><ONLINE_LEARNING>no</ONLINE_LEARNING>"
           "</ContextTracker>\n"
           "<Selector><LOGGER>ERROR</LOGGER><SUGGESTIONS>1</SUGGESTIONS>"
           "<REPEAT_SUGGESTIONS>yes</REPEAT_SUGGESTIONS>"
           "<GREEDY_SUGGESTION_THRESHOLD>0</GREEDY_SUGGESTION_THRESHOLD></Selector>\n"
           "<PredictorActivator><LOGGER>ERROR</LOGGER><PREDICT_TIME>1000</PREDICT_TIME>"
           "<MAX_PARTIAL_PREDICTION_SIZE>1</MAX_PARTIAL_PREDICTION_SIZE>"
           "<COMBINATION_POLICY>Meritocracy</COMBINATION_POLICY></PredictorActivator>\n"
           "<ProfileManager><LOGGER>ERROR</LOGGER><AUTOPERSIST>false</AUTOPERSIST>"
           "</ProfileManager>\n"
           "<Predictors>\n"
           "<UserSmoothedNgramPredictor><PREDICTOR>SmoothedNgramPredictor</PREDICTOR>"
           "<LOGGER>ERROR</LOGGER><DBFILENAME>"
           + userModel
           + "</DBFILENAME><DELTAS>0.01 0.1 0.89</DELTAS><LEARN>true</LEARN>"
             "<DatabaseConnector><LOGGER>ERROR</LOGGER></DatabaseConnector>"
             "</UserSmoothedNgramPredictor>\n"
             "</Predictors>\n</Presage>\n";
}

// Whether presage keeps c within a word it learns: letters and digits (it splits "don't"
// into "don" and "t").
bool isPresageWordChar(char32_t c)
{
    return isTokenChar(c) && c != '\'';
}

// The words of text as presage counts them (lower case), the last max of them.
std::vector<std::string> tokens(std::u32string_view text, std::size_t max)
{
    std::vector<std::string> out;
    std::size_t end = text.size();
    while (out.size() < max) {
        while (end > 0 && !isPresageWordChar(text[end - 1]))
            --end;
        std::size_t start = end;
        while (start > 0 && isPresageWordChar(text[start - 1]))
            --start;
        if (start == end)
            break;
        std::string w;
        for (std::size_t i = start; i < end; ++i)
            w.push_back(static_cast<char>(toLower(text[i])));
        out.push_back(std::move(w));
        end = start;
    }
    std::reverse(out.begin(), out.end());
    return out;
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

EnglishEngine::EnglishEngine(std::string database, std::string_view frequencies,
                             LearnedFolder folder, bool learn, EnglishModel::Weights weights)
    : m_database(std::move(database)),
      m_frequencies(frequencies),
      m_folder(std::move(folder)),
      m_learn(learn),
      m_weights(weights)
{
}

EnglishEngine::~EnglishEngine() = default;

bool EnglishEngine::load()
{
    if (m_model)
        return true;
    if (m_failed)
        return false;
    auto model = std::make_unique<EnglishModel>(m_weights);
    std::string error;
    if (!model->load(m_frequencies, m_database, error)) {
        std::fprintf(stderr, "word prediction offers no English: %s\n", error.c_str());
        m_failed = true;
        return false;
    }
    // What was learned before, whether or not learning is on.
    model->loadUser(m_folder.file(kUserModel));
    m_model = std::move(model);
    return true;
}

bool EnglishEngine::loadLearner()
{
    if (m_presage)
        return true;
    if (m_learnerFailed || !m_learn)
        return false;
    // The user model: made private before presage opens it (SQLite gives its journal the
    // database's mode).
    std::string error;
    if (!m_folder.makePrivateFile(kUserModel, error)) {
        std::fprintf(stderr, "word prediction learns no English: %s\n", error.c_str());
        m_learnerFailed = true;
        return false;
    }
    // Presage reads its configuration from a file: a private temporary one, gone as soon as
    // presage has read it.
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/dwellpad-presage-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        std::fprintf(stderr,
                     "word prediction learns no English: cannot write presage's "
                     "configuration in %s\n",
                     path.c_str());
        m_learnerFailed = true;
        return false;
    }
    const std::string xml = configuration(m_folder.file(kUserModel));
    const bool written = ::write(fd, xml.data(), xml.size()) == static_cast<ssize_t>(xml.size());
    ::close(fd);
    try {
        m_stream = std::make_unique<Stream>();
        if (written)
            m_presage = std::make_unique<Presage>(m_stream.get(), path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "word prediction learns no English: presage failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "word prediction learns no English: presage failed to start\n");
    }
    ::unlink(path.c_str());
    if (!m_presage) {
        m_learnerFailed = true;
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
    m_model.reset();
    m_failed = false;
    m_learnerFailed = false;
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
    if (!load())
        return out;

    std::string prefix;
    for (char32_t c : out.prefix)
        prefix.push_back(static_cast<char>(toLower(c)));
    const std::vector<std::string> recent =
        tokens(std::u32string_view(text).substr(0, start), kRecentWords);
    const std::vector<std::string> history(
        recent.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, recent.size())),
        recent.end());
    const std::vector<std::string> words = m_model->predict(history, recent, prefix, max);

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
    if (!load() || !loadLearner())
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
    // The model counts what presage counted, the parts of a word with apostrophes each.
    std::vector<std::string> history;
    for (const std::string& h : m_history)
        for (std::string& part : tokens(fromAscii(h), 3))
            history.push_back(std::move(part));
    for (std::string& part : tokens(fromAscii(word), 3)) {
        m_model->learn(history, part);
        history.push_back(std::move(part));
    }
    m_history.push_back(word);
    if (m_history.size() > 2)
        m_history.erase(m_history.begin());
    m_learnedText = text.substr(0, end);
}

bool EnglishEngine::clearLearned(std::string& error)
{
    unload();
    const bool ok = m_folder.removeFile(kUserModel, error)
                    && m_folder.removeFile(std::string(kUserModel) + "-journal", error);
    return ok;
}

}  // namespace dwell
