// The host's network answers, passed on to the listeners in the order they were added.
#pragma once

#include <vector>

#include "platform/NetworkDelegate.h"

class NetworkHelper : public NetworkDelegate {
  public:
    static NetworkHelper* getInstance();
    static void destoryInstance();

    // The app asks no server for its time.
    static void requestServerTime(const char*) {}

    // Listeners are not owned. Adding one twice adds it once; one removed while an answer is
    // being delivered hears nothing more of it.
    void addListener(NetworkDelegate* listener);
    void removeListener(NetworkDelegate* listener);

    void onReceiveServerTime(bool ok, int time) override;

  private:
    NetworkHelper() = default;

    static NetworkHelper* m_spNetworkHelper;
    std::vector<NetworkDelegate*> m_listeners;
};
