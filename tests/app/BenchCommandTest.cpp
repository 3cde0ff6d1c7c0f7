#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/StrondelProcess.h"
#include "support/TempContent.h"

namespace {

using testsupport::Lines;
using testsupport::Outcome;
using testsupport::Strondel;

// The cells of a table row, split on blanks.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; in >> cell;) cells.push_back(cell);
    return cells;
}

}  // namespace

// A short horde run boots the shipped first level, places the enemies through the pool and prints
// one row per mover: the horde, then plain DetourCrowd holding every agent.
TEST(BenchCommand, AShortHordeRunPrintsARowPerMoverWithItsAgents) {
    testsupport::TempContent scratch;
    const Outcome o = Strondel("bench horde --frames 5 --counts 10", scratch.base());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    std::vector<std::string> horde, crowd;
    for (const std::string& line : Lines(o.out)) {
        const auto cells = Cells(line);
        if (cells.size() == 12 && cells[0] == "10" && cells[1] == "horde") horde = cells;
        if (cells.size() == 12 && cells[0] == "10" && cells[1] == "DetourCrowd") crowd = cells;
    }
    ASSERT_FALSE(horde.empty()) << o.out;
    ASSERT_FALSE(crowd.empty()) << o.out;
    EXPECT_EQ(horde[11], "10/0") << "every enemy chases on the flow field";
    EXPECT_EQ(crowd[11], "0/10") << "with the horde off every enemy is on DetourCrowd";
    for (const auto* row : {&horde, &crowd}) {
        const double frame = std::stod((*row)[2]);
        const double navigation = std::stod((*row)[6]);
        EXPECT_GT(frame, 0.0);
        EXPECT_GT(navigation, 0.0) << "the agents moved";
        EXPECT_LE(navigation, frame);
        EXPECT_GE(std::stod((*row)[10]), 0.0) << "the strondel binary counts its allocations";
    }
    EXPECT_NE(o.out.find("DetourCrowd / horde"), std::string::npos) << o.out;
}

// The level's main turret fires at the horde through the measured frames of every run.
TEST(BenchCommand, TheMainTurretFiresAtTheHordeThroughTheMeasuredFrames) {
    testsupport::TempContent scratch;
    const Outcome o = Strondel("bench horde --json --frames 180 --counts 20", scratch.base());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::vector<std::string> lines = Lines(o.out);
    ASSERT_GE(lines.size(), 2u) << o.out;
    for (const std::string& line : lines) {
        const std::string key = "\"turretShots\": ";
        const auto at = line.find(key);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_GE(std::stoi(line.substr(at + key.size())), 2) << line;
        EXPECT_NE(line.find("\"living\": 20,"), std::string::npos) << "the horde stays whole under fire: " << line;
    }
}

// --rows runs only the rows named, in the table's own order.
TEST(BenchCommand, OnlyTheRowsNamedRun) {
    testsupport::TempContent scratch;
    const Outcome o = Strondel("bench horde --json --frames 3 --counts 10 --rows +skills,horde", scratch.base());
    ASSERT_EQ(o.exitCode, 0) << o.err;
    std::vector<std::string> kinds;
    for (const std::string& line : Lines(o.out)) {
        const std::string key = "\"navigation\": \"";
        const auto at = line.find(key);
        ASSERT_NE(at, std::string::npos) << line;
        kinds.push_back(line.substr(at + key.size(), line.find('"', at + key.size()) - at - key.size()));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"horde", "+skills"}));
}
