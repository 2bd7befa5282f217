#include "platform/AlertService.h"

#include <deque>

#include "platform/WidgetAlertPresenter.h"

namespace platform {

namespace {

struct Pending {
  AlertRequest request;
  AlertReply reply;
  AlertService::Ticket ticket = 0;
};

struct State {
  std::unique_ptr<AlertPresenter> presenter;
  std::deque<Pending> waiting;
  bool open = false;
  AlertReply openReply;
  AlertService::Ticket openTicket = 0;
  AlertService::Ticket lastTicket = 0;
  bool openHasCancel = false;
  // Tells answers of the open alert from late answers of an older one.
  quint64 serial = 0;
};

State& state() {
  static State s;
  return s;
}

AlertPresenter& presenter() {
  State& s = state();
  if (!s.presenter) s.presenter = std::make_unique<WidgetAlertPresenter>();
  return *s.presenter;
}

void openNext();

void answered(quint64 serial, int answer) {
  State& s = state();
  if (!s.open || serial != s.serial) return;
  s.open = false;
  const AlertReply reply = std::move(s.openReply);
  s.openReply = AlertReply();
  // The next alert opens before this answer is handled, so an alert the
  // handler shows waits behind those that came before it.
  openNext();
  reply.deliver(answer);
}

void openNext() {
  State& s = state();
  if (s.open || s.waiting.empty()) return;
  Pending next = std::move(s.waiting.front());
  s.waiting.pop_front();
  s.open = true;
  s.openReply = std::move(next.reply);
  s.openTicket = next.ticket;
  s.openHasCancel = !next.request.alternateButton.isEmpty();
  const quint64 serial = ++s.serial;
  presenter().present(next.request, [serial](int answer) { answered(serial, answer); });
}

}  // namespace

AlertService::Ticket AlertService::show(const AlertRequest& request, AlertReply reply) {
  State& s = state();
  const Ticket ticket = ++s.lastTicket;
  s.waiting.push_back({request, std::move(reply), ticket});
  openNext();
  return ticket;
}

void AlertService::withdraw(Ticket ticket) {
  State& s = state();
  std::erase_if(s.waiting, [ticket](const Pending& p) { return p.ticket == ticket; });
  if (!s.open || s.openTicket != ticket) return;
  presenter().withdraw();
  s.open = false;
  s.openReply = AlertReply();
  // A late answer of the withdrawn alert finds another serial.
  ++s.serial;
  openNext();
}

bool AlertService::isOpen() { return state().open; }

int AlertService::waitingCount() { return int(state().waiting.size()); }

void AlertService::cancelAll() {
  State& s = state();
  s.waiting.clear();
  if (!s.open) return;
  // An alert with only its OK has no answer but its action, which is not for
  // a quitting client: it goes unanswered.
  if (!s.openHasCancel) {
    withdraw(s.openTicket);
    return;
  }
  presenter().withdraw();
  answered(s.serial, kAlertAlternate);
}

void AlertService::setPresenter(std::unique_ptr<AlertPresenter> p) {
  State& s = state();
  s.waiting.clear();
  s.open = false;
  s.openReply = AlertReply();
  ++s.serial;
  s.presenter = std::move(p);
}

}  // namespace platform
