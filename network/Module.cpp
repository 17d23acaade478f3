// The network module: Qt Network, and the Kerberos, proxy and resolver libraries it needs, are loaded
// with it. It holds the transport itself and the two small pieces of the REST client that it calls.
#include "AccountingKit/Network.h"
#include "core/NetworkTransport.h"

#include <QHostAddress>

namespace {

std::shared_ptr<api::Transport> transport(int timeoutSeconds) {
    return std::make_shared<api::NetworkTransport>(timeoutSeconds);
}

bool isLoopbackAddress(const QString &host) {
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

const kit::NetworkModule module{&transport, &isLoopbackAddress};

} // namespace

extern "C" Q_DECL_EXPORT const kit::NetworkModule *accountingNetworkModule() {
    return &module;
}
