#include "cli/design_arguments.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

#include "base/number_text.hpp"
#include "base/text_format.hpp"
#include "inference/design_analysis.hpp"
#include "model/model_catalogue.hpp"

namespace sncurve {
namespace {

bool AllDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A validator from a parser and the message for a value it refuses.
template <typename Parse>
CLI::Validator Check(Parse parse, std::string expected) {
    return CLI::Validator(
        [parse, expected](std::string& value) {
            return parse(value) ? std::string() : expected + ", got \"" + value + "\"";
        },
        "");
}

// The names --model takes: every model of the catalogue, and the choice by AIC.
std::string ModelNames() {
    std::string names;
    for (const Model* model : Models()) names += std::string(model->Name()) + ", ";
    return names + kLowestAic;
}

// The parameters --fix takes, by model: "weibull: a1, a0, BETA; lognormal: b1, b0, sigma".
std::string FixableNames() {
    std::string list;
    std::string lastParameters;
    for (const Model* model : Models()) {
        std::string parameters;
        for (const char* name : model->ParameterNames()) {
            parameters += (parameters.empty() ? "" : ", ") + std::string(name);
        }
        // Models with the same parameters are named together, before their list.
        if (parameters == lastParameters) {
            list.insert(list.size() - parameters.size() - 2, ", " + std::string(model->Name()));
            continue;
        }
        list += (list.empty() ? "" : "; ") + std::string(model->Name()) + ": " + parameters;
        lastParameters = parameters;
    }
    return list;
}

// --design's value that asks for no design analysis.
constexpr char kNoDesign[] = "none";

}  // namespace

std::optional<int> ParseDecimalCount(const std::string& text, int least, int most) {
    if (!AllDigits(text) || text.size() > 10) return std::nullopt;
    const long long value = std::stoll(text);
    if (value < least || value > most) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::pair<double, double>> ParseDesignPair(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const std::optional<double> p = ParseNumber(text.substr(0, comma));
    const std::optional<double> c = ParseNumber(text.substr(comma + 1));
    // Below one half a "lower bound" lies above the estimate: no confidence a design can use.
    if (!p || !c || !(*p > 0.0 && *p < 1.0) || !(*c >= 0.5 && *c < 1.0)) return std::nullopt;
    return std::pair{*p, *c};
}

std::optional<double> ParseLife(const std::string& text) {
    const std::optional<double> life = ParseNumber(text);
    if (!life || !std::isfinite(*life) || !(*life > 0.0)) return std::nullopt;
    return life;
}

std::optional<FixedParameter> ParseFixedParameter(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == 0 || equals == std::string::npos) return std::nullopt;
    const std::optional<double> value = ParseNumber(text.substr(equals + 1));
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return FixedParameter{text.substr(0, equals), *value};
}

std::optional<std::vector<double>> ParseLives(const std::string& text) {
    std::vector<double> lives;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::optional<double> life = ParseLife(text.substr(start, comma - start));
        if (!life) return std::nullopt;
        lives.push_back(*life);
        if (comma == std::string::npos) return lives;
        start = comma + 1;
    }
}

std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    if (!AllDigits(text) || text.size() > 20) return std::nullopt;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

void AddDesignOptions(CLI::App& cli, DesignArguments& arguments, const char* threadsHelp) {
    cli.add_option("--design", arguments.design,
                   "design curve: lower bound of N_P at confidence C (none: no analysis)")
        ->type_name("P,C")
        ->default_str(FormatText("%g,%g", DesignOptions{}.designProbability,
                                 DesignOptions{}.designConfidence))
        ->check(Check([](const std::string& v) { return v == kNoDesign || ParseDesignPair(v); },
                      "expected a failure probability between 0 and 1 and a confidence from 0.5 "
                      "to below 1, such as 0.1,0.95, or none"));
    // Each occurrence takes one value, a list, so DATA after it stays DATA.
    cli.add_option("--at-life", arguments.atLife,
                   "the fatigue strength at each life, such as 1e6,1e7; repeatable")
        ->type_name("LIVES")
        ->allow_extra_args(false)
        ->check(Check(ParseLives, "expected positive numbers of cycles such as 1e6,2e6"));
    cli.add_option("--bootstrap", arguments.replicates,
                   "replicates of the parametric bootstrap; 0 for none")
        ->type_name("B")
        ->default_str(std::to_string(kDefaultReplicates))
        ->check(Check([](const std::string& v) { return ParseDecimalCount(v, 0, kMaxReplicates); },
                      FormatText("expected a whole number from 0 to %d", kMaxReplicates)));
    cli.add_option("--seed", arguments.seed, "seed of the bootstrap's simulations")
        ->type_name("S")
        ->default_str("1")
        ->check(Check(ParseSeed, "expected a whole number from 0 to 18446744073709551615"));
    cli.add_option("--threads", arguments.threads, threadsHelp)
        ->type_name("N")
        ->check(Check([](const std::string& v) { return ParseDecimalCount(v, 1, INT_MAX); },
                      "expected a whole number from 1 to 2147483647"));
    cli.add_option("--model", arguments.model,
                   "weibull, lognormal, rfl-V-W (V, W: normal or sev), knee or auto")
        ->type_name("NAME")
        ->default_str("weibull")
        ->check(
            Check([](const std::string& v) { return v == kLowestAic || FindModel(v) != nullptr; },
                  "expected one of " + ModelNames()));
    cli.add_option("--fix", arguments.fixes,
                   "hold parameter NAME of the model at VALUE, not estimated (repeatable)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false)
        ->check(Check(ParseFixedParameter,
                      "expected NAME=VALUE such as a1=-8, NAME one of " + FixableNames()));
    cli.add_option("--probability-plot", arguments.probabilityPlot,
                   "also draw the residuals' probability plot to FILE (- : stdout)")
        ->type_name("FILE");
}

namespace {

// The model --model names (a name the option accepts): null for the lowest AIC; without the
// option the default.
const Model* NamedModel(const std::string& name) {
    if (name.empty()) return DesignOptions{}.model;
    return name == kLowestAic ? nullptr : FindModel(name);
}

}  // namespace

std::string DesignArgumentsFault(const DesignArguments& arguments) {
    if (arguments.design == kNoDesign && !arguments.probabilityPlot.empty()) {
        return "--probability-plot: the plot shows the design analysis's model, which --design "
               "none leaves out";
    }
    // Each of these serves the design analysis alone: with none it would be dropped unseen.
    if (arguments.design == kNoDesign) {
        for (const auto& [given, option] : {std::pair{!arguments.model.empty(), "--model"},
                                            std::pair{!arguments.fixes.empty(), "--fix"},
                                            std::pair{!arguments.atLife.empty(), "--at-life"}}) {
            if (given) {
                return FormatText(
                    "%s: it applies to the design analysis, which --design none "
                    "leaves out; give one or the other",
                    option);
            }
        }
    }
    std::vector<FixedParameter> fixed;
    for (const std::string& text : arguments.fixes) fixed.push_back(*ParseFixedParameter(text));
    const std::string fault = FixedOptionsFault(NamedModel(arguments.model), fixed);
    return fault.empty() ? fault : "--fix: " + fault;
}

std::optional<DesignOptions> ToDesignOptions(const DesignArguments& arguments,
                                             const std::vector<double>& probabilities) {
    if (arguments.design == kNoDesign) return std::nullopt;
    DesignOptions o;
    o.probabilities = probabilities;
    if (!arguments.design.empty()) {
        const auto [p, c] = *ParseDesignPair(arguments.design);
        o.designProbability = p;
        o.designConfidence = c;
    }
    o.referenceLives = ReferenceLives(arguments);
    o.bootstrap.replicates = arguments.replicates.empty()
                                 ? kDefaultReplicates
                                 : *ParseDecimalCount(arguments.replicates, 0, kMaxReplicates);
    if (!arguments.seed.empty()) o.bootstrap.seed = *ParseSeed(arguments.seed);
    o.bootstrap.threads = ThreadCount(arguments);
    o.model = NamedModel(arguments.model);
    for (const std::string& text : arguments.fixes) o.fixed.push_back(*ParseFixedParameter(text));
    return o;
}

std::vector<double> ReferenceLives(const DesignArguments& arguments) {
    std::vector<double> all;
    for (const std::string& list : arguments.atLife) {
        const std::vector<double> lives = *ParseLives(list);
        all.insert(all.end(), lives.begin(), lives.end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

int MaxThreads() {
    const int hardware =
        static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 1u << 16));
    return hardware * kThreadsPerHardwareThread;
}

int ThreadCount(const DesignArguments& arguments) {
    if (arguments.threads.empty()) return 0;
    return std::min(*ParseDecimalCount(arguments.threads, 1, INT_MAX), MaxThreads());
}

std::string ThreadsNote(const DesignArguments& arguments, const char* program) {
    if (arguments.threads.empty() ||
        *ParseDecimalCount(arguments.threads, 1, INT_MAX) <= MaxThreads()) {
        return {};
    }
    return FormatText(
        "%s: note: --threads %s is more than this machine runs at once; using %d threads, %d per "
        "hardware thread.\n",
        program, arguments.threads.c_str(), MaxThreads(), kThreadsPerHardwareThread);
}

}  // namespace sncurve
