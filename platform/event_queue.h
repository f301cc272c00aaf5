// Host events kept in order until the next delivery point, for the hosts
// whose events arrive outside the program's waits: the headless host's
// script and the web page's event handlers.
#pragma once

enum class QueuedEvent {
  Key,        // a: set-1 scan code (break codes with bit 7), b: character
  MouseMove,  // a, b: relative motion in driver units
  MouseTo,    // a, b: position in driver units
  Button,     // a: 0 left, 1 right; b: 1 down, 0 up
  Close,      // the window's close button
};

void QueueHostEvent(QueuedEvent kind, int a, int b = 0);
bool HostEventsQueued();
// Passes every queued event on to the Machine* event calls, oldest first.
void DeliverQueuedHostEvents();
void ClearQueuedHostEvents();
