#include "app/console_input.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sncurve {
namespace {

struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using Stream = std::unique_ptr<std::FILE, Closer>;

// A temporary stream holding `content`, positioned at its start.
Stream StreamOf(const std::string& content) {
    Stream stream(std::tmpfile());
    if (stream == nullptr) return stream;
    std::fwrite(content.data(), 1, content.size(), stream.get());
    std::rewind(stream.get());
    return stream;
}

TEST(ReadWord, ReadsOneWordAndLeavesTheRestForScanf) {
    const std::string longName(100000, 'a');
    const Stream in = StreamOf(" \t\r\n" + longName + " \n 42\n");
    ASSERT_NE(in, nullptr);
    const auto word = ReadWord(in.get(), longName.size());
    ASSERT_TRUE(word);
    EXPECT_EQ(*word, longName);
    int iterations = 0;
    EXPECT_EQ(std::fscanf(in.get(), "%d", &iterations), 1);
    EXPECT_EQ(iterations, 42);
    const auto none = ReadWord(in.get(), 10);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.Error(), InputFailure::kEndOfInput);
}

TEST(ReadWord, WordEndingTheStreamAndNoWord) {
    Stream in = StreamOf("data.txt");
    ASSERT_NE(in, nullptr);
    const auto word = ReadWord(in.get(), 8);
    ASSERT_TRUE(word);
    EXPECT_EQ(*word, "data.txt");

    in = StreamOf(" \n\t ");
    ASSERT_NE(in, nullptr);
    const auto none = ReadWord(in.get(), 8);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.Error(), InputFailure::kEndOfInput);
}

// A word longer than the limit is refused at its first extra character: the read goes no
// further, so endless input cannot make it grow.
TEST(ReadWord, StopsAtTheFirstCharacterPastTheLimit) {
    const Stream in = StreamOf("  abcdefgh tail");
    ASSERT_NE(in, nullptr);
    const auto word = ReadWord(in.get(), 5);
    ASSERT_FALSE(word);
    EXPECT_EQ(word.Error(), InputFailure::kTooLong);
    EXPECT_EQ(std::getc(in.get()), 'g');
}

// The answer line is read through its line feed, and no further than one character past the
// limit when it is longer.
TEST(ReadAnswerLine, ReadsTheRestOfTheLineFromItsFirstNonBlank) {
    struct Case {
        std::string input;
        std::string answer;                   // with a limit of 10 characters
        std::optional<InputFailure> failure;  // set: refused
        int next;                             // the character the next read gets
    };
    const std::vector<Case> cases = {
        {"500\nk", "500", {}, 'k'},
        {"\n\n  \t 40 more \r\nk", "40 more \r", {}, 'k'},
        {"7", "7", {}, EOF},
        {"0123456789\nk", "0123456789", {}, 'k'},
        {"0123456789XY\nk", "", InputFailure::kTooLong, 'Y'},
        {"", "", InputFailure::kEndOfInput, EOF},
        {" \n\t\n ", "", InputFailure::kEndOfInput, EOF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        const Stream in = StreamOf(c.input);
        ASSERT_NE(in, nullptr);
        const auto answer = ReadAnswerLine(in.get(), 10);
        if (c.failure) {
            ASSERT_FALSE(answer);
            EXPECT_EQ(answer.Error(), *c.failure);
        } else {
            ASSERT_TRUE(answer);
            EXPECT_EQ(*answer, c.answer);
        }
        EXPECT_EQ(std::getc(in.get()), c.next);
    }
}

}  // namespace
}  // namespace sncurve
