// Path finder timings: the game's finders against the literal sorted-list search, on a
// level-sized grid (13 x 30 cells, searches of under 200 expansions) and on a serpentine
// maze whose destination lies beyond the 1000-expansion limit. Prints each pair's ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "level/path/BFSAPath.h"
#include "level/path/BFSAstarPath.h"
#include "tests/support/LiteralAstar.h"

namespace {

struct Query {
    int sr, sc, er, ec;
};

struct Fixture {
    CollisionGrid grid;
    std::vector<Query> queries;
};

// A level-sized map: a wall frame, scattered walls, a few passable cells of other values,
// and queries whose literal search takes between 20 and 200 expansions.
Fixture levelFixture(literal::Finder finder) {
    Fixture fx;
    std::mt19937 rng(2024);
    fx.grid.assign(13, std::vector<int32_t>(30, 0));
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 30; ++c) {
            bool frame = r == 0 || c == 0 || r == 12 || c == 29;
            int x = int(rng() % 100);
            fx.grid[r][c] = frame || x < 18 ? 1 : x < 21 ? 2 : 0;
        }
    literal::Search oracle;
    while (fx.queries.size() < 32) {
        Query q{int(rng() % 13), int(rng() % 30), int(rng() % 13), int(rng() % 30)};
        if (fx.grid[q.sr][q.sc] != 0) continue;
        literal::Result res = oracle.run(finder, q.sr, q.sc, q.er, q.ec, fx.grid);
        if (!res.path.empty() && res.expansions >= 20 && res.expansions < 200)
            fx.queries.push_back(q);
    }
    return fx;
}

// Corridors three cells wide joined at alternate ends: the way to the far corner is
// longer than the expansion limit allows, so every search runs the full thousand.
Fixture mazeFixture() {
    Fixture fx;
    const int rows = 46, cols = 60;
    fx.grid.assign(rows, std::vector<int32_t>(cols, 0));
    for (int r = 3; r < rows; r += 4) {
        bool gapAtTop = (r / 4) % 2 == 0;
        for (int c = 0; c < cols; ++c) fx.grid[r][c] = 1;
        fx.grid[r][gapAtTop ? cols - 1 : 0] = 0;
    }
    fx.queries.push_back({0, 0, rows - 1, cols - 1});
    return fx;
}

// Built on first use, so a filtered run only builds what it times.
const Fixture& fixture(const std::string& name) {
    static std::map<std::string, Fixture> built;
    auto it = built.find(name);
    if (it != built.end()) return it->second;
    Fixture fx = name == "heroLevel"    ? levelFixture(literal::Finder::Hero)
                 : name == "enemyLevel" ? levelFixture(literal::Finder::Enemy)
                                        : mazeFixture();
    return built.emplace(name, std::move(fx)).first->second;
}

void fastSearch(benchmark::State& state, literal::Finder finder, const char* name) {
    const Fixture& fx = fixture(name);
    std::vector<_NODE> path;
    size_t i = 0;
    for (auto _ : state) {
        const Query& q = fx.queries[i++ % fx.queries.size()];
        if (finder == literal::Finder::Hero)
            BFSAstarPath::getInstance()->seach_DFS_A(q.sr, q.sc, q.er, q.ec, fx.grid, path);
        else
            BFSAPath::getInstance()->seach_DFS_A(q.sr, q.sc, q.er, q.ec, fx.grid, path);
        benchmark::DoNotOptimize(path.data());
    }
}

void literalSearch(benchmark::State& state, literal::Finder finder, const char* name) {
    const Fixture& fx = fixture(name);
    literal::Search oracle;
    size_t i = 0;
    int64_t expansions = 0;
    for (auto _ : state) {
        const Query& q = fx.queries[i++ % fx.queries.size()];
        literal::Result res = oracle.run(finder, q.sr, q.sc, q.er, q.ec, fx.grid);
        expansions += res.expansions;
        benchmark::DoNotOptimize(res.path.data());
    }
    state.counters["expansions"] =
        benchmark::Counter(double(expansions), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(fastSearch, heroLevel, literal::Finder::Hero, "heroLevel");
BENCHMARK_CAPTURE(literalSearch, heroLevel, literal::Finder::Hero, "heroLevel");
BENCHMARK_CAPTURE(fastSearch, heroMaze, literal::Finder::Hero, "maze");
BENCHMARK_CAPTURE(literalSearch, heroMaze, literal::Finder::Hero, "maze");
BENCHMARK_CAPTURE(fastSearch, enemyLevel, literal::Finder::Enemy, "enemyLevel");
BENCHMARK_CAPTURE(literalSearch, enemyLevel, literal::Finder::Enemy, "enemyLevel");
BENCHMARK_CAPTURE(fastSearch, enemyMaze, literal::Finder::Enemy, "maze");
BENCHMARK_CAPTURE(literalSearch, enemyMaze, literal::Finder::Enemy, "maze");

// Prints as usual and keeps each benchmark's time per iteration for the ratios: the
// median when repetitions are asked for, the single run otherwise.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = r.run_name.str();
            if (median || !hasMedian[name]) {
                seconds[name] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            }
            hasMedian[name] = hasMedian[name] || median;
        }
    }
    std::map<std::string, double> seconds;

private:
    std::map<std::string, bool> hasMedian;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* pairs[][2] = {
        {"hero, level", "heroLevel"},
        {"hero, maze", "heroMaze"},
        {"enemy, level", "enemyLevel"},
        {"enemy, maze", "enemyMaze"},
    };
    std::printf("\n%-14s %14s %14s %10s\n", "search", "finder (us)", "literal (us)", "ratio");
    for (const auto& p : pairs) {
        auto fast = reporter.seconds.find(std::string("fastSearch/") + p[1]);
        auto lit = reporter.seconds.find(std::string("literalSearch/") + p[1]);
        if (fast == reporter.seconds.end() || lit == reporter.seconds.end()) continue;
        std::printf("%-14s %14.3f %14.3f %9.1fx\n", p[0], fast->second * 1e6, lit->second * 1e6,
                    lit->second / fast->second);
    }
    benchmark::Shutdown();
    return 0;
}
