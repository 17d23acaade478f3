/*
 * The code is copied into a member because what() returns a pointer that must outlive the call.
 */
#include "AccountingKit/ServerError.h"

namespace kit {

ServerError::ServerError(QString c, QMap<QString, QString> a) : code(std::move(c)), args(std::move(a)) {}

const char *ServerError::what() const noexcept {
    text = code.toStdString();
    return text.c_str();
}

} // namespace kit
