#pragma once
// What a language's word predictor offers: whole words that complete the word at the end of
// the context, and what it learns from the words that the user ends.

#include "predict/TypingContext.h"

#include <cstddef>
#include <string>
#include <vector>

namespace dwell {

struct Suggestions {
    // What of each word is typed already (the part the candidate does not type again).
    std::u32string prefix;
    // Whole words, best first, each beginning with prefix.
    std::vector<std::u32string> words;
};

class WordEngine {
public:
    virtual ~WordEngine() = default;

    // Up to max words for the end of context; none when the context is unknown or its end
    // is no word of this language.
    virtual Suggestions suggest(const TypingContext& context, std::size_t max) = 0;
    // Learns the words of the context that have ended: called when a character that ends a
    // word was typed, and before the context starts afresh. lastWordEnded: the word at the
    // very end has ended too although nothing follows it (Enter or Tab come next); without
    // it a word at the end may be cut and is not learned.
    virtual void learn(const TypingContext& context, bool lastWordEnded) = 0;
    // Forgets everything learned; false with the reason in error when a file stays.
    virtual bool clearLearned(std::string& error) = 0;
    // Whether a chosen word is followed by a space (English) or not (Thai).
    virtual bool spaceAfterWord() const = 0;
};

}  // namespace dwell
