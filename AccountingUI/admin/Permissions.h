// The areas the permission keys of a role are ticked by: a fixed table of key prefixes, then "other".
#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace ui {

// The area of a key by the part before its first dot; "other" for a prefix of no area.
QString permissionGroup(const QString &key);
// The areas that hold any of the keys, in the table's order with "other" last, each with its keys in the
// order given.
QList<std::pair<QString, QList<QString>>> permissionSections(const QList<QString> &keys);

} // namespace ui
