// What the shell's files share: the quick keys, the shell's own menu codes and a few window helpers. Only
// the shell's own files include it.
#pragma once

#include "AccountingUI/shell/AppController.h"

#include "AccountingUI/frame/FirstSteps.h"
#include "AccountingUI/frame/Frame.h"
#include "AccountingUI/frame/MenuMap.h"
#include "AccountingUI/frame/PasswordForm.h"
#include "AccountingUI/frame/Search.h"
#include "AccountingUI/frame/Shell.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/FormSheet.h"
#include "AccountingUI/framework/Keys.h"
#include "AccountingUI/framework/LabelLines.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/ReportController.h"
#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "AccountingUI/shell/AppearanceSettings.h"
#include "AccountingUI/shell/CompanyPicker.h"
#include "AccountingUI/shell/DeleteAccountSheet.h"
#include "AccountingUI/shell/LockView.h"
#include "AccountingUI/shell/LoginView.h"
#include "AccountingUI/shell/ScreenFactory.h"
#include "AccountingUI/stock/StockVoucherController.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

namespace app_parts {

// The quick keys Ctrl+1 to Ctrl+9, by menu code.
inline const QHash<QString, int> &quickKeys() {
    static const QHash<QString, int> keys = {{u"1.09"_s, 1}, {u"3.01"_s, 2}, {u"2.01"_s, 3},
                                             {u"2.15"_s, 4}, {u"6.01"_s, 5}, {u"6.02"_s, 6},
                                             {u"5.01"_s, 7}, {u"4.02"_s, 8}, {u"dashboard"_s, 9}};
    return keys;
}

// The menu codes that run the shell's own entries rather than screens.
inline const QSet<QString> &ownEntries() {
    static const QSet<QString> own = {u"1.01"_s, u"1.04"_s,  u"1.13"_s, u"1.15"_s,
                                      u"1.17"_s, u"10.01"_s, u"10.03"_s};
    return own;
}

// A sheet open anywhere in the window: its own or one of its screens'.
inline bool showsSheet(const QWidget *window) {
    const QList<QDialog *> dialogs = window->findChildren<QDialog *>();
    return std::any_of(dialogs.begin(), dialogs.end(), [](const QDialog *d) { return d->isVisible(); });
}

inline void centre(QWidget *window) {
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

inline QString mainTitle(const kit::Texts &t) {
    return t(u"main.title") + u" - "_s + t(u"app.name");
}

} // namespace app_parts

using namespace app_parts;

} // namespace ui
