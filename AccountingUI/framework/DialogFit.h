// Qt's own dialogs (file, print) at a size their texts fit in. Header only: the documents module, which
// opens the print dialog, links no screen code.
#pragma once

#include "AccountingUI/framework/FigureColumns.h"

#include <QAbstractButton>
#include <QAbstractProxyModel>
#include <QDialog>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace ui {

// The width a text takes on a button or a heading in the widget's font, its mnemonic mark left out.
inline int textWidth(const QWidget *widget, QString text) {
    text.remove(QLatin1Char('&'));
    return widget->fontMetrics().horizontalAdvance(text);
}

// The text without its mnemonic mark; a doubled mark, which shows one ampersand, stays.
inline QString withoutMnemonic(const QString &text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != QLatin1Char('&')) {
            plain += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == QLatin1Char('&')) {
            plain += QLatin1String("&&");
            ++at;
        }
    }
    return plain;
}

// A mnemonic mark inside an Arabic word breaks its letters apart ("افـتح") or shows as an ampersand: such
// texts lose the mark. English ones keep it, and with it their Alt keys.
inline bool hasMarkInArabic(const QString &text) {
    return text.contains(QLatin1Char('&')) && text.isRightToLeft();
}

// Widens a list's columns after its first to the texts its rows show (the dates Qt writes are longer in
// Arabic than the room it gives them), taking the room from the names first, which Qt elides, down to
// their heading; past that the dialog grows.
inline void fitColumnsToRows(QDialog *dialog, QTreeView *view) {
    constexpr int nameLeast = 160;
    QHeaderView *header = view->header();
    for (int section = 1; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const int wanted = wholeTextsWidth(view, section);
        if (header->sectionSize(section) < wanted)
            header->resizeSection(section, wanted);
    }
    // Room for the scroll bar too, which shows once the folder holds more files than the view.
    const int bar = view->verticalScrollBar()->isVisible()
                        ? 0
                        : view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    const int over = header->length() + bar - header->width();
    if (over <= 0 || header->count() == 0)
        return;
    const int name = header->sectionSize(0);
    const int least = std::max(
        nameLeast, textWidth(header, header->model()->headerData(0, Qt::Horizontal).toString()) + 28);
    header->resizeSection(0, std::max(least, name - over));
    if (header->length() + bar > header->width()) {
        const int wide = dialog->width() + header->length() + bar - header->width();
        dialog->setMinimumWidth(std::max(dialog->minimumWidth(), wide));
        dialog->resize(wide, dialog->height());
    }
}

// Qt lays its dialogs out for English texts: in Arabic their buttons, column headings and title come
// out cut. Each button and heading is widened to its text and the dialog to its title, and the mnemonic
// marks of Arabic buttons and field labels are taken out; run it once the dialog is shown, when Qt has made
// its widgets.
inline void fitToTexts(QDialog *dialog) {
    constexpr int buttonPadding = 24;  // the frame and the space either side of a button's text
    constexpr int headingPadding = 28; // the sort mark and the section's margins
    constexpr int titleRoom = 160;     // the window frame's own buttons beside the title
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text().isEmpty())
            continue;
        if (hasMarkInArabic(button->text()))
            button->setText(withoutMnemonic(button->text()));
        // Never below the width the style asks for either (a dialog button's least is wider than short
        // Arabic words).
        const int wanted = std::max(textWidth(button, button->text()) + buttonPadding +
                                        (button->icon().isNull() ? 0 : button->iconSize().width() + 4),
                                    button->sizeHint().width());
        if (button->minimumWidth() < wanted)
            button->setMinimumWidth(wanted);
    }
    // Only a label with a buddy reads its ampersand as a mark; another one shows it as written.
    for (QLabel *label : dialog->findChildren<QLabel *>())
        if (label->buddy() && hasMarkInArabic(label->text()))
            label->setText(withoutMnemonic(label->text()));
    int columnsBeyond = 0; // how much wider the widest list's columns are than its view
    for (QHeaderView *header : dialog->findChildren<QHeaderView *>()) {
        if (header->orientation() != Qt::Horizontal || !header->model())
            continue;
        for (int section = 0; section < header->count(); ++section) {
            const QString text = header->model()->headerData(section, Qt::Horizontal).toString();
            const int wanted = textWidth(header, text) + headingPadding;
            if (header->sectionSize(section) < wanted)
                header->resizeSection(section, wanted);
        }
        // Room for the scroll bar too: the folder's files arrive after the dialog is shown.
        const int bar = header->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, header);
        if (header->isVisible())
            columnsBeyond = std::max(columnsBeyond, header->length() + bar - header->width());
    }
    // The layout takes the buttons' new widths in first: its least width read before that is the old one,
    // and a least width set on the dialog keeps the layout from widening the dialog by itself afterwards.
    int laidOut = dialog->minimumSizeHint().width();
    if (QLayout *layout = dialog->layout()) {
        layout->activate();
        laidOut = std::max(laidOut, layout->totalMinimumSize().width());
    }
    const int least = std::max(
        {laidOut, textWidth(dialog, dialog->windowTitle()) + titleRoom, dialog->width() + columnsBeyond});
    if (dialog->minimumWidth() < least)
        dialog->setMinimumWidth(least);
    if (dialog->width() < least)
        dialog->resize(least, dialog->height());
    // A folder's files arrive after the dialog is shown, and again for each folder it goes to.
    for (QTreeView *view : dialog->findChildren<QTreeView *>()) {
        QAbstractItemModel *shown = view->model();
        if (auto *proxy = qobject_cast<QAbstractProxyModel *>(shown))
            shown = proxy->sourceModel();
        auto *files = qobject_cast<QFileSystemModel *>(shown);
        if (!files)
            continue;
        fitColumnsToRows(dialog, view);
        if (view->property("fitWatched").toBool())
            continue;
        view->setProperty("fitWatched", true);
        // Once after each batch of rows or details, when the view has them.
        const auto refit = [dialog, view] {
            if (view->property("fitPending").toBool())
                return;
            view->setProperty("fitPending", true);
            QMetaObject::invokeMethod(
                view,
                [dialog, view] {
                    view->setProperty("fitPending", false);
                    fitColumnsToRows(dialog, view);
                },
                Qt::QueuedConnection);
        };
        QObject::connect(files, &QAbstractItemModel::rowsInserted, view, refit);
        QObject::connect(files, &QAbstractItemModel::dataChanged, view, refit);
        QObject::connect(files, &QFileSystemModel::directoryLoaded, view, refit);
    }
}

// Centres the dialog over its parent's window, its title bar on that window's screen: a dialog Qt placed
// before it widened to its texts, or over a window the window system had not yet placed again (after the
// unlock), would stand off it, even with its title bar past the screen's corner.
inline void centreOverWindow(QDialog *dialog) {
    QWidget *over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!over || !over->isVisible())
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    // Its title bar stays on the screen.
    if (const QScreen *screen = over->screen()) {
        const QRect room = screen->availableGeometry();
        frame.moveLeft(std::max(room.left(), frame.left()));
        frame.moveTop(std::max(room.top(), frame.top()));
    }
    if (frame.topLeft() != dialog->frameGeometry().topLeft())
        dialog->move(frame.topLeft());
}

namespace detail {

// Fits its dialog again once the dialog has laid itself out anew (the print dialog's options shown, a
// button given a new text), and fits a dialog Qt opens over it (the printer's properties).
class FitKeeper : public QObject {
public:
    explicit FitKeeper(QDialog *dialog) : QObject(dialog), dialog(dialog), watchedDialog(dialog) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        // Compared as an object: events still come while the dialog is destroyed, when it is no dialog any
        // more.
        if (watched != watchedDialog)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::WindowBlocked:
            refitSoon();
            break;
        default:
            break;
        }
        return false;
    }

    // Once per batch of events, after Qt has made and laid out what the events changed.
    void refitSoon() {
        if (pending)
            return;
        pending = true;
        QMetaObject::invokeMethod(
            this, [this] { refit(); }, Qt::QueuedConnection);
    }

    void refit();
    // Centres a dialog shown already, once: where the user moves it, it stays.
    void placeOnce() {
        if (placed || !dialog || !dialog->isVisible())
            return;
        placed = true;
        centreOverWindow(dialog);
    }

private:
    QPointer<QDialog> dialog;
    const QObject *watchedDialog;
    bool pending = false;
    bool placed = false; // centred over its window once shown
};

} // namespace detail

// Fits a dialog of Qt's to its texts now, and again whenever it lays itself out anew; a dialog it opens
// over itself is kept fitted too.
inline void keepFitted(QDialog *dialog) {
    if (!dialog || dialog->property("keptFitted").toBool())
        return;
    dialog->setProperty("keptFitted", true);
    auto *keeper = new detail::FitKeeper(dialog);
    fitToTexts(dialog);
    keeper->placeOnce();
}

inline void detail::FitKeeper::refit() {
    pending = false;
    if (!dialog || !dialog->isVisible())
        return;
    const QSize before = dialog->size();
    fitToTexts(dialog);
    // Centred as it first shows and again as it widens to its texts.
    if (placed && dialog->size() != before)
        centreOverWindow(dialog);
    placeOnce();
    for (QDialog *inner : dialog->findChildren<QDialog *>())
        if (inner->isWindow() && inner->isVisible())
            keepFitted(inner);
}

} // namespace ui
