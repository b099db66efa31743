#include "formats/result_file_parse.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "base/c_file.hpp"
#include "base/text_format.hpp"

namespace sncurve {
namespace {

// A result file has 43 lines of some 50 bytes; a file or a line far beyond that is not one.
constexpr std::size_t kMaxResultFileBytes = 64 * 1024;
constexpr std::size_t kMaxResultLineBytes = 4 * 1024;

// The lines of a text, each without its line end; an unterminated last line
// is kept so that its absence of a line feed can be reported.
struct Lines {
    std::vector<std::string> text;
    bool lastTerminated = true;
};

Lines SplitLines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        lines.lastTerminated = end != std::string::npos;
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.text.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// A number as "%e" or "%d" writes it: the whole token must convert.
bool ParseNumber(const std::string& token, double& value) {
    if (token.empty() || token.front() == ' ') return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end == token.c_str() + token.size() && errno != ERANGE;
}

bool ParseInteger(const std::string& token, int& value) {
    if (token.empty() || token.size() > 3) return false;
    value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The tab-separated fields after `label` and its tab, or false when the line
// does not start with them.
bool Fields(const std::string& line, std::string_view label, std::vector<std::string>& fields) {
    if (line.size() <= label.size() || line.compare(0, label.size(), label) != 0 ||
        line[label.size()] != '\t') {
        return false;
    }
    fields.clear();
    std::stringstream rest(line.substr(label.size() + 1));
    for (std::string field; std::getline(rest, field, '\t');) fields.push_back(field);
    return true;
}

std::string Shown(const std::string& line) {
    constexpr std::size_t kMax = 40;
    return line.size() > kMax ? line.substr(0, kMax) + "..." : line;
}

class Parser {
  public:
    explicit Parser(const std::string& text) : lines_(SplitLines(text)) {}

    Result<SearchOutcome, std::string> Parse() {
        SearchOutcome c;
        for (int r = 1; r <= settings::kRepetitions && message_.empty(); ++r) {
            if (r > 1) ExpectEmpty();
            ExpectRep("rep =", r);
            ExpectBlock(c.results.repBestCost[static_cast<std::size_t>(r)],
                        c.results.repBestPoint[static_cast<std::size_t>(r)]);
        }
        ExpectEmpty();
        c.best = ExpectRep("Best solution: rep =", 0);
        double bestCost = 0.0;
        ParamVector bestPoint(4, 0.0);
        ExpectBlock(bestCost, bestPoint);
        if (message_.empty()) CheckEnd();
        if (message_.empty()) CheckBest(c, bestCost, bestPoint);
        if (!message_.empty()) return Failure{message_};
        return c;
    }

  private:
    // The next line, or nullptr (and the truncation message) at the end.
    const std::string* Next() {
        if (!message_.empty()) return nullptr;
        if (next_ >= lines_.text.size()) {
            message_ = FormatText("the file ends after line %zu; a result file has 43 lines",
                                  lines_.text.size());
            return nullptr;
        }
        return &lines_.text[next_++];
    }

    void Fail(const char* expected, const std::string& found) {
        message_ = FormatText("line %zu: expected %s, found \"%s\"", next_, expected,
                              Shown(found).c_str());
    }

    void ExpectEmpty() {
        const std::string* line = Next();
        if (line != nullptr && !line->empty()) Fail("an empty line", *line);
    }

    // Reads "<label>\t<r>"; `want` 0 accepts any repetition number 1..10.
    int ExpectRep(std::string_view label, int want) {
        const std::string* line = Next();
        if (line == nullptr) return 0;
        int r = 0;
        if (!Fields(*line, label, fields_) || fields_.size() != 1 || !ParseInteger(fields_[0], r) ||
            r < 1 || r > settings::kRepetitions || (want != 0 && r != want)) {
            const std::string expected =
                want != 0 ? FormatText("\"%.*s<TAB>%d\"", static_cast<int>(label.size()),
                                       label.data(), want)
                          : FormatText("\"%.*s<TAB>\" and a repetition 1 to 10",
                                       static_cast<int>(label.size()), label.data());
            Fail(expected.c_str(), *line);
            return 0;
        }
        return r;
    }

    // Reads the "cf_min =" and "params =" lines of one repetition.
    void ExpectBlock(double& cost, ParamVector& point) {
        const std::string* line = Next();
        if (line == nullptr) return;
        if (!Fields(*line, "cf_min =", fields_) || fields_.size() != 1 ||
            !ParseNumber(fields_[0], cost)) {
            Fail("\"cf_min =<TAB>\" and a number", *line);
            return;
        }
        line = Next();
        if (line == nullptr) return;
        if (!Fields(*line, "params =", fields_) || fields_.size() != 3 ||
            !ParseNumber(fields_[0], point[1]) || !ParseNumber(fields_[1], point[2]) ||
            !ParseNumber(fields_[2], point[3])) {
            Fail("\"params =\" and three tab-separated numbers", *line);
            return;
        }
        if (!std::isfinite(point[1]) || !std::isfinite(point[2]) || !std::isfinite(point[3])) {
            message_ = FormatText("line %zu: a parameter is not a finite number", next_);
        }
    }

    void CheckEnd() {
        if (next_ < lines_.text.size()) {
            message_ = FormatText("unexpected text after line %zu", next_);
        } else if (!lines_.lastTerminated) {
            message_ = FormatText("line %zu has no line end: the file is truncated", next_);
        }
    }

    // The best block repeats the lines of the repetition it names.
    void CheckBest(const SearchOutcome& c, double bestCost, const ParamVector& bestPoint) {
        const auto b = static_cast<std::size_t>(c.best);
        const bool sameCost = bestCost == c.results.repBestCost[b] ||
                              (std::isnan(bestCost) && std::isnan(c.results.repBestCost[b]));
        if (!sameCost || bestPoint != c.results.repBestPoint[b]) {
            message_ = FormatText("the best solution differs from repetition %d", c.best);
        }
    }

    Lines lines_;
    std::size_t next_ =
        0;  // index of the next line; equals the 1-based number of the last one read
    std::string message_;
    std::vector<std::string> fields_;
};

}  // namespace

Result<SearchOutcome, std::string> ParseResultFile(const std::string& text) {
    return Parser(text).Parse();
}

Result<SearchOutcome, std::string> ReadResultFile(const std::string& path) {
    const CFile in(std::fopen(path.c_str(), "rb"));
    if (!in) return Failure{std::string("the file cannot be opened")};
    struct stat info {};
    if (::fstat(::fileno(in.get()), &info) == 0 && S_ISDIR(info.st_mode)) {
        return Failure{std::string("it is a directory")};
    }
    // Read a byte at a time against the limits, so that an endless or huge input
    // (a device, a log file named by mistake) is refused after a few kilobytes.
    std::string text;
    std::size_t line = 1;
    std::size_t lineLength = 0;
    for (int ch = std::getc(in.get()); ch != EOF; ch = std::getc(in.get())) {
        if (text.size() == kMaxResultFileBytes) {
            return Failure{
                FormatText("the file is longer than %zu KB; a result file has 43 short lines",
                           kMaxResultFileBytes / 1024)};
        }
        if (ch == '\n') {
            ++line;
            lineLength = 0;
        } else if (++lineLength > kMaxResultLineBytes) {
            return Failure{
                FormatText("line %zu is longer than %zu KB; a result file has short lines", line,
                           kMaxResultLineBytes / 1024)};
        }
        text.push_back(static_cast<char>(ch));
    }
    if (std::ferror(in.get())) {
        return Failure{FormatText("the file cannot be read (%s)", std::strerror(errno))};
    }
    return ParseResultFile(text);
}

}  // namespace sncurve
