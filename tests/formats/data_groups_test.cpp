#include "formats/data_groups.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/table_data.hpp"
#include "tests/support/temp_dir.hpp"

namespace sncurve {
namespace {

class DataGroupsTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const std::string& content) {
        return dir_.Write(name, content).string();
    }
    testing::TempDir dir_{"sncurve_groups"};
};

bool SameRecords(const DataTable& a, const DataTable& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Sa != b[i].Sa || a[i].N != b[i].N || a[i].flag != b[i].flag) return false;
    }
    return true;
}

TEST_F(DataGroupsTest, FilesAndAGroupColumnGiveTheSameGroups) {
    const std::string a = Write("base.txt", "300 1e5 1\n250 4e5 1\n200 2e6 0\n");
    const std::string b = Write("sub/shot peened.csv", "Sa,N,flag\n300,3e5,1\n250,9e5,1\n");
    const GroupsResult files = LoadGroupsFromFiles({a, b}, {});
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 2u);
    EXPECT_EQ((*files)[0].name, "base");
    EXPECT_EQ((*files)[1].name, "shot peened");

    // The groups come in the order of their first records, interleaved or not.
    const std::string table =
        Write("all.csv",
              "Sa,N,flag,Condition [-]\n300,1e5,1,base\n300,3e5,1,\"shot "
              "peened\"\n250,4e5,1,base\n250,9e5,1,shot peened\n200,2e6,0,base\n");
    const GroupsResult column = LoadGroupsFromColumn(table, {}, "condition");
    ASSERT_TRUE(column);
    ASSERT_EQ(column->size(), 2u);
    for (std::size_t g = 0; g < 2; ++g) {
        EXPECT_EQ((*column)[g].name, (*files)[g].name);
        EXPECT_TRUE(SameRecords((*column)[g].records, (*files)[g].records)) << g;
    }
}

TEST_F(DataGroupsTest, RefusesGroupsThatCannotBeCompared) {
    const std::string good = Write("good.txt", "300 1e5 1\n250 4e5 1\n");
    const std::string runOuts = Write("runouts.txt", "300 1e7 0\n250 1e7 0\n");
    const std::string twin = Write("other/good.csv", "Sa,N,flag\n300,1e5,1\n");
    const std::string hidden;  // an empty argument names no file and no group
    const std::string bad = Write("bad.txt", "300 x 1\n");
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        GroupError::Kind kind;
        std::string group;
    };
    const Case cases[] = {
        {"one file", {good}, GroupError::Kind::kOneGroup, "good"},
        {"only run-outs", {good, runOuts}, GroupError::Kind::kNoFailure, "runouts"},
        {"names collide", {good, twin}, GroupError::Kind::kSameName, "good"},
        {"no name", {good, hidden}, GroupError::Kind::kEmptyName, ""},
        {"a file's fault", {good, bad}, GroupError::Kind::kLoad, ""},
    };
    for (const Case& c : cases) {
        const GroupsResult r = LoadGroupsFromFiles(c.paths, {});
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.Error().kind, c.kind) << c.name;
        EXPECT_EQ(r.Error().name, c.group) << c.name;
    }
    EXPECT_EQ(LoadGroupsFromFiles({good, bad}, {}).Error().load.kind, LoadError::Kind::kNotANumber);
    EXPECT_EQ(LoadGroupsFromFiles({good, twin}, {}).Error().otherPath, twin);
}

TEST_F(DataGroupsTest, RefusesTablesThatNameDifferentUnits) {
    const std::string mpa = Write("mpa.csv", "Stress [MPa],N (cycles),flag\n300,1e5,1\n");
    const std::string mpaToo = Write("mpa2.csv", "Sa [ MPa ],Cycles,flag\n300,1e5,1\n");
    const std::string ksi = Write("ksi.csv", "Sa [ksi],N,flag\n43,1e5,1\n");
    const std::string kilo = Write("kilo.csv", "Sa [MPa],N [kcycles],flag\n300,100,1\n");
    const std::string plain = Write("plain.txt", "300 1e5 1\n");
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        const char* quantity;  // nullptr: the groups agree
        const char* unit;
        const char* otherUnit;
    };
    const Case cases[] = {
        {"same unit, blanks aside", {mpa, mpaToo}, nullptr, "", ""},
        {"a plain file names none", {plain, ksi}, nullptr, "", ""},
        {"stress", {mpa, plain, ksi}, "Sa", "MPa", "ksi"},
        {"life", {mpa, kilo}, "N", "cycles", "kcycles"},
    };
    for (const Case& c : cases) {
        const GroupsResult r = LoadGroupsFromFiles(c.paths, {});
        if (c.quantity == nullptr) {
            EXPECT_TRUE(r) << c.name;
            continue;
        }
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.Error().kind, GroupError::Kind::kUnits) << c.name;
        EXPECT_EQ(r.Error().quantity, c.quantity) << c.name;
        EXPECT_EQ(r.Error().unit, c.unit) << c.name;
        EXPECT_EQ(r.Error().otherUnit, c.otherUnit) << c.name;
        EXPECT_EQ(r.Error().path, c.paths.front()) << c.name;
        EXPECT_EQ(r.Error().otherPath, c.paths.back()) << c.name;
    }
}

TEST_F(DataGroupsTest, RefusesAGroupColumnThatCannotBeRead) {
    const std::string oneGroup = Write("one.csv", "Sa,N,flag,batch\n300,1e5,1,A\n250,4e5,1,A\n");
    const std::string emptyName = Write("empty.csv", "Sa,N,flag,batch\n300,1e5,1,A\n250,4e5,1,\n");
    const std::string shortLine = Write("short.csv", "Sa,N,flag,batch\n300,1e5,1,A\n250,4e5,1\n");
    const std::string noColumn = Write("none.csv", "Sa,N,flag\n300,1e5,1\n");
    const std::string plain = Write("plain.txt", "300 1e5 1\n");
    struct Case {
        const char* name;
        std::string path;
        GroupError::Kind kind;
        LoadError::Kind load;
        int record;
    };
    const Case cases[] = {
        {"one group", oneGroup, GroupError::Kind::kOneGroup, LoadError::Kind::kOpenFailure, 0},
        {"empty name", emptyName, GroupError::Kind::kEmptyName, LoadError::Kind::kOpenFailure, 2},
        {"short line", shortLine, GroupError::Kind::kLoad, LoadError::Kind::kMissingField, 0},
        {"no column", noColumn, GroupError::Kind::kLoad, LoadError::Kind::kMissingColumn, 0},
        {"plain file", plain, GroupError::Kind::kPlainFile, LoadError::Kind::kOpenFailure, 0},
    };
    for (const Case& c : cases) {
        const GroupsResult r = LoadGroupsFromColumn(c.path, {}, "batch");
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.Error().kind, c.kind) << c.name;
        EXPECT_EQ(r.Error().record, c.record) << c.name;
        if (c.kind == GroupError::Kind::kLoad) {
            EXPECT_EQ(r.Error().load.kind, c.load) << c.name;
            EXPECT_EQ(r.Error().load.quantity, kLabelQuantity) << c.name;
        }
    }
}

}  // namespace
}  // namespace sncurve
