// Qt's network access lives in a module of its own, loaded at the first sign-in (or the first check of a
// server address): a start to the login window loads neither Qt Network nor the Kerberos, proxy and
// resolver libraries it brings.
#pragma once

#include "core/Client.h"

#include <QString>

#include <memory>

namespace kit {

// What the module offers; the functions are the module's own.
struct NetworkModule {
    // A transport over Qt's network access with that transfer time-out on every request.
    std::shared_ptr<api::Transport> (*transport)(int timeoutSeconds);
    // Whether the host names an address of this machine (127.0.0.0/8, ::1 and the like).
    bool (*isLoopbackAddress)(const QString &host);
};

// The module, loaded on the first call; throws ServerError ("client.noNetwork") when it cannot be.
const NetworkModule &network();

} // namespace kit

// The one symbol the module exports.
extern "C" const kit::NetworkModule *accountingNetworkModule();
