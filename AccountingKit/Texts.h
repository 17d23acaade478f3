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
#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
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

// The one instance, on the main thread. It reads each table once, on first use, and after that only writes
// the user defaults of a language switch.
class Texts : public QObject {
    Q_OBJECT

public:
    using Table = QHash<QString, QString>;
    using Args = QMap<QString, QString>;

    // Made on first use; a table that is missing or not an object of texts stops the program.
    static Texts &shared();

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
    // A ServerError shows "error." and its code with its arguments; a write left unanswered, a warning that
    // it may have been made; any other error, the offline text.
    QString error(const std::exception &error) const;
    QString error(const std::exception_ptr &error) const;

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
    static Table loadTable(Language language, const QString &path);

    // Read on first use; the instance lives on the main thread only.
    const Table &table(Language language) const;

    mutable std::array<std::optional<Table>, 2> tables;
    Language current;
};

// The text of `key` in the current language, through the shared instance.
QString text(QStringView key, const Texts::Args &args = {});

} // namespace kit
