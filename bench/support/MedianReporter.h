#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// What every benchmark program shares for its ratios: console output as
// usual, and for each benchmark the median over its repetitions (the single
// run when there are none) of its real time per iteration and of each of
// its counters, so that ratios printed at the end come from medians.
namespace benchsupport {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // By the registered name; times in the benchmark's own unit; 0 when the
  // benchmark did not run (or was filtered out).
  double RealTime(const std::string& name) const;
  double Counter(const std::string& name, const std::string& counter) const;
  bool Has(const std::string& name) const { return m_time.count(name) != 0; }

 private:
  std::map<std::string, double> m_time;
  std::map<std::string, std::map<std::string, double>> m_counters;
  std::map<std::string, bool> m_fromMedian;
};

// The command line with --benchmark_repetitions=<repetitions> added unless
// it names its own; the strings live as long as the program.
std::vector<char*> WithRepetitions(int argc, char** argv, int repetitions);

}  // namespace benchsupport
