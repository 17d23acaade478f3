/*
 * Turns the lazily loaded module table into a reference, or an exception.
 */
#include "AccountingKit/Network.h"

#include "AccountingKit/Modules.h"
#include "AccountingKit/ServerError.h"

namespace kit {

const NetworkModule &network() {
    // A failed load is not remembered: the next call tries again.
    if (const NetworkModule *module =
            moduleTable<NetworkModule>(QStringLiteral(ACCOUNTING_NETWORK_NAME), "accountingNetworkModule"))
        return *module;
    throw ServerError(QStringLiteral("client.noNetwork"));
}

} // namespace kit
