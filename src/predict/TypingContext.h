#pragma once
// What the keyboards themselves typed since the context last started afresh: the text that
// word prediction completes. Nothing is read from other applications, and nothing of it is
// written anywhere; it lives in memory only, cut to its last kMaxChars characters.
//
// The context knows it no longer matches the text around the cursor when the cursor may
// have moved or the text changed by other means (a named key, a click elsewhere, another
// window): then it starts afresh. A Backspace with nothing left to take means the cursor is
// inside text the context never saw; it stays unknown, and offers nothing, until the next
// character that ends a word, which starts it afresh.

#include <cstddef>
#include <string>
#include <vector>

namespace dwell {

class TypingContext {
public:
    static constexpr std::size_t kMaxChars = 600;

    // A character typed at the cursor.
    void type(char32_t c);
    // Text typed at once (a chosen candidate); wordEnds marks that it ends a word, so that
    // the next character starts a new one whatever the script (Thai has no spaces).
    void type(std::u32string_view text, bool wordEnds);
    // One character before the cursor deleted.
    void backspace();
    // The cursor may be anywhere now. lineStart: it is at the start of a line the user began
    // (after Enter), where a sentence starts.
    void reset(bool lineStart = false);

    const std::u32string& text() const { return m_text; }
    bool unknown() const { return m_unknown; }
    bool empty() const { return m_text.empty(); }
    // The context began at the start of a line (and the text before the cursor is all it
    // holds).
    bool atLineStart() const { return m_lineStart; }
    // Positions in text() where a word is known to start because a chosen candidate ended
    // there, in rising order.
    const std::vector<std::size_t>& knownWordStarts() const { return m_wordStarts; }
    // How many times the context started afresh (tests and the learners read it to know
    // that text before it is gone).
    unsigned resets() const { return m_resets; }

private:
    void trim();

    std::u32string m_text;
    std::vector<std::size_t> m_wordStarts;
    bool m_unknown = false;
    bool m_lineStart = false;
    unsigned m_resets = 0;
};

// Whether c is part of a word: a letter (Latin or Thai, Thai vowels and tone marks included),
// a digit, or an apostrophe inside an English word.
bool isWordChar(char32_t c);
// Whether c is Thai (U+0E00 to U+0E7F).
bool isThai(char32_t c);

}  // namespace dwell
