/*
 * Gives listeners an empty default, so they override only what they need.
 */
#include "platform/NetworkDelegate.h"

NetworkDelegate::~NetworkDelegate() = default;

void NetworkDelegate::onReceiveServerTime(bool, int) {}
