#include "formats/data_groups.hpp"

#include <algorithm>
#include <cstddef>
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
    if (groups.size() < 2) {
        return Failure{Fault(GroupError::Kind::kOneGroup, groups.empty() ? "" : groups[0].name)};
    }
    for (const DataGroup& group : groups) {
        if (std::none_of(group.records.begin(), group.records.end(), IsFailure)) {
            return Failure{Fault(GroupError::Kind::kNoFailure, group.name)};
        }
    }
    return groups;
}

}  // namespace

std::string GroupNameOfFile(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

GroupsResult LoadGroupsFromFiles(const std::vector<std::string>& paths,
                                 const DataFileOptions& options) {
    std::vector<DataGroup> groups;
    std::vector<std::string> from;
    for (const std::string& path : paths) {
        DataGroup group{GroupNameOfFile(path), {}};
        if (group.name.empty()) {
            GroupError error = Fault(GroupError::Kind::kEmptyName);
            error.path = path;
            return Failure{std::move(error)};
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].name != group.name) continue;
            GroupError error = Fault(GroupError::Kind::kSameName, group.name);
            error.path = from[g];
            error.otherPath = path;
            return Failure{std::move(error)};
        }
        LoadResult records = LoadDataFile(path, options);
        if (!records) {
            GroupError error = Fault(GroupError::Kind::kLoad);
            error.load = records.Error();
            return Failure{std::move(error)};
        }
        group.records = std::move(*records);
        groups.push_back(std::move(group));
        from.push_back(path);
    }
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
    const TableDialect dialect{.delimiter = options.delimiter,
                               .usualDelimiter = format == DataFileFormat::kTsv ? '\t' : ',',
                               .decimalComma = options.decimalComma};
    LabelledResult table = LoadLabelledTableData(path, dialect, options.columns, column);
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
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const DataGroup& g) { return g.name == name; });
        if (group == groups.end()) group = groups.insert(groups.end(), DataGroup{name, {}});
        group->records.push_back(table->records[r]);
    }
    return Checked(std::move(groups));
}

}  // namespace sncurve
