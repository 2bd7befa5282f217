/*
 * Collects one value per benchmark name as results arrive, then answers lookups once the run is
 * over. RunRepeated supplies the repetitions that give the library a median to report, and the
 * reporter prefers that median to any single run.
 */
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
    // Single runs overwrite each other until a median arrives; from then on only medians are
    // taken. With runs of 10, 12 and 11 followed by their median, 11 is kept, while mean and
    // deviation are ignored.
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

bool RunRepeated(int argc, char** argv, int repetitions, MedianReporter& reporter) {
  std::vector<char*> args(argv, argv + argc);
  bool named = false;
  for (int i = 1; i < argc; ++i) named = named || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
  std::string flag = "--benchmark_repetitions=" + std::to_string(repetitions);
  // The library gets a pointer into flag, so flag must stay alive while the arguments are parsed.
  if (!named) args.push_back(flag.data());
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}

}  // namespace benchsupport
