// The transport over Qt's network access: one QNetworkAccessManager per client, on a thread of its own, a
// transfer time-out on every request, redirects handed back as they are, reply bodies streamed.
#pragma once

#include "core/Client.h"

#include <QNetworkRequest>

namespace api {

class NetworkTransport final : public Transport {
public:
    explicit NetworkTransport(int timeoutSeconds);
    ~NetworkTransport() override;

    QCoro::Task<Reply> send(HttpRequest request, std::optional<ByteStream> body, QUrl baseUrl,
                            QString operationId) override;

    int timeoutSeconds() const { return timeout; }

    // The request's URL: the server URL's path followed by the request's path, the request's query in
    // place of any the server URL had.
    static QUrl requestUrl(const QUrl &baseUrl, const QByteArray &requestPath);

    class Network; // the thread that carries the requests, with its manager

private:
    int timeout;
    // Started on first use; replies keep it running while they stream.
    std::shared_ptr<Network> network;
    QUrl lastBaseUrl; // the server URL of the last request; without its query, and that one's path encoded
    QUrl lastBase;
    QString lastBasePath;
    // What every request shares: the redirect policy, the time-out and the last User-Agent sent. Qt
    // keeps each of them in a table of its own, which a copy shares instead of building it again.
    std::optional<QNetworkRequest> prototype;
    QByteArray prototypeAgent;
};

} // namespace api
