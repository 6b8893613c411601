/*
 * Gives the tests a chain from a sweep to grouped rows: a shell command runs the states program in
 * a folder, its captured output is parsed into rows, and the rows are grouped by point. The folder
 * is the only link between the sweep and the states run, so the sweep must come first. Failed
 * checks here are non-fatal, so callers still get whatever was read.
 */
#include "states_run.h"

#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "program_runner.h"

namespace vandrolik::test {

StatesResult runStates(const std::filesystem::path& dir, const std::vector<std::string>& args) {
    std::string command = "cd '" + dir.string() + "' && '" + VANDROLIK_STATES + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    // The redirections follow the cd, so both files land in dir, where they are read back below.
    command += " > .states-out 2> .states-err";
    const int raw = std::system(command.c_str());
    StatesResult r;
    // system() returns a wait status, not an exit code; -1 marks a shell that did not exit
    // normally.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(dir / ".states-out");
    r.err = readFile(dir / ".states-err");
    return r;
}

std::vector<StatesRow> parseStates(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line,
              "point,D1,level,energy,relative_energy,M,M2,S2,S,P12,state_S,state_M,weight,track,"
              "w_S0,w_S1,w_S2,w_S3,state_m1,state_m2,product_weight");
    std::vector<StatesRow> rows;
    constexpr int columns = 21;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        double v[columns];
        const char* p = line.c_str();
        for (int i = 0; i < columns; ++i) {
            char* end = nullptr;
            // strtod also accepts nan and inf, so missing values arrive as NaN. On a short row it
            // consumes nothing, and the check below names the field.
            v[i] = std::strtod(p, &end);
            EXPECT_NE(end, p) << "field " << i + 1 << " of \"" << line << "\"";
            p = *end == ',' ? end + 1 : end;
        }
        // Text left after the 21st field fails here.
        EXPECT_EQ(*p, '\0') << line;
        rows.push_back(StatesRow{static_cast<long>(v[0]),
                                 v[1],
                                 static_cast<int>(v[2]),
                                 v[3],
                                 v[4],
                                 v[5],
                                 v[6],
                                 v[7],
                                 v[8],
                                 v[9],
                                 v[10],
                                 v[11],
                                 v[12],
                                 v[13],
                                 {v[14], v[15], v[16], v[17]},
                                 v[18],
                                 v[19],
                                 v[20]});
    }
    return rows;
}

Points sweepStates(const ScratchDirectory& dir, const std::string& answers) {
    const auto run = runProgram(dir, answers);
    EXPECT_EQ(run.status, 0) << run.err;
    const auto states = runStates(dir.path(), {});
    EXPECT_EQ(states.status, 0) << states.err;
    EXPECT_EQ(states.err, "");
    return byPoint(parseStates(states.out));
}

bool tracksCross(const Points& points) {
    for (std::size_t p = 1; p < points.size(); ++p) {
        // Compares the tracks at the same level of neighbouring points: tracks 4, 5 followed by 5,
        // 4 return true. The shorter point bounds the loop.
        for (std::size_t j = 0; j < points[p].size() && j < points[p - 1].size(); ++j) {
            if (points[p][j].track != points[p - 1][j].track) return true;
        }
    }
    return false;
}

Points byPoint(const std::vector<StatesRow>& rows) {
    std::vector<std::vector<StatesRow>> points;
    for (const StatesRow& r : rows) {
        // Points count from 1. If point 3 comes first, three groups are made, and a skipped point
        // stays an empty group, so index p - 1 holds.
        if (static_cast<std::size_t>(r.point) > points.size())
            points.resize(static_cast<std::size_t>(r.point));
        points[static_cast<std::size_t>(r.point - 1)].push_back(r);
    }
    return points;
}

}  // namespace vandrolik::test
