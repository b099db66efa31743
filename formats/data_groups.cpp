/*
 * Forms the named groups of a comparison, either one per file or by splitting one table on a
 * column. Both entry points collect the groups in order of appearance, stop at the first error and
 * end in Checked, which sets the conditions common to both. Only groups from several files go
 * through UnitClash, since those split from one table share its units.
 */
#include "formats/data_groups.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "formats/table_data.hpp"

namespace sncurve {
namespace {

GroupError Fault(GroupError::Kind kind, std::string name = {}) {
    GroupError error;
    error.kind = kind;
    error.name = std::move(name);
    return error;
}

// The checks that every comparison needs, whatever the groups came from: two groups at least,
// and each with a failure to place its curve.
GroupsResult Checked(std::vector<DataGroup> groups) {
    // An empty list is tested before groups[0] is read.
    if (groups.size() < 2) {
        return Failure{Fault(GroupError::Kind::kOneGroup, groups.empty() ? "" : groups[0].name)};
    }
    for (const DataGroup& group : groups) {
        // none_of is also true for an empty range, so a group without records is refused here too.
        if (std::none_of(group.records.begin(), group.records.end(), IsFailure)) {
            return Failure{Fault(GroupError::Kind::kNoFailure, group.name)};
        }
    }
    return groups;
}

// The records of one file, with the units its header names when it is a table.
Result<DataGroup, LoadError> LoadGroup(const std::string& path, const DataFileOptions& options) {
    const DataFileFormat format = EffectiveFormat(path, options);
    DataGroup group{GroupNameOfFile(path), {}, {}};
    // A plain file has no header, so its units stay empty and UnitClash passes over it.
    if (format == DataFileFormat::kPlain) {
        LoadResult records = LoadDataFile(path, options);
        if (!records) return Failure{records.Error()};
        group.records = std::move(*records);
        return group;
    }
    // The last argument, the label column in LoadGroupsFromColumn, is left empty because the whole
    // file is one group.
    LabelledResult table =
        LoadLabelledTableData(path, DialectOf(options, format), options.columns, {});
    if (!table) return Failure{table.Error()};
    group.records = std::move(table->records);
    group.units = std::move(table->units);
    return group;
}

// The first pair of groups whose headers name different units of one quantity; a group that
// names none agrees with every other.
std::optional<GroupError> UnitClash(const std::vector<DataGroup>& groups,
                                    const std::vector<std::string>& from) {
    // With the quantity in the outer loop, a clash in the first quantity is reported before any in
    // the second. All pairs are compared, not just neighbours: with units "MPa", "" and "ksi", the
    // clash is between the first and third groups.
    for (std::size_t q = 0; q < 2; ++q) {
        for (std::size_t a = 0; a < groups.size(); ++a) {
            for (std::size_t b = a + 1; b < groups.size(); ++b) {
                const std::string& one = groups[a].units[q];
                const std::string& other = groups[b].units[q];
                // Units are compared as exact text, so two spellings of one unit count as
                // different.
                if (one.empty() || other.empty() || one == other) continue;
                GroupError error = Fault(GroupError::Kind::kUnits);
                error.quantity = kTableQuantities[q];
                error.path = from[a];
                error.otherPath = from[b];
                error.unit = one;
                error.otherUnit = other;
                return error;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::string GroupNameOfFile(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // A path ending in a slash gives an empty name, which LoadGroupsFromFiles refuses.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A dot at the start is kept, so ".csv" stays ".csv" instead of becoming empty; "a.b.csv"
    // gives "a.b".
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

GroupsResult LoadGroupsFromFiles(const std::vector<std::string>& paths,
                                 const DataFileOptions& options) {
    std::vector<DataGroup> groups;
    std::vector<std::string> from;
    for (const std::string& path : paths) {
        const std::string name = GroupNameOfFile(path);
        if (name.empty()) {
            GroupError error = Fault(GroupError::Kind::kEmptyName);
            error.path = path;
            return Failure{std::move(error)};
        }
        // Names are compared before the file is loaded, so "x/r1.csv" and "y/r1.txt" clash as "r1"
        // without the second being read.
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].name != name) continue;
            GroupError error = Fault(GroupError::Kind::kSameName, name);
            error.path = from[g];
            error.otherPath = path;
            return Failure{std::move(error)};
        }
        Result<DataGroup, LoadError> group = LoadGroup(path, options);
        if (!group) {
            GroupError error = Fault(GroupError::Kind::kLoad);
            error.load = group.Error();
            return Failure{std::move(error)};
        }
        groups.push_back(std::move(*group));
        // Pushed together with the group, so that from[i] is the path of groups[i]; the errors
        // above and UnitClash rely on this.
        from.push_back(path);
    }
    // Runs before Checked, so a unit clash is reported ahead of a group without failures.
    if (std::optional<GroupError> clash = UnitClash(groups, from)) return Failure{*clash};
    return Checked(std::move(groups));
}

GroupsResult LoadGroupsFromColumn(const std::string& path, const DataFileOptions& options,
                                  const std::string& column) {
    const DataFileFormat format = EffectiveFormat(path, options);
    if (format == DataFileFormat::kPlain) {
        GroupError error = Fault(GroupError::Kind::kPlainFile);
        error.path = path;
        return Failure{std::move(error)};
    }
    LabelledResult table =
        LoadLabelledTableData(path, DialectOf(options, format), options.columns, column);
    if (!table) {
        GroupError error = Fault(GroupError::Kind::kLoad);
        error.load = table.Error();
        return Failure{std::move(error)};
    }
    std::vector<DataGroup> groups;
    for (std::size_t r = 0; r < table->records.size(); ++r) {
        const std::string& name = table->labels[r];
        if (name.empty()) {
            GroupError error = Fault(GroupError::Kind::kEmptyName);
            error.path = path;
            error.record = static_cast<int>(r) + 1;
            return Failure{std::move(error)};
        }
        // Labels match by exact text, case included. Labels A, B, A give group A with records 1
        // and 3, then group B with record 2.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const DataGroup& g) { return g.name == name; });
        if (group == groups.end()) {
            // insert may reallocate the vector; assigning its result keeps the iterator valid for
            // the push_back below.
            group = groups.insert(groups.end(), DataGroup{name, {}, table->units});
        }
        group->records.push_back(table->records[r]);
    }
    return Checked(std::move(groups));
}

}  // namespace sncurve
