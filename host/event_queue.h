// Host events kept in order until the next delivery point, for the hosts
// whose events arrive outside the program's waits: the headless host's
// script and the web page's event handlers.
#pragma once
#include "pc/machine.h"

void QueueHostEvent(HostEventKind kind, int a, int b = 0);
bool HostEventsQueued();
// Passes every queued event on to MachineHostEvent, oldest first.
void DeliverQueuedHostEvents();
void ClearQueuedHostEvents();
