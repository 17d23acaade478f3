#include "AccountingKit/Network.h"

#include "AccountingKit/Modules.h"
#include "AccountingKit/ServerError.h"

namespace kit {

const NetworkModule &network() {
    if (const NetworkModule *module =
            moduleTable<NetworkModule>(QStringLiteral(ACCOUNTING_NETWORK_NAME),
                                       QStringLiteral(ACCOUNTING_NETWORK_BUILT), "accountingNetworkModule"))
        return *module;
    throw ServerError(QStringLiteral("client.noNetwork"));
}

} // namespace kit
