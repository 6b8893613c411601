/*
 * Runs the states program through the shell, then turns its CSV text into rows and the rows into
 * points. Output and errors pass through two hidden files in the run's folder, which the next run
 * there overwrites. Parsing faults are reported as non-fatal test failures, so the rows still come
 * back.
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
    command += " > .states-out 2> .states-err";
    const int raw = std::system(command.c_str());
    StatesResult r;
    // A program ended by a signal has no exit status; -1 keeps it apart from 0 to 255.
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
              "point,D1,level,energy,relative_energy,M,M2,S2,S,P12,state_S,state_M,weight,track");
    std::vector<StatesRow> rows;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        double v[14];
        const char* p = line.c_str();
        // strtod also reads nan and inf. An empty field leaves end at p, which fails the check,
        // and its comma is still stepped over.
        for (int i = 0; i < 14; ++i) {
            char* end = nullptr;
            v[i] = std::strtod(p, &end);
            EXPECT_NE(end, p) << "field " << i + 1 << " of \"" << line << "\"";
            p = *end == ',' ? end + 1 : end;
        }
        EXPECT_EQ(*p, '\0') << line;
        rows.push_back(StatesRow{static_cast<long>(v[0]), v[1], static_cast<int>(v[2]), v[3], v[4],
                                 v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13]});
    }
    return rows;
}

std::vector<std::vector<StatesRow>> byPoint(const std::vector<StatesRow>& rows) {
    std::vector<std::vector<StatesRow>> points;
    for (const StatesRow& r : rows) {
        // Points count from 1, so a first row of point 3 makes three groups, the first two empty.
        // Rows keep their input order within a group.
        if (static_cast<std::size_t>(r.point) > points.size())
            points.resize(static_cast<std::size_t>(r.point));
        points[static_cast<std::size_t>(r.point - 1)].push_back(r);
    }
    return points;
}

}  // namespace vandrolik::test
