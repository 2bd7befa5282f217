#pragma once

#include <QString>
#include <cstdint>

namespace tile {

// One clip name held by a writer of this process, from the moment the
// writer picks it until its clip is finished (or given up): no other
// recording of the process, of whichever tile or writer thread, takes that
// name meanwhile, however long the disk takes to make the file. Names of
// files already on the disk are found by the clip's exclusive create,
// which then moves on to the next free name (ClipWriterThread).
class ClipName {
 public:
  // Seconds from the one asked for that are tried before there is no name.
  static constexpr int kMaxTries = 3600;

  ClipName() = default;
  ~ClipName();
  ClipName(ClipName&& other) noexcept;
  ClipName& operator=(ClipName&& other) noexcept;
  ClipName(const ClipName&) = delete;
  ClipName& operator=(const ClipName&) = delete;

  // The clip name in folder of the first second from fromSecond (seconds
  // since 1970) that no writer of the process holds, held now; empty when
  // none is free within kMaxTries seconds.
  static ClipName Take(const QString& folder, int64_t fromSecond);

  bool IsEmpty() const { return m_path.isEmpty(); }
  const QString& Path() const { return m_path; }
  int64_t Second() const { return m_second; }
  // Lets the name go (a clip finished is found on the disk).
  void Release();

 private:
  QString m_path;
  QString m_key;  // the cleaned path the process holds
  int64_t m_second = -1;
};

}  // namespace tile
