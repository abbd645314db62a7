/*
 * Holds the lazily created shared helper and fans each server time out to its listeners. The list
 * holds bare pointers, so a listener must remove itself before it is destroyed.
 */
#include "platform/NetworkHelper.h"

#include <algorithm>

NetworkHelper* NetworkHelper::m_spNetworkHelper = nullptr;

NetworkHelper* NetworkHelper::getInstance() {
    if (!m_spNetworkHelper) m_spNetworkHelper = new NetworkHelper();
    return m_spNetworkHelper;
}

void NetworkHelper::destoryInstance() {
    delete m_spNetworkHelper;
    // Cleared so that the next getInstance builds a new helper, which starts without listeners.
    m_spNetworkHelper = nullptr;
}

void NetworkHelper::addListener(NetworkDelegate* listener) {
    // Refusing the helper itself matters because it is a NetworkDelegate too: as its own listener
    // it would call itself without end.
    if (listener && listener != this &&
        std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void NetworkHelper::removeListener(NetworkDelegate* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

void NetworkHelper::onReceiveServerTime(bool ok, int time) {
    // Listeners may add or remove others while being called, which would upset iteration over the
    // live list. With A, B and C listed, if A removes B, the check against the live list skips B
    // and C still hears; one added meanwhile waits for the next answer.
    const std::vector<NetworkDelegate*> snapshot = m_listeners;
    for (NetworkDelegate* listener : snapshot)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->onReceiveServerTime(ok, time);
}
