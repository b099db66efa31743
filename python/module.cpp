// The compiled part of the Python package `sncurve`: the command line's search and analysis on
// data from a file, a table's text or arrays, without the interpreter's lock while they run.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/stop_request.hpp"
#include "cli/argument_mode.hpp"
#include "cli/comparison_run.hpp"
#include "cli/comparison_text.hpp"
#include "python/interrupt_poll.hpp"
#include "python/module_request.hpp"
#include "search/search_settings.hpp"

namespace py = pybind11;

namespace sncurve {
namespace {

using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Raises the Python exception of `fault`: OSError for files, ValueError for the rest.
[[noreturn]] void Raise(const ModuleFault& fault) {
    if (fault.kind == ModuleFault::Kind::kFile) {
        // The error indicator must be set first: error_already_set takes the pending Python
        // exception over when it is constructed. Both steps need the interpreter's lock, so
        // callers raise only after their unlocked block has ended.
        PyErr_SetString(PyExc_OSError, fault.message.c_str());
        throw py::error_already_set();
    }
    throw py::value_error(fault.message);
}

// The request from the Python side's arguments: records from three columns of equal length, or
// a CSV table's text, or neither for the file the first argument names.
ModuleRequest MakeRequest(std::vector<std::string> args, std::optional<std::string> table,
                          std::optional<Column> sa, std::optional<Column> n,
                          std::optional<Column> flag, std::optional<std::string> output) {
    ModuleRequest request;
    request.args = std::move(args);
    request.table = std::move(table);
    request.output = std::move(output);
    // Records are built only when all three columns are given; otherwise request.records stays
    // empty and the data come from the table or the file.
    if (sa && n && flag) {
        // unchecked<1>() throws unless the array has one dimension, and then reads elements
        // without bounds checks. The length comparison below therefore has to come before the
        // loop, which runs all three columns up to the length of sa.
        const auto s = sa->unchecked<1>();
        const auto c = n->unchecked<1>();
        const auto f = flag->unchecked<1>();
        if (s.shape(0) != c.shape(0) || s.shape(0) != f.shape(0)) {
            throw py::value_error("sa, n and failed must have the same length");
        }
        // Three empty columns pass the comparison above, as 0 equals 0, so they are refused here.
        if (s.shape(0) == 0) throw py::value_error("the data hold no records");
        DataTable records;
        records.reserve(static_cast<std::size_t>(s.shape(0)));
        for (py::ssize_t i = 0; i < s.shape(0); ++i) {
            // The values are copied out of the arrays, so the computation touches no memory owned
            // by Python while it runs without the lock.
            records.push_back(TestRecord{.Sa = s(i), .N = c(i), .flag = f(i)});
        }
        request.records = std::move(records);
    }
    return request;
}

// Builds the request under the interpreter's lock, runs RunModuleSearch without it, and holds it
// again to turn the outcome or the fault into Python objects.
py::tuple Search(std::vector<std::string> args, std::optional<std::string> table,
                 std::optional<Column> sa, std::optional<Column> n, std::optional<Column> flag,
                 std::optional<std::string> output) {
    const ModuleRequest request = MakeRequest(std::move(args), std::move(table), std::move(sa),
                                              std::move(n), std::move(flag), std::move(output));
    // Declared outside the unlocked block so that the result outlives it; the optional lets it be
    // constructed inside.
    std::optional<Result<ModuleSearch, ModuleFault>> searched;
    // Has to run on this thread before the computation: PollPythonSignals answers false on any
    // thread but the one stored here, and a stop left from an earlier call would otherwise still
    // stand.
    PrepareInterruptPoll();
    {
        // Other Python threads can run meanwhile, and the poll can take the lock for its signal
        // check. The destructor takes the lock back even when a StopRequested passes through, so
        // the translator runs with it held.
        const py::gil_scoped_release unlocked;
        searched.emplace(RunModuleSearch(request));
    }
    if (!*searched) Raise(searched->Error());
    const ModuleSearch& s = **searched;
    const auto repetitions = static_cast<py::ssize_t>(settings::kRepetitions);
    py::array_t<double> costs(repetitions);
    py::array_t<double> points({repetitions, py::ssize_t{3}});
    auto cost = costs.mutable_unchecked<1>();
    auto point = points.mutable_unchecked<2>();
    for (py::ssize_t k = 0; k < repetitions; ++k) {
        // The search's vectors are 1-based.
        const auto slot = static_cast<std::size_t>(k) + 1;
        // Shifts to 0-based rows: k = 0 reads slot 1, and k = 2 with j = 1 below reads
        // repBestPoint[3][2].
        cost(k) = s.outcome.results.repBestCost[slot];
        for (py::ssize_t j = 0; j < 3; ++j) {
            point(k, j) = s.outcome.results.repBestPoint[slot][static_cast<std::size_t>(j) + 1];
        }
    }
    // The decoding is strict, so a byte above 127 in the result text raises a UnicodeDecodeError.
    // The best repetition is passed on as the search gives it, without the shift applied to the
    // arrays.
    return py::make_tuple(py::bytes(s.resultText).attr("decode")("ascii"), s.outcome.best, costs,
                          points);
}

// Takes the same path as Search, with RunModuleAnalysis as the computation and five texts as the
// result.
py::tuple Analyse(std::vector<std::string> args, std::optional<std::string> table,
                  std::optional<Column> sa, std::optional<Column> n, std::optional<Column> flag,
                  std::optional<std::string> output) {
    const ModuleRequest request = MakeRequest(std::move(args), std::move(table), std::move(sa),
                                              std::move(n), std::move(flag), std::move(output));
    std::optional<Result<ModuleAnalysis, ModuleFault>> analysed;
    PrepareInterruptPoll();
    {
        const py::gil_scoped_release unlocked;
        analysed.emplace(RunModuleAnalysis(request));
    }
    if (!*analysed) Raise(analysed->Error());
    const ModuleAnalysis& a = **analysed;
    // The names of files and header cells may hold any bytes; they reach Python as UTF-8 with
    // the bytes that are not replaced.
    const auto text = [](const std::string& bytes) {
        return py::bytes(bytes).attr("decode")("utf-8", "replace");
    };
    // A staircase has no result file; RunModuleAnalysis gives an empty string for it, so the tuple
    // keeps its five entries.
    return py::make_tuple(text(a.resultText), text(a.json), text(a.svg), text(a.summary),
                          text(a.html));
}

// The comparison of `sncurve ARGS --json -`: its JSON document and summary, nothing written.
py::tuple Compare(std::vector<std::string> args) {
    // Appended at the end, so the caller's first argument keeps its place.
    args.insert(args.end(), {"--json", "-"});
    const CommandLine line = ParseArgumentMode(args);
    if (line.action != CommandLine::Action::kRun) {
        // Only the first line becomes the message; without a newline find gives npos and substr
        // keeps the whole text.
        throw py::value_error(line.text.substr(0, line.text.find('\n')));
    }
    if (!IsComparison(line.request)) throw py::value_error(text::kNoGroup);
    std::optional<Result<RunTexts, RunFault>> made;
    {
        const py::gil_scoped_release unlocked;
        made.emplace(ComposeComparison(line.request));
    }
    if (!*made) {
        // The same mapping as in Raise, written out because ComposeComparison reports a RunFault
        // and not a ModuleFault.
        if ((*made).Error().kind == RunFault::Kind::kFile) {
            PyErr_SetString(PyExc_OSError, (*made).Error().message.c_str());
            throw py::error_already_set();
        }
        throw py::value_error((*made).Error().message);
    }
    // A text that was not composed becomes an empty string.
    const auto text = [](const std::optional<std::string>& bytes) {
        return py::bytes(bytes.value_or("")).attr("decode")("utf-8", "replace");
    };
    return py::make_tuple(text((*made)->json), text((*made)->summary));
}

}  // namespace
}  // namespace sncurve

PYBIND11_MODULE(_sncurve, m) {
    // Ctrl-C reaches a computation through the poll, and leaves it by its KeyboardInterrupt.
    sncurve::SetStopPoll(&sncurve::PollPythonSignals);
    // Handles StopRequested alone: any other exception leaves the rethrow uncaught, and pybind11
    // passes it to the next translator, so a value_error still arrives as ValueError.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const sncurve::StopRequested&) {
            // The poll left the handler's exception set; raise it.
            if (PyErr_Occurred() == nullptr) PyErr_SetNone(PyExc_KeyboardInterrupt);
        }
    });
    m.doc() =
        "The compiled core of the sncurve package: the command line's search and analysis. Use "
        "the functions of the package sncurve, which take Python's data and options.";
    // No argument has a default, so the Python caller passes all six, with None for an absent
    // table, column or output.
    m.def("search", &sncurve::Search, py::arg("args"), py::arg("table"), py::arg("sa"),
          py::arg("n"), py::arg("flag"), py::arg("output"),
          "Runs the ten repetitions as `sncurve ARGS` does, on the records of sa, n and flag, "
          "or of the CSV text `table`, or of the file ARGS[0]; writes the result file to "
          "`output` when it is given. Returns (result file text, best repetition, costs, "
          "points), the repetitions 0-based in the arrays.");
    m.def("analyse", &sncurve::Analyse, py::arg("args"), py::arg("table"), py::arg("sa"),
          py::arg("n"), py::arg("flag"), py::arg("output"),
          "Runs the search and the analysis as `sncurve ARGS --json - --svg -` does, on the "
          "same data as search(). Returns (result file text, JSON document, SVG diagram, "
          "summary, HTML report).");
    m.def("compare", &sncurve::Compare, py::arg("args"),
          "Compares the groups of several data files, or of one table's group column, as "
          "`sncurve ARGS --json -` does. Returns (JSON document, summary).");
}
