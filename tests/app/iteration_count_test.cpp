// The iteration answer read as "%d" reads an int, with every answer that is no
// int refused.
#include "app/iteration_count.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sncurve {
namespace {

TEST(ReadIterationCount, ReadsAnIntAsPercentDAndRefusesTheRest) {
    struct Case {
        std::string input;
        std::optional<int> value;
        int next;  // the character left for the next read
    };
    const std::vector<Case> cases = {
        {"500\n", 500, '\n'},
        {"  \n\t 40 more\n", 40, ' '},
        {"+7\n", 7, '\n'},
        {"-3\n", -3, '\n'},
        {"0", 0, EOF},
        {"12abc\n", 12, 'a'},
        {"1.5\n", 1, '.'},
        {"0000000000000000000042\n", 42, '\n'},
        {"2147483647\n", 2147483647, '\n'},
        {"-2147483648\n", -2147483647 - 1, '\n'},
        {"2147483648\n", std::nullopt, '\n'},
        {"-2147483649\n", std::nullopt, '\n'},
        {"99999999999\n", std::nullopt, '\n'},
        {"99999999999999999999999999\n", std::nullopt, '\n'},
        {"abc\n", std::nullopt, 'a'},
        {"-x\n", std::nullopt, 'x'},
        {"+\n", std::nullopt, '\n'},
        {"", std::nullopt, EOF},
        {" \n \n", std::nullopt, EOF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input \"" + c.input + "\"");
        std::FILE* in = std::tmpfile();
        ASSERT_NE(in, nullptr);
        std::fputs(c.input.c_str(), in);
        std::rewind(in);
        EXPECT_EQ(ReadIterationCount(in), c.value);
        EXPECT_EQ(std::getc(in), c.next);
        std::fclose(in);
    }
}

}  // namespace
}  // namespace sncurve
