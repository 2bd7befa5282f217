#include "MedianReporter.h"

#include <cstring>

namespace benchsupport {

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // The registered name, without the suffixes of options and aggregates.
    const std::string name = run.run_name.function_name;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (!median && (run.run_type != Run::RT_Iteration || m_fromMedian[name])) continue;
    m_fromMedian[name] = m_fromMedian[name] || median;
    m_time[name] = run.GetAdjustedRealTime();
    auto& counters = m_counters[name];
    for (const auto& [key, counter] : run.counters) counters[key] = counter.value;
  }
}

double MedianReporter::RealTime(const std::string& name) const {
  const auto it = m_time.find(name);
  return it == m_time.end() ? 0 : it->second;
}

double MedianReporter::Counter(const std::string& name, const std::string& counter) const {
  const auto it = m_counters.find(name);
  if (it == m_counters.end()) return 0;
  const auto c = it->second.find(counter);
  return c == it->second.end() ? 0 : c->second;
}

std::vector<char*> WithRepetitions(int argc, char** argv, int repetitions) {
  std::vector<char*> args(argv, argv + argc);
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) return args;
  static std::string flag;
  flag = "--benchmark_repetitions=" + std::to_string(repetitions);
  args.push_back(flag.data());
  return args;
}

}  // namespace benchsupport
