#include "predict/TypingContext.h"

#include <algorithm>

namespace dwell {

bool isThai(char32_t c)
{
    return c >= 0x0E00 && c <= 0x0E7F;
}

bool isWordChar(char32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'')
        return true;
    // Thai letters, vowels and marks; its digits and the signs that end a phrase do not
    // belong to a word.
    if (isThai(c))
        return !(c >= 0x0E50 && c <= 0x0E59) && c != 0x0E2F && c != 0x0E5A && c != 0x0E5B;
    // Latin letters with accents (café, naïve).
    return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

void TypingContext::type(char32_t c)
{
    if (m_unknown && !isWordChar(c)) {
        // The end of the unseen word: what came of it is no word to learn or to read.
        m_unknown = false;
        m_text.clear();
        m_wordStarts.clear();
    }
    m_text.push_back(c);
    trim();
}

void TypingContext::type(std::u32string_view text, bool wordEnds)
{
    for (char32_t c : text)
        type(c);
    if (wordEnds && !m_text.empty())
        m_wordStarts.push_back(m_text.size());
}

void TypingContext::backspace()
{
    if (m_text.empty()) {
        m_unknown = true;
        m_lineStart = false;
        return;
    }
    m_text.pop_back();
    while (!m_wordStarts.empty() && m_wordStarts.back() > m_text.size())
        m_wordStarts.pop_back();
}

void TypingContext::reset(bool lineStart)
{
    m_text.clear();
    m_wordStarts.clear();
    m_unknown = false;
    m_lineStart = lineStart;
    ++m_resets;
}

void TypingContext::trim()
{
    if (m_text.size() <= kMaxChars)
        return;
    // Cut at a word boundary when there is one, so that no half word leads the context.
    const std::size_t over = m_text.size() - kMaxChars;
    std::size_t cut = over;
    while (cut < m_text.size() && isWordChar(m_text[cut]))
        ++cut;
    m_text.erase(0, cut);
    std::vector<std::size_t> kept;
    for (std::size_t start : m_wordStarts)
        if (start >= cut)
            kept.push_back(start - cut);
    m_wordStarts = std::move(kept);
}

}  // namespace dwell
