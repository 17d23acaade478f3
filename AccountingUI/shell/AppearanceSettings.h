// The settings window: light or dark, the receipt printer and the narrow roll. Every control writes its
// setting at once; there is no save step.
#pragma once

#include "AccountingKit/Texts.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSettings;

namespace ui {

class AppearanceSettings : public QObject {
    Q_OBJECT

public:
    explicit AppearanceSettings(QSettings *defaults, QObject *parent = nullptr);
    ~AppearanceSettings() override;

    QSettings *const defaults;
    kit::Texts &t;

    // Builds the panel on first use, over `over` (the program's window), reloads the controls from the
    // settings and brings it forward.
    void show(const QWidget *over = nullptr);
    // Nothing while the panel has not been built.
    void refreshTexts();
    // "Ask each time", then the system's printers, then a stored printer the system no longer lists.
    void fillPrinters();
    // The system's printer names; tests replace it.
    std::function<QStringList()> printerNames;

    void change();
    void changeReceipt();

    QWidget *panel() const { return window; }
    QPushButton *lightButton() const { return light; }
    QPushButton *darkButton() const { return dark; }
    QComboBox *printers() const { return printerBox; }
    QCheckBox *narrow() const { return narrowBox; }

private:
    void placeOver(const QWidget *over, bool made);

    QPointer<QWidget> window;
    QLabel *label = nullptr;
    QButtonGroup *picker = nullptr;
    QPushButton *light = nullptr;
    QPushButton *dark = nullptr;
    QLabel *printerLabel = nullptr;
    QComboBox *printerBox = nullptr;
    QCheckBox *narrowBox = nullptr;
};

} // namespace ui
