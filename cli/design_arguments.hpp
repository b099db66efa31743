#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inference/design_options.hpp"
#include "model/fixed_parameter.hpp"

namespace CLI {
class App;
}  // namespace CLI

namespace sncurve {

// The most bootstrap replicates --bootstrap takes.
inline constexpr int kMaxReplicates = 1000000;

// The design analysis's options as both programs take them on the command line, as typed.
struct DesignArguments {
    std::string design;               // --design P,C
    std::vector<std::string> atLife;  // --at-life N,N...: each life, as many times as given
    std::string replicates;           // --bootstrap B
    std::string seed;                 // --seed S
    std::string threads;              // --threads N
    std::string model;                // --model NAME
    std::vector<std::string> fixes;   // --fix NAME=VALUE, each time it is given
    std::string probabilityPlot;      // --probability-plot FILE
};

// Adds --design, --at-life, --bootstrap, --seed, --threads, --model, --fix and --probability-plot
// to `cli`, each checked as it is parsed; `threadsHelp` says what the threads run besides the
// bootstrap.
void AddDesignOptions(CLI::App& cli, DesignArguments& arguments, const char* threadsHelp);

// The faults of parsed arguments that no single option shows: a --fix whose name or value the
// model (or under --model auto, every model that has the names) does not take, or a probability
// plot, --model, --fix or --at-life without the design analysis. Empty when there is none; else
// the message, which lists the names --fix takes.
std::string DesignArgumentsFault(const DesignArguments& arguments);

// The options of the analysis from checked arguments, for the quantile curves of `probabilities`;
// none for --design none, which asks for no design analysis.
std::optional<DesignOptions> ToDesignOptions(const DesignArguments& arguments,
                                             const std::vector<double>& probabilities);

// The lives of every --at-life, increasing, each once.
std::vector<double> ReferenceLives(const DesignArguments& arguments);

// The most threads --threads gives: kThreadsPerHardwareThread for each hardware thread of the
// machine. The work is all computation, so more threads only wait for a core, and thousands of
// them cost more to start and to schedule than they compute.
inline constexpr int kThreadsPerHardwareThread = 4;
int MaxThreads();

// The thread count of --threads, lowered to MaxThreads(); 0 when it was not given.
int ThreadCount(const DesignArguments& arguments);

// When --threads asks for more than MaxThreads(): the line for standard error that says how many
// threads `program` uses instead; else empty.
std::string ThreadsNote(const DesignArguments& arguments, const char* program);

// Decimal digits alone, from `least` to `most`. Neither octal nor hexadecimal: "010" is ten.
std::optional<int> ParseDecimalCount(const std::string& text, int least, int most);

// "P,C": a failure probability and a confidence, each strictly between 0 and 1.
std::optional<std::pair<double, double>> ParseDesignPair(const std::string& text);

// A number of cycles: finite and positive, such as 2e6.
std::optional<double> ParseLife(const std::string& text);

// "NAME=VALUE": a parameter's name, not empty, and a finite number.
std::optional<FixedParameter> ParseFixedParameter(const std::string& text);

// Lives separated by commas, each as ParseLife takes it, such as 1e6,2e6.
std::optional<std::vector<double>> ParseLives(const std::string& text);

// An unsigned 64-bit seed in decimal digits.
std::optional<std::uint64_t> ParseSeed(const std::string& text);

}  // namespace sncurve
