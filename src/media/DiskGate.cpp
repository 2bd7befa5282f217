/*
 * Keeps one process-wide gate in an atomic pointer; Pass does nothing while it is null.
 */
#include "DiskGate.h"

#include <atomic>

namespace media {

namespace {

std::atomic<DiskGate*> g_gate{nullptr};

}  // namespace

void DiskGate::Install(DiskGate* gate) { g_gate.store(gate); }

void DiskGate::Pass() {
  if (DiskGate* gate = g_gate.load()) gate->Enter();
}

}  // namespace media
