// Which screen each kind and each document kind text becomes. One table per road: a kind or a document
// kind missing from its table is a screen still to come, refused with the beep like an unknown one.
#pragma once

#include "AccountingUI/frame/Makers.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace ui {

// The kinds whose screens exist, with their makers.
const QHash<ScreenKind, ScreenMaker> &screenMakers();
// The kinds whose screens read the server before they are built.
const QHash<ScreenKind, ReadingMaker> &readingMakers();
// The sheets that shared fields open from screen families (the new-account form of F7), and the screens
// of the first steps' checklist.
void installSheetOpeners();
// What a kind does once its screen is on top of its tab, whether just made or brought forward: the backup
// kinds make a backup.
void startOpened(ScreenKind kind, ScreenController *top);
// Every kind of the catalogue without a maker of either sort yet, in catalogue order.
QList<ScreenKind> kindsToCome();
// Every document kind text a record can be opened by ("staff." stands for any text that begins so).
const QStringList &documentKinds();
// The document kind's row of the table, "staff." for any staff action; empty for an unknown text.
QString documentRow(const QString &kind);
// The rows whose screens exist, with their loaders.
const QHash<QString, DocumentLoader> &documentLoaders();
QStringList documentKindsToCome();

} // namespace ui
