// The interface texts: two tables of key to text, Arabic and English, and the current interface language.
//
// Write every key the code looks up as a literal in one of these forms, so that the table test finds it
// and fails when a table lacks it:
//     kit::text(u"key", {{u"name"_s, value}})      Texts::shared().text(u"key", Language::en)
//     t(u"key")  (with `auto &t = Texts::shared();`)  ServerError(QStringLiteral("code"))  -> "error.code"
// Keys built from data (a prefix and a server value) go through `find` and are not checked.
//
// The texts are plain text, and arguments are inserted as they are: a view must show them as plain text
// (Qt::PlainText), never let a widget guess rich text, since arguments come from the server.
//
// Plurals: a text given a whole number as its "count" argument is read from "key.<category>" when the
// table has that form (the category chosen by the language's rules, `pluralCategory`), else from "key"
// itself, which holds the "other" form. English adds "key.one"; Arabic any of "key.zero", "key.one",
// "key.two", "key.few" and "key.many" its sentence needs. A form may leave out "{count}" ("one voucher").
#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <exception>
#include <optional>

namespace kit {

class Language {
public:
    enum Case : quint8 { ar, en };

    constexpr Language() = default; // Arabic, the default interface language
    constexpr Language(Case value) : current(value) {}

    static constexpr std::array<Language, 2> allCases() { return {ar, en}; }
    // Exactly "ar" or "en", case included.
    static std::optional<Language> fromRaw(QStringView raw);
    QString raw() const;

    constexpr Case value() const { return current; }
    constexpr bool isRightToLeft() const { return current == ar; }
    constexpr Language other() const { return current == ar ? en : ar; }

    constexpr bool operator==(const Language &) const = default;

private:
    Case current = ar;
};

size_t qHash(Language language, size_t seed = 0);

// The plural category of a whole number by the language's rules (those of the Unicode CLDR): English "one"
// for 1, "other" otherwise; Arabic "zero", "one", "two", "few" (3 to 10 after the hundreds), "many" (11 to
// 99 after the hundreds) and "other" (100, 101, 102, ...). A negative count takes its size's category.
QStringView pluralCategory(Language language, qint64 count);

// The one instance, on the main thread. It reads each table once, on first use, and after that only writes
// the user defaults of a language switch.
class Texts : public QObject {
    Q_OBJECT

public:
    using Table = QHash<QString, QString>;
    using Args = QMap<QString, QString>;

    // Made on first use; a table that is missing or not an object of texts stops the program.
    static Texts &shared();
    // Starts reading the start language's table on a thread of its own, which the first shared() then
    // waits for instead of reading it: a start reads it while the application object connects to the
    // display. Once, before the first shared() and after the application's names are set (the language
    // is a setting).
    static void readAhead();

    Language language() const { return current; }

    // The text of `key` in the current language (the key itself when the table lacks it), with every
    // "{name}" of an argument replaced by its value.
    QString operator()(QStringView key, const Args &args = {}) const;
    // The text in the given language, or the key; no arguments.
    QString text(QStringView key, Language in) const;
    // For keys built from data: no value when the current table lacks the key.
    std::optional<QString> find(QStringView key) const;
    // The English name in English when there is one (even empty), the Arabic name otherwise.
    QString name(const QString &arabic, const std::optional<QString> &english) const;
    // Names in a line, parted by the current language's comma ("، " in Arabic, ", " in English).
    QString listed(const QStringList &names) const;
    // A ServerError shows "error." and its code with its arguments; a write left unanswered, a warning that
    // it may have been made; any other error, the offline text.
    QString error(const std::exception &error) const;
    QString error(const std::exception_ptr &error) const;
    // The same in the given language, for a view that speaks another one than the interface.
    QString error(const std::exception_ptr &error, Language in) const;

    // Switches the interface language and remembers it for the next start.
    void use(Language language);

Q_SIGNALS:
    void languageChanged(kit::Language language);

private:
    friend struct TextsTestAccess;

    Texts();
    Texts(std::array<Table, 2> tables, Language language);

    static Language startLanguage();
    static std::optional<Table> readTable(const QByteArray &json);
    static std::optional<Table> readTableFile(const QString &path);
    static Table loadTable(Language language, const QString &path);

    // Read on first use; the instance lives on the main thread only.
    const Table &table(Language language) const;
    // The text of the key in the language, in the plural form its "count" argument asks for; none when the
    // table lacks the key.
    const QString *form(QStringView key, const Args &args, Language in) const;
    QString formed(QStringView key, const Args &args, Language in) const;
    QString error(const std::exception &error, Language in) const;

    mutable std::array<std::optional<Table>, 2> tables;
    Language current;
};

// The text of `key` in the current language, through the shared instance.
QString text(QStringView key, const Texts::Args &args = {});

} // namespace kit
