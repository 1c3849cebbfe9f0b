#include "predict/EnglishEngine.h"

#include "base/Utf8.h"

#include <presage.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace dwell {

namespace {

// How many words presage is asked for at a new word position.
constexpr std::size_t kWideList = 24;

bool isLatinWordChar(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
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

std::string toUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        utf8::append(out, c);
    return out;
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
std::string configuration(const std::string& database, const std::string& userModel)
{
    const std::string user =
        userModel.empty() ? std::string() : " UserSmoothedNgramPredictor";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<Presage>\n"
        "<PredictorRegistry><LOGGER>ERROR</LOGGER>"
        "<PREDICTORS>DefaultSmoothedNgramPredictor" + user + " DefaultRecencyPredictor"
        "</PREDICTORS></PredictorRegistry>\n"
        "<ContextTracker><LOGGER>ERROR</LOGGER><SLIDING_WINDOW_SIZE>80</SLIDING_WINDOW_SIZE>"
        "<LOWERCASE_MODE>yes</LOWERCASE_MODE><ONLINE_LEARNING>no</ONLINE_LEARNING>"
        "</ContextTracker>\n"
        "<Selector><LOGGER>ERROR</LOGGER><SUGGESTIONS>" + std::to_string(kWideList) +
        "</SUGGESTIONS><REPEAT_SUGGESTIONS>yes</REPEAT_SUGGESTIONS>"
        "<GREEDY_SUGGESTION_THRESHOLD>0</GREEDY_SUGGESTION_THRESHOLD></Selector>\n"
        "<PredictorActivator><LOGGER>ERROR</LOGGER><PREDICT_TIME>1000</PREDICT_TIME>"
        "<MAX_PARTIAL_PREDICTION_SIZE>" + std::to_string(kWideList) +
        "</MAX_PARTIAL_PREDICTION_SIZE><COMBINATION_POLICY>Meritocracy</COMBINATION_POLICY>"
        "</PredictorActivator>\n"
        "<ProfileManager><LOGGER>ERROR</LOGGER><AUTOPERSIST>false</AUTOPERSIST></ProfileManager>\n"
        "<Predictors>\n"
        "<DefaultSmoothedNgramPredictor><PREDICTOR>SmoothedNgramPredictor</PREDICTOR>"
        "<LOGGER>ERROR</LOGGER><DBFILENAME>" + database + "</DBFILENAME>"
        "<DELTAS>0.01 0.1 0.89</DELTAS><LEARN>false</LEARN>"
        "<DatabaseConnector><LOGGER>ERROR</LOGGER></DatabaseConnector>"
        "</DefaultSmoothedNgramPredictor>\n";
    if (!userModel.empty())
        xml += "<UserSmoothedNgramPredictor><PREDICTOR>SmoothedNgramPredictor</PREDICTOR>"
               "<LOGGER>ERROR</LOGGER><DBFILENAME>" + userModel + "</DBFILENAME>"
               "<DELTAS>0.01 0.1 0.89</DELTAS><LEARN>true</LEARN>"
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

bool EnglishEngine::load()
{
    if (m_presage)
        return true;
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
        std::fprintf(stderr, "word prediction offers no English: cannot write presage's "
                             "configuration in %s\n", path.c_str());
        m_failed = true;
        return false;
    }
    const std::string xml = configuration(m_database, userModel);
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
    if (!load())
        return out;

    std::string before;
    for (std::size_t i = 0; i < start; ++i)
        utf8::append(before, text[i] < 0x80 ? text[i] : U' ');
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
        if (words.size() < max && m_cached.size() >= kWideList)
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
    // gives "WORLD", and so does the pronoun I.
    std::size_t last = start;
    while (last > 0 && text[last - 1] == ' ')
        --last;
    const bool sentenceStart =
        out.prefix.empty() && last > 0 && (text[last - 1] == '.' || text[last - 1] == '!'
                                           || text[last - 1] == '?');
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
    // separators at the end.
    std::size_t end = text.size();
    if (!lastWordEnded) {
        if (end == 0 || isWordChar(text[end - 1]))
            return;
        while (end > 0 && !isWordChar(text[end - 1]))
            --end;
        // Only the separator just typed ends the word; earlier ones ended it before.
        if (end + 1 != text.size())
            return;
    }
    const std::size_t start = wordStart(text.substr(0, end));
    if (start == end)
        return;
    for (std::size_t i = start; i < end; ++i)
        if (!isLatinWordChar(text[i]))
            return;
    if (!load() || !m_presage)
        return;
    // Presage takes the words before it from the stream, so it learns the word with the two
    // before it.
    std::string past;
    for (std::size_t i = 0; i < end; ++i)
        utf8::append(past, text[i] < 0x80 ? text[i] : U' ');
    past += ' ';
    m_stream->past = past;
    try {
        m_presage->learn(toUtf8(text.substr(start, end - start)) + " ");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "word prediction: presage could not learn: %s\n", e.what());
    }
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
