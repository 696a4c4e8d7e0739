#pragma once

#include "book/Record.h"

#include <memory>
#include <optional>
#include <QByteArrayView>
#include <QString>
#include <utility>
#include <vector>

namespace orv {

// The field a criterion names, matched without regard to case ("ROMAN", "id").
std::optional<FieldId> fieldByName(QStringView name);

// A LIKE pattern: '*' matches any run of characters (none included), every other character
// matches itself; case is ignored through foldCase().
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    ~LikePattern();
    LikePattern(const LikePattern&);
    LikePattern& operator=(const LikePattern&);
    LikePattern(LikePattern&&) noexcept;
    LikePattern& operator=(LikePattern&&) noexcept;

    // A pattern that finds text anywhere, every character of it taken literally ('*' too).
    static LikePattern containing(const QString& text);

    // text must already be folded with foldCaseUtf8().
    bool matchesFolded(QByteArrayView foldedText) const;
    // When the pattern finds one text anywhere ('*text*'), that text folded; else empty.
    QByteArrayView containedText() const;
    bool matches(const QString& text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A parsed criterion: comparisons (field = number, field = 'text', field LIKE 'pattern')
// joined by AND and OR, AND binding tighter. Literals may be single- or double-quoted; a doubled
// quote inside stands for one.
class Criteria {
public:
    // On failure returns nullopt and sets error to a description fit to show the reader.
    static std::optional<Criteria> parse(const QString& text, QString& error);

    bool matches(const Record& record) const;
    // When the criterion is a body that holds one text anywhere, that text folded (UTF-8), so
    // that a find can look for it in all the folded bodies at once; else empty.
    QByteArrayView bodyNeedle() const;
    // When the criterion is runs of such body tests joined by AND, the runs joined by OR, the
    // folded texts of each run; else none.
    std::vector<std::vector<QByteArrayView>> bodyNeedleRuns() const;

    // A LIKE test of a text field for the given text anywhere in it, every character taken
    // literally. Built without text, so nothing the reader typed is ever parsed.
    static Criteria contains(FieldId field, const QString& text);
    // Tests joined one after the other, each with its joiner to what comes before it (the first
    // joiner is ignored); AND binds tighter than OR.
    enum class Join { And, Or };
    static Criteria chain(const std::vector<std::pair<Join, Criteria>>& tests);

    ~Criteria();
    Criteria(const Criteria&);
    Criteria& operator=(const Criteria&);
    Criteria(Criteria&&) noexcept;
    Criteria& operator=(Criteria&&) noexcept;

private:
    Criteria();
    struct Impl;
    std::shared_ptr<const Impl> d;
};

// The record source that holds the whole book. Every other record source is a selection from it.
inline const QString& wholeTable() {
    static const QString name = QStringLiteral("tblMain");
    return name;
}

// Whether a record source is the whole table rather than a query's selection. This is the record
// source's meaning of "a query is in force"; the main window's query flag (Reading::queryInForce)
// is the other, and it stays set when a query found nothing and the whole table was put back.
inline bool isWholeTable(const QString& recordSource) {
    return recordSource == wholeTable();
}

// A record source: the whole table "tblMain", or "SELECT * FROM tblMain WHERE <criteria>".
struct RecordSource {
    std::optional<Criteria> where; // empty for the whole table

    static std::optional<RecordSource> parse(const QString& text, QString& error);
};

} // namespace orv
