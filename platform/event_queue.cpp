/*
 * Buffers host events first in, first out, and turns each into its matching Machine* call on
 * delivery, the kind deciding how its two integers are read.
 */
#include "platform/event_queue.h"

#include <cstdint>
#include <deque>

#include "platform/machine.h"

namespace {
struct Event {
  QueuedEvent Kind;
  int A, B;
};
std::deque<Event> Events;
}  // namespace

void QueueHostEvent(QueuedEvent kind, int a, int b) { Events.push_back(Event{kind, a, b}); }
bool HostEventsQueued() { return !Events.empty(); }
void ClearQueuedHostEvents() { Events.clear(); }

void DeliverQueuedHostEvents() {
  while (!Events.empty()) {
    // The event is copied and removed before its call, so a call that queues or clears events
    // cannot disturb it; events added meanwhile are delivered by this same loop.
    const Event event = Events.front();
    Events.pop_front();
    switch (event.Kind) {
      case QueuedEvent::Key: MachineKeyEvent(uint8_t(event.A), uint8_t(event.B)); break;
      case QueuedEvent::MouseMove: MachineMouseMotion(event.A, event.B); break;
      case QueuedEvent::MouseTo: MachineMouseAt(event.A, event.B); break;
      case QueuedEvent::Button: MachineMouseButton(event.A, event.B != 0); break;
      case QueuedEvent::Close: MachineWindowClosed(); break;
    }
  }
}
