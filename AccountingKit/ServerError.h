// The one error the user ever sees: a dotted code in the key space of the interface texts, with the
// named arguments of its message.
#pragma once

#include <QMap>
#include <QString>

#include <exception>
#include <string>

namespace kit {

struct ServerError : std::exception {
    QString code;
    QMap<QString, QString> args;
    // The HTTP status of the reply it stands for; 0 when the client raised it. Not part of equality.
    int status = 0;

    ServerError(QString code, QMap<QString, QString> args = {});

    // The code alone: the text shown to a user always comes from the text tables.
    const char *what() const noexcept override;

    bool operator==(const ServerError &other) const { return code == other.code && args == other.args; }

private:
    mutable std::string text;
};

} // namespace kit
