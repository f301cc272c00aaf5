/*
 * First-in, first-out queue of host events; each leaves it before MachineHostEvent runs, and
 * events queued meanwhile go out in the same delivery.
 */
#include "host/event_queue.h"

#include <deque>

static std::deque<HostEvent> Events;

void QueueHostEvent(HostEventKind kind, int a, int b) { Events.push_back(HostEvent{kind, a, b}); }
bool HostEventsQueued() { return !Events.empty(); }
void ClearQueuedHostEvents() { Events.clear(); }

void DeliverQueuedHostEvents() {
  while (!Events.empty()) {
    const HostEvent event = Events.front();
    Events.pop_front();
    MachineHostEvent(event);
  }
}
