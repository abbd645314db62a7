// Listener of network answers. Does nothing unless overridden.
#pragma once

class NetworkDelegate {
  public:
    virtual ~NetworkDelegate();

    // ok is false when the host had no valid time (time 0 or below).
    virtual void onReceiveServerTime(bool ok, int time);
};
