#include "app/console_input.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace sncurve {
namespace {

// A temporary stream holding `content`, positioned at its start.
std::FILE* StreamOf(const std::string& content) {
    std::FILE* stream = std::tmpfile();
    if (stream == nullptr) return nullptr;
    std::fwrite(content.data(), 1, content.size(), stream);
    std::rewind(stream);
    return stream;
}

TEST(ReadWord, ReadsOneWordAndLeavesTheRestForScanf) {
    const std::string longName(100000, 'a');
    std::FILE* in = StreamOf(" \t\r\n" + longName + " \n 42\n");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(ReadWord(in), longName);
    int iterations = 0;
    EXPECT_EQ(std::fscanf(in, "%d", &iterations), 1);
    EXPECT_EQ(iterations, 42);
    EXPECT_EQ(ReadWord(in), std::nullopt);
    std::fclose(in);
}

TEST(ReadWord, WordEndingTheStreamAndNoWord) {
    std::FILE* in = StreamOf("data.txt");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(ReadWord(in), "data.txt");
    std::fclose(in);

    in = StreamOf(" \n\t ");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(ReadWord(in), std::nullopt);
    std::fclose(in);
}

}  // namespace
}  // namespace sncurve
