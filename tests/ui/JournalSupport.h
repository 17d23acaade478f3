// The journal screens over a small company on the loopback server: the saved entries as the server writes
// them, and a window that shows a screen under a host that keeps what it is asked to open.
#pragma once

#include "ui/ReportSupport.h"
#include "ui/UiSupport.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/journals/JournalEntryController.h"
#include "core/Coding.h"

#include <QApplication>
#include <QTest>

#include <string>

namespace ui_testing {

const std::string journalLine(int no, const char *account, const char *code, const char *ar, const char *en,
                              const char *debit, const char *credit, const char *currency = "JOD");

// A saved entry of 250 paid from the cash to the suppliers.
std::string journalJson(const char *id, int version, const char *status, const char *kind = "standard",
                        const char *currency = "JOD");

Components::Schemas::JournalView journalView(const std::string &json);

ReportBooks::Setup journalCompany(QList<QString> permissions, bool requireApproval = false);

const QList<QString> &allJournalRights();

QString errorText(const char *code, QMap<QString, QString> args = {});

kit::JournalDraft::Line draftLine(const QList<Components::Schemas::AccountInfo> &accounts, const char *id,
                                  const char *debit, const char *credit);

std::optional<ui::CellPosition> focusedCell(ui::LinesController &screen);

bool reaches(ui::LinesController &screen, ui::LineColumn column, int row);

bool focusOn(QWidget *widget);

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

void runNamed(ui::ScreenController &screen, const QString &id);

} // namespace ui_testing
