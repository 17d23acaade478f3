#include "AccountingKit/Network.h"

#include "AccountingKit/Modules.h"
#include "AccountingKit/ServerError.h"

namespace kit {

const NetworkModule &network() {
    static const NetworkModule *module = nullptr;
    if (module)
        return *module;
    const auto entry = reinterpret_cast<decltype(&accountingNetworkModule)>(
        moduleEntry(QStringLiteral(ACCOUNTING_NETWORK_NAME), QStringLiteral(ACCOUNTING_NETWORK_BUILT),
                    "accountingNetworkModule"));
    if (entry && (module = entry()))
        return *module;
    throw ServerError(QStringLiteral("client.noNetwork"));
}

} // namespace kit
