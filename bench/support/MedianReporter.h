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

// Runs the registered benchmarks with the program's command line, each
// repeated <repetitions> times unless the command line names its own count,
// and reports to reporter. False, with nothing run, when the command line
// holds an argument the benchmark library does not know.
bool RunRepeated(int argc, char** argv, int repetitions, MedianReporter& reporter);

}  // namespace benchsupport
