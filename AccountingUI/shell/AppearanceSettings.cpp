/*
 * Builds a single settings window the first time it is needed and keeps its controls in step with
 * the QSettings store. Values flow in through show(), which places the window, loads the stored
 * values into the controls and brings it to the front. They flow out through change() and
 * changeReceipt(), which hang on signals that setting a control from code does not emit, so
 * loading never writes back. The child widgets are null until the first show(), and closing only
 * hides the window, so they stay valid afterwards.
 */
#include "AccountingUI/shell/AppearanceSettings.h"

#include "AccountingKit/ServerError.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Documents.h"
#include "AccountingUI/framework/Keys.h"
#include "AccountingUI/framework/Layout.h"
#include "AccountingUI/framework/SheetFit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ui {

// The default printerNames turns a ServerError into an empty list, which leaves the printer box
// with its fixed first entry and the stored printer. The lambda runs each time the box is filled,
// not here.
AppearanceSettings::AppearanceSettings(QSettings *defaults, QObject *parent)
    : QObject(parent), defaults(defaults), t(kit::Texts::shared()), printerNames([] {
          try {
              return documents().printerNames();
          } catch (const kit::ServerError &) { // no printing without the module
              return QStringList();
          }
      }) {}

// The window has no parent widget, so it has to be deleted here. The QPointer is null if it was
// never built, and deleting null does nothing.
AppearanceSettings::~AppearanceSettings() {
    delete window.data();
}

void AppearanceSettings::show(const QWidget *over) {
    // Taken before the window is created, because placeOver() centres only a new window.
    const bool made = !window;
    if (!window) {
        window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // Ctrl+W closes this window, never a tab of the main window; Escape closes it as it closes any
        // settings window.
        for (const QKeySequence &keys :
             {keySequence(u"w"_s, commandModifier), QKeySequence(Qt::Key_Escape)}) {
            // A shortcut owned by the window acts only while that window is active, so the same
            // keys keep their meaning elsewhere.
            auto *closing = new QShortcut(keys, window);
            connect(closing, &QShortcut::activated, window, &QWidget::close);
        }
        // Closing hides the window; its position and widgets are there for the next show().
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->setFixedSize(420, 150);
        auto *stack = new QVBoxLayout(window);
        stack->setContentsMargins(24, 24, 24, 24);
        stack->setSpacing(14);

        auto *first = new QHBoxLayout();
        label = new QLabel(window);
        label->setForegroundRole(QPalette::PlaceholderText);
        first->addWidget(label);
        first->addStretch(1);
        // Exclusive: checking one segment unchecks the other, so show() needs to check only one.
        picker = new QButtonGroup(window);
        picker->setExclusive(true);
        light = new QPushButton(window);
        dark = new QPushButton(window);
        auto *segments = new QHBoxLayout();
        segments->setSpacing(0);
        for (QPushButton *segment : {light, dark}) {
            segment->setCheckable(true);
            segments->addWidget(segment);
        }
        // The ids carry meaning: change() reads 1 as dark.
        picker->addButton(light, 0);
        picker->addButton(dark, 1);
        first->addLayout(segments);
        stack->addLayout(first);

        auto *second = new QHBoxLayout();
        printerLabel = new QLabel(window);
        printerLabel->setForegroundRole(QPalette::PlaceholderText);
        second->addWidget(printerLabel);
        second->addStretch(1);
        printerBox = new QComboBox(window);
        printerBox->setMinimumWidth(180);
        second->addWidget(printerBox);
        stack->addLayout(second);

        auto *third = new QHBoxLayout();
        third->addStretch(1);
        narrowBox = new QCheckBox(window);
        third->addWidget(narrowBox);
        stack->addLayout(third);

        connect(picker, &QButtonGroup::idClicked, this, [this] { change(); });
        connect(printerBox, &QComboBox::activated, this, [this] { changeReceipt(); });
        connect(narrowBox, &QCheckBox::clicked, this, [this] { changeReceipt(); });
        // Connected inside the build step, so repeated calls of show() do not add further
        // connections.
        connect(&t, &kit::Texts::languageChanged, this, &AppearanceSettings::refreshTexts);
        refreshTexts();
    }
    // Placed before it is shown, so it does not appear in one spot and jump to another.
    placeOver(over, made);
    (defaults->value(u"darkMode"_s, false).toBool() ? dark : light)->setChecked(true);
    // Filled on every show(), so the list follows the system's current printers.
    fillPrinters();
    narrowBox->setChecked(defaults->value(u"narrowReceipt"_s, false).toBool());
    window->show();
    window->raise();
    window->activateWindow();
}

void AppearanceSettings::placeOver(const QWidget *over, bool made) {
    // Centred over the program's window once, when it is made; later it opens where the user left it.
    // Either way whole on the screen it is on, where the user sees it, and within the program's window,
    // which may have been made smaller since.
    const QSize extra = window->frameGeometry().size() - window->size();
    // A window that has not been shown has no measured frame yet, so the program window's frame
    // stands in for it. With a frame of 2 by 30, the 420 by 150 panel is placed as 422 by 180.
    // Without `over`, the invalid QSize is -1 by -1 and expandedTo() keeps `extra`.
    const QSize overExtra = over ? over->frameGeometry().size() - over->size() : QSize();
    QRect placed(window->frameGeometry().topLeft(), window->size() + extra.expandedTo(overExtra));
    if (made && over && over->isVisible())
        placed.moveCenter(over->frameGeometry().center());
    else if (const QScreen *primary = QGuiApplication::primaryScreen(); made && primary)
        placed.moveCenter(primary->availableGeometry().center());
    // screenAt() gives null when the centre lies on no screen, for instance after a monitor was
    // unplugged; the primary screen is used then.
    const QScreen *screen =
        over && over->isVisible() ? over->screen() : QGuiApplication::screenAt(placed.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (const QRect room = roomOver(over, screen); !room.isEmpty())
        placed.translate(shiftWithin(window, placed, room));
    // move() on a top-level window sets the corner of its frame, which is what `placed` measures.
    window->move(placed.topLeft());
}

void AppearanceSettings::refreshTexts() {
    if (!window)
        return;
    window->setWindowTitle(t(u"settings.title"));
    label->setText(t(u"settings.appearance"));
    printerLabel->setText(t(u"settings.receiptPrinter"));
    narrowBox->setText(t(u"settings.narrowRoll"));
    light->setText(t(u"settings.light"));
    dark->setText(t(u"settings.dark"));
    // Read back from the labels, so these must have their new texts first.
    light->setAccessibleName(label->text());
    dark->setAccessibleName(label->text());
    printerBox->setAccessibleName(printerLabel->text());
    // Entry 0 is the only translated one; the others are printer names. On the first call the box
    // is still empty.
    if (printerBox->count() > 0)
        printerBox->setItemText(0, t(u"settings.askEachTime"));
    applyLayoutDirection(window);
}

void AppearanceSettings::fillPrinters() {
    const QString stored = defaults->value(u"receiptPrinter"_s).toString();
    printerBox->clear();
    printerBox->addItem(t(u"settings.askEachTime"));
    printerBox->addItems(printerNames());
    if (!stored.isEmpty()) {
        // An unlisted stored printer is appended and selected: with two system printers it becomes
        // entry 3. Without it the box would show entry 0, and ticking the narrow roll would then
        // erase the stored name, as changeReceipt() writes both settings.
        if (printerBox->findText(stored, Qt::MatchExactly) < 1)
            printerBox->addItem(stored);
        printerBox->setCurrentIndex(printerBox->findText(stored, Qt::MatchExactly));
    } else {
        printerBox->setCurrentIndex(0);
    }
}

void AppearanceSettings::change() {
    const bool isDark = picker->checkedId() == 1;
    defaults->setValue(u"darkMode"_s, isDark);
    applyAppearance(isDark);
}

void AppearanceSettings::changeReceipt() {
    // Entry 0 is stored as no key at all, which fillPrinters() reads back as an empty name. Its
    // translated text never reaches the settings, so a change of language cannot turn it into a
    // printer name.
    if (printerBox->currentIndex() >= 1)
        defaults->setValue(u"receiptPrinter"_s, printerBox->currentText());
    else
        defaults->remove(u"receiptPrinter"_s);
    defaults->setValue(u"narrowReceipt"_s, narrowBox->isChecked());
}

} // namespace ui
