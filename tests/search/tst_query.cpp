// The query: the statement built from the terms, the rows it selects, the dialog's memory, the
// count message, the empty result and UnQuery.
#include "base/Module.h"
#include "book/DataControl.h"
#include "search/QueryDialog.h"
#include "search/QueryStatement.h"
#include "support/MainHarness.h"
#include "support/TestMain.h"
#include "ui/TextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace orv;
using namespace orv::test;

namespace {

// The bodies are made to tell near misses apart. Section 5 holds "a*z" literally while section 6
// holds "abcz", which a wildcard star would match; section 6 ends in "delta" while section 7 has a
// blank after it. The sections stand on pages of their own, so a page text with several of them
// shows that a query gathers across pages.
std::vector<Row> queryBook() {
    return {
        {1, 1, QStringLiteral("1"), QStringLiteral("alpha only")},
        {2, 2, QStringLiteral("1"), QStringLiteral("beta and gamma")},
        {3, 3, QStringLiteral("2"), QStringLiteral("beta alone")},
        {4, 4, QStringLiteral("2"), QStringLiteral("gamma alone")},
        {5, 5, QStringLiteral("3"), QStringLiteral("quotes \"q\" it's a*z ?x [y")},
        {6, 6, QStringLiteral("3"), QStringLiteral("abcz delta")},
        {7, 7, QStringLiteral("4"), QStringLiteral("Delta first")},
    };
}

using Terms = std::array<QString, 7>;
using Joiners = std::array<QString, 6>;

// Joiners not listed are "AND", as in a freshly opened dialog. Joiner k stands between box k and
// box k + 1. The list may hold six entries at most, since the index is not checked.
Joiners joiners(std::initializer_list<const char*> list) {
    Joiners j;
    j.fill(QStringLiteral("AND"));
    size_t i = 0;
    for (const char* s : list)
        j[i++] = QString::fromLatin1(s);
    return j;
}

// Runs a built statement on a cursor of its own and returns the IDs in row order. A failed refresh
// gives {-1}, which keeps an error apart from a query that finds nothing and gives an empty list.
QList<int> selected(const QString& path, const QueryStatement& statement) {
    RecordCursor cursor;
    cursor.setDatabaseName(path);
    // Both parts of the statement are handed over: the text, and the where part that goes with it.
    // They have to be set before refresh.
    cursor.setRecordSource(statement.text, statement.where);
    QList<int> ids;
    if (!cursor.refresh())
        return {-1};
    for (int i = 0; i < cursor.recordCount(); ++i)
        ids << cursor.recordAt(i)->id;
    return ids;
}

// Looks the dialog up afresh on each call and gives null when there is none. Tests call it again
// after closing or reactivating, because a pointer kept from before may belong to a dialog that
// has gone.
QueryDialog* dialog(MainWindow& w) {
    return qobject_cast<QueryDialog*>(part<QueryPart>(w).dialog());
}

} // namespace

class TestQuery : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, so module state left by one
    // does not reach the next.
    void cleanup() { resetModule(); }

    void statement_data() {
        QTest::addColumn<Terms>("terms");
        QTest::addColumn<Joiners>("joins");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("ids");
        const QString head = QStringLiteral("SELECT * FROM tblMain WHERE body LIKE ");
        // The boxes not named in Terms are empty strings, so a row lists its terms just as far as
        // the last one filled.
        QTest::newRow("one term") << Terms{"beta"} << joiners({}) << head + "\"*beta*\""
                                  << QList<int>{2, 3};
        // a OR b AND c: the sections with a, or with both b and c.
        QTest::newRow("AND before OR")
            << Terms{"alpha", "beta", "gamma"} << joiners({"OR", "AND"})
            << head + "\"*alpha*\" OR body LIKE \"*beta*\" AND body LIKE \"*gamma*\""
            << QList<int>{1, 2};
        // A term takes the joiner directly before its own box. Gamma in box 3 uses joiner 2, "OR";
        // joiners 0 and 1 belong to empty boxes and drop out, so "AND" does not appear.
        QTest::newRow("boxes 0, 1 and 3: the joiner beside the empty box is ignored")
            << Terms{"beta", "", "", "gamma"} << joiners({"AND", "OR", "OR"})
            << head + "\"*beta*\" OR body LIKE \"*gamma*\"" << QList<int>{2, 3, 4};
        // Joiner 0 goes with the empty box 1. Using it by mistake would give beta OR gamma, that
        // is sections 2, 3 and 4 in place of 2 alone.
        QTest::newRow("box 1 empty, box 2 joined by its own joiner")
            << Terms{"beta", "", "gamma"} << joiners({"OR", "AND"})
            << head + "\"*beta*\" AND body LIKE \"*gamma*\"" << QList<int>{2};
        // Every box and joiner is in use. No section holds all of a to f, and none holds "zzz", so
        // the empty result comes from a statement that ran.
        QTest::newRow("all seven")
            << Terms{"a", "b", "c", "d", "e", "f", "zzz"}
            << joiners({"AND", "AND", "AND", "AND", "AND", "OR"})
            << head + "\"*a*\" AND body LIKE \"*b*\" AND body LIKE \"*c*\" AND body LIKE "
                      "\"*d*\" AND body LIKE \"*e*\" AND body LIKE \"*f*\" OR body LIKE "
                      "\"*zzz*\""
            << QList<int>{};
        QTest::newRow("double quote doubled in the statement, matched literally")
            << Terms{"\"q\""} << joiners({}) << head + "\"*\"\"q\"\"*\"" << QList<int>{5};
        // The statement encloses its patterns in double quotes, so an apostrophe needs no
        // doubling.
        QTest::newRow("apostrophe")
            << Terms{"it's"} << joiners({}) << head + "\"*it's*\"" << QList<int>{5};
        // The statement reads *a*z*, which taken as a pattern would also select "abcz" in section
        // 6. The expected ID is 5 alone, so the match has to treat the typed star as a plain
        // character although the text does not mark it.
        QTest::newRow("star is literal")
            << Terms{"a*z"} << joiners({}) << head + "\"*a*z*\"" << QList<int>{5};
        QTest::newRow("question mark and bracket")
            << Terms{"?x [y"} << joiners({}) << head + "\"*?x [y*\"" << QList<int>{5};
        // The blank is kept in the pattern: section 6 ends right after "delta" and is left out,
        // while "Delta first" matches, case ignored.
        QTest::newRow("trailing blank")
            << Terms{"delta "} << joiners({}) << head + "\"*delta *\"" << QList<int>{7};
        // A box counts as empty when it has no characters at all, not when it looks blank. The
        // added pattern asks for a blank, which "alpha only" has.
        QTest::newRow("a lone blank counts as a term")
            << Terms{"alpha", " "} << joiners({"AND"}) << head + "\"*alpha*\" AND body LIKE \"* *\""
            << QList<int>{1};
    }
    void statement() {
        // Terms and Joiners have to be aliases here: QFETCH is a macro, and the comma in
        // std::array<QString, 7> would split its argument in two.
        QFETCH(Terms, terms);
        QFETCH(Joiners, joins);
        QFETCH(QString, text);
        QFETCH(QList<int>, ids);
        BookFixture book(queryBook());
        const auto built = buildQueryStatement(terms, joins);
        // The builder may return nothing. QVERIFY leaves the function on failure, so the result is
        // not dereferenced below in that case.
        QVERIFY(built);
        QCOMPARE(built->text, text);
        // The IDs check the grouping, which the text alone cannot show. For alpha OR beta AND
        // gamma, reading from left to right would leave just section 2; the right answer is 1 and
        // 2.
        QCOMPARE(selected(book.path(), *built), ids);
    }

    // The query as the line over the page names it: the terms as typed, joined as the dialog
    // joins them.
    void words_data() {
        QTest::addColumn<Terms>("terms");
        QTest::addColumn<Joiners>("joins");
        QTest::addColumn<QString>("words");
        QTest::newRow("one term") << Terms{"beta"} << joiners({}) << "beta";
        QTest::newRow("AND before OR, as typed")
            << Terms{"alpha", "beta", "gamma"} << joiners({"OR", "AND"})
            << "alpha OR beta AND gamma";
        QTest::newRow("the joiner beside an empty box is left out")
            << Terms{"beta", "", "", "gamma"} << joiners({"AND", "OR", "OR"}) << "beta OR gamma";
        // Two blanks stand before AND: one typed at the end of the first term, one that belongs to
        // the joiner. The quotes are not doubled, unlike in the statement.
        QTest::newRow("blanks and quotes as typed")
            << Terms{"\"q\" ", "it's"} << joiners({"AND"}) << "\"q\"  AND it's";
    }
    void words() {
        QFETCH(Terms, terms);
        QFETCH(Joiners, joins);
        QFETCH(QString, words);
        const auto built = buildQueryStatement(terms, joins);
        QVERIFY(built);
        QCOMPARE(built->words, words);
    }

    // While a query is in force a line above the page text says so, until UnQuery; the page
    // text gives it the room, and without a query every control stands where it stood.
    void queryLine_data() {
        QTest::addColumn<Terms>("terms");
        QTest::addColumn<Joiners>("joins");
        QTest::addColumn<bool>("noteShown");
        QTest::addColumn<QString>("line");
        QTest::newRow("several sections")
            << Terms{"Alpha", "gamma"} << joiners({"OR"}) << true
            << QStringLiteral("Query: Alpha OR gamma \u2014 3 sections. UnQuery shows the whole "
                              "book.");
        // One match takes the singular "section". The hidden note pane gives the controls another
        // starting layout, which the line must leave alone too.
        QTest::newRow("one section, note pane hidden")
            << Terms{"beta", "gamma"} << joiners({"AND"}) << false
            << QStringLiteral("Query: beta AND gamma \u2014 1 section. UnQuery shows the whole "
                              "book.");
        // The whole book is back, but the query stays in force until UnQuery.
        QTest::newRow("nothing found")
            << Terms{"nowhere"} << joiners({}) << true
            << QStringLiteral("Query: nowhere \u2014 no sections found; the whole book is "
                              "shown. UnQuery ends the query.");
    }
    void queryLine() {
        QFETCH(Terms, terms);
        QFETCH(Joiners, joins);
        QFETCH(bool, noteShown);
        QFETCH(QString, line);
        MainHarness h(queryBook());
        MainWindow& w = h.window();
        // The pane is hidden before the geometries are recorded, so they describe the layout the
        // query starts from.
        if (!noteShown)
            controls(w).mnuView[2]->trigger();
        auto* label = w.findChild<QLabel*>(QStringLiteral("lblQuery"));
        QVERIFY(label);
        QVERIFY(!label->isVisible());
        // The page text comes first because it is the one control allowed to change; the check
        // during the query starts at index 1 and the check after UnQuery at 0.
        const QList<QWidget*> placed{&w.pageText(), controls(w).txtNote, controls(w).cmdBar,
                                     controls(w).famTextToLookFor, controls(w).famQuery};
        QList<QRect> before;
        for (QWidget* c : placed)
            before << c->geometry();

        // On the main window button 0 opens the dialog and button 1 is UnQuery. The dialog has its
        // own cmdQuery: 0 is OK, 1 Clear Form, 2 Cancel.
        controls(w).cmdQuery[0]->click();
        QueryDialog* d = dialog(w);
        for (size_t i = 0; i < terms.size(); ++i)
            d->txtQuery[i]->setText(terms[i]);
        for (size_t i = 0; i < joins.size(); ++i)
            d->cboAndOr[i]->setCurrentText(joins[i]);
        d->cmdQuery[0]->click();
        QVERIFY(w.queryInForce());
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), line);
        // The page text begins below the line and ends where it did; nothing else moves.
        const QRect text = w.pageText().geometry();
        // QRect's bottom is the last row of pixels inside the rectangle, so the strict comparison
        // means that the label and the text share no row.
        QVERIFY(label->geometry().bottom() < text.top());
        QCOMPARE(label->geometry().left(), before[0].left());
        // With the top moved down and the bottom unchanged, the page text gets shorter by the room
        // the line takes.
        QCOMPARE(text.bottom(), before[0].bottom());
        QCOMPARE(text.left(), before[0].left());
        QCOMPARE(text.width(), before[0].width());
        for (qsizetype i = 1; i < placed.size(); ++i)
            QCOMPARE(placed[i]->geometry(), before[i]);

        controls(w).cmdQuery[1]->click(); // UnQuery
        QVERIFY(!label->isVisible());
        for (qsizetype i = 0; i < placed.size(); ++i)
            QCOMPARE(placed[i]->geometry(), before[i]);
    }

    void firstBoxEmptyRunsNothing() {
        MainHarness h(queryBook());
        controls(h.window()).cmdQuery[0]->click();
        QueryDialog* d = dialog(h.window());
        QVERIFY(d);
        // The term goes into the second box to show that the first one is required even when
        // another is filled.
        d->txtQuery[1]->setText(QStringLiteral("beta"));
        d->cmdQuery[0]->click();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral(
                     "Please enter some text to look for in at least the first text box.")});
        QVERIFY(!h.window().queryInForce());
        QCOMPARE(h.cursor().recordSource(), QStringLiteral("tblMain"));
        // The dialog must still be open after the refusal, so that the term can be entered without
        // starting over.
        QVERIFY(dialog(h.window()));
    }

    void okShowsTheCountAndTheSelection() {
        MainHarness h(queryBook());
        controls(h.window()).cmdQuery[0]->click();
        QueryDialog* d = dialog(h.window());
        d->txtQuery[0]->setText(QStringLiteral("Alpha"));
        d->txtQuery[1]->setText(QStringLiteral("gamma"));
        d->cboAndOr[0]->setCurrentIndex(1); // OR
        d->cmdQuery[0]->click();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral(
                     "Query Results:\r\n\r\nThere were 3 paragraph/sections found.\r\n\r\nTo see "
                     "a nice list of their headers choose the VIEW menu then the HEADERS INDEX "
                     "option.")});
        QVERIFY(h.window().queryInForce());
        QCOMPARE(h.cursor().recordCount(), 3);
        // The cursor stands on the first match, section 1; the others are 2 and 4, found by gamma.
        QCOMPARE(h.cursor().current()->id, 1);
        // The find box holds the first term as typed; the caption shows one page.
        QCOMPARE(controls(h.window()).txtFind->text(), QStringLiteral("Alpha"));
        QCOMPARE(h.caption(), QStringLiteral("Orvanel - Section: 1  p.1"));
        // The three matches come from pages 1, 2 and 4 yet appear together in one page text, each
        // followed by an empty line.
        QCOMPARE(h.pageText(),
                 QStringLiteral("alpha only\r\n\r\nbeta and gamma\r\n\r\ngamma alone\r\n\r\n"));
        // Pending events are processed before the dialog is looked up, so that its closing has run
        // to the end.
        QCoreApplication::processEvents();
        QVERIFY(!dialog(h.window()));
        // The terms are kept in the part's state, not in the dialog, and so outlast it.
        QCOMPARE(part<QueryPart>(h.window()).state().terms[0], QStringLiteral("Alpha"));

        // The count message is cleared first, so the empty check at the end speaks for UnQuery
        // alone.
        h.messages().clear();
        controls(h.window()).cmdQuery[1]->click(); // UnQuery
        QVERIFY(!h.window().queryInForce());
        QCOMPARE(h.cursor().recordSource(), QStringLiteral("tblMain"));
        QCOMPARE(h.cursor().recordCount(), 7);
        QCOMPARE(h.cursor().current()->id, 1);
        QVERIFY(h.messages().shown.isEmpty());
    }

    void emptyResultRestoresTheBookButStaysAQuery() {
        MainHarness h(queryBook());
        // The cursor is moved off the first section beforehand; otherwise the check for ID 1 below
        // would pass even if nothing had moved it.
        h.cursor().findFirst(QStringLiteral("ID = 4"));
        controls(h.window()).cmdQuery[0]->click();
        dialog(h.window())->txtQuery[0]->setText(QStringLiteral("nowhere"));
        dialog(h.window())->cmdQuery[0]->click();
        QCOMPARE(h.messages().texts(),
                 QStringList{QStringLiteral("There were no paragraphs with the text you chose. "
                                            "Try other text, or less text.")});
        // The query counts as in force although the record source is the plain table again, so
        // neither can be worked out from the other.
        QVERIFY(h.window().queryInForce());
        QCOMPARE(h.cursor().recordSource(), QStringLiteral("tblMain"));
        QCOMPARE(h.cursor().current()->id, 1);
        QVERIFY(h.pageText().startsWith(QStringLiteral("alpha only")));
        QCOMPARE(controls(h.window()).txtFind->text(), QStringLiteral("nowhere"));
    }

    void failingQueryIsReportedAndTheDialogStays() {
        MainHarness h(queryBook());
        MainWindow& w = h.window();
        controls(w).cmdQuery[0]->click();
        QueryDialog* d = dialog(w);
        d->txtQuery[0]->setText(QStringLiteral("beta"));
        // The file is damaged while the program has it open.
        {
            // Opening with ReadWrite does not truncate: the first 4096 bytes are overwritten and
            // anything beyond them stays. The enclosing block closes the file, and so flushes the
            // write, before OK runs the query.
            QFile file(h.book().path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(4096, 'x'));
        }
        d->cmdQuery[0]->click();
        QCOMPARE(h.messages().shown.size(), 1);
        QCOMPARE(h.messages().shown[0].icon, Messages::Icon::None);
        QVERIFY2(h.messages().shown[0].text.startsWith(
                     QStringLiteral("Error in Displaying Query: \n\n")),
                 qPrintable(h.messages().shown[0].text));
        // The fixed beginning is 29 characters long, line breaks included, so a longer text means
        // that details of the error follow it.
        QVERIFY(h.messages().shown[0].text.size() > 29);
        QVERIFY(h.window().queryInForce());
        // After a failure the source stays on the query's statement, whereas a query that finds
        // nothing goes back to tblMain.
        QVERIFY(h.cursor().recordSource().startsWith(QStringLiteral("SELECT * FROM tblMain")));
        QCoreApplication::processEvents();
        // Events are processed first so that a pending close would show; the same dialog must
        // remain, with its terms still there to change.
        QCOMPARE(dialog(w), d);
        // The null check makes sure that no wait cursor is left set on the error path.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void unQueryWithoutAQueryShowsTheFirstPage() {
        MainHarness h(queryBook());
        // Starts away from section 1, so that UnQuery is seen to go to the first page even with no
        // query to end.
        h.cursor().findFirst(QStringLiteral("ID = 6"));
        controls(h.window()).cmdQuery[1]->click();
        QCOMPARE(h.cursor().current()->id, 1);
        QVERIFY(h.pageText().startsWith(QStringLiteral("alpha only")));
    }

    void dialogRemembersTermsNotJoiners() {
        MainHarness h(queryBook());
        MainWindow& w = h.window();
        controls(w).cmdQuery[0]->click();
        QueryDialog* d = dialog(w);
        QCOMPARE(d->windowTitle(), QStringLiteral("Query to view only certain paragraphs"));
        for (QComboBox* j : d->cboAndOr)
            QCOMPARE(j->currentText(), QStringLiteral("AND"));
        d->txtQuery[0]->setText(QStringLiteral("one"));
        d->txtQuery[6]->setText(QStringLiteral("seven "));
        d->cboAndOr[2]->setCurrentIndex(1);
        d->chkHeader->setChecked(true);
        // Cancel keeps the terms as well; they are not stored by OK alone.
        d->cmdQuery[2]->click(); // Cancel
        QCoreApplication::processEvents();
        QVERIFY(!dialog(w));

        controls(w).cmdQuery[0]->click();
        d = dialog(w);
        QCOMPARE(d->txtQuery[0]->text(), QStringLiteral("one"));
        // The trailing blank must survive the round trip, since it changes what a term matches.
        QCOMPARE(d->txtQuery[6]->text(), QStringLiteral("seven "));
        QCOMPARE(d->cboAndOr[2]->currentText(), QStringLiteral("AND"));
        QVERIFY(!d->chkHeader->isChecked());

        // Clear Form sets the joiners to "OR", not to the "AND" a newly opened dialog shows.
        d->cmdQuery[1]->click(); // Clear Form
        for (LineBox* box : d->txtQuery)
            QCOMPARE(box->text(), QString());
        for (QComboBox* j : d->cboAndOr)
            QCOMPARE(j->currentText(), QStringLiteral("OR"));
    }

    void clickingTheMainWindowBringsTheDialogBack() {
        MainHarness h(queryBook());
        MainWindow& w = h.window();
        // Activation is carried out by the window system some time after the call, hence the QTRY
        // checks, which wait for each step before the next one starts.
        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        controls(w).cmdQuery[0]->click();
        QueryDialog* first = dialog(w);
        QTRY_VERIFY(first->isActiveWindow());
        first->txtQuery[0]->setText(QStringLiteral("kept"));
        first->cboAndOr[0]->setCurrentIndex(1);
        first->chkHeader->setChecked(true);

        w.activateWindow();
        // A new dialog takes the place of the old one instead of the old one being raised. From
        // here on the first pointer may dangle, so it is compared but not used.
        QTRY_VERIFY(dialog(w) && dialog(w) != first);
        QueryDialog* again = dialog(w);
        QTRY_VERIFY(again->isActiveWindow());
        QCOMPARE(again->txtQuery[0]->text(), QStringLiteral("kept"));
        // The joiner had been set to "OR" and the box ticked; both are back at their starting
        // values, as the new dialog takes over just the terms.
        QCOMPARE(again->cboAndOr[0]->currentText(), QStringLiteral("AND"));
        QVERIFY(!again->chkHeader->isChecked());
        // Only one dialog is left.
        QTRY_COMPARE(w.findChildren<QueryDialog*>().size(), 1);
    }

    void headerIndexInsteadOfTheCount() {
        MainHarness h(queryBook());
        MainWindow& w = h.window();
        controls(w).cmdQuery[0]->click();
        QueryDialog* d = dialog(w);
        QTRY_VERIFY(d->isActiveWindow());
        d->txtQuery[0]->setText(QStringLiteral("gamma"));
        d->chkHeader->setChecked(true);
        d->cmdQuery[0]->click();
        // With the header box ticked the index takes the place of the count message, and its title
        // carries the number: sections 2 and 4 hold gamma.
        QVERIFY(h.messages().shown.isEmpty());
        QVERIFY(part<HeadersPart>(w).index());
        QCOMPARE(part<HeadersPart>(w).index()->windowTitle(),
                 QStringLiteral("Headers from your 'Query' (2 displayed)"));
        // The dialog goes away and the index keeps the front; neither brings the other back.
        QTRY_VERIFY(part<HeadersPart>(w).index()->isActiveWindow());
        // QTRY_VERIFY returns as soon as the index is active, so a window that took the front a
        // moment later would go unnoticed. The wait gives such a change time to happen before the
        // checks are made again.
        QTest::qWait(50);
        QVERIFY(!dialog(w));
        QVERIFY(part<HeadersPart>(w).index()->isActiveWindow());
        QCOMPARE(h.messages().beeps, 0);
        QCOMPARE(h.cursor().current()->id, 2);
    }

    void focusSelectsTheWholeTerm() {
        MainHarness h(queryBook());
        // The main window must be active before the dialog opens, or its late activation could
        // replace the dialog while the test still holds the pointer.
        QTRY_VERIFY(h.window().isActiveWindow());
        controls(h.window()).cmdQuery[0]->click();
        QueryDialog* d = dialog(h.window());
        QTRY_VERIFY(d->isActiveWindow());
        d->txtQuery[3]->setText(QStringLiteral("whole term"));
        // The text is set first because the selection is made when the box gets the focus. The
        // dialog has to be active by then, as a focus set in an inactive window takes effect
        // later.
        d->txtQuery[3]->setFocus();
        QCOMPARE(d->txtQuery[3]->selectedText(), QStringLiteral("whole term"));
    }
};

ORV_TEST_MAIN(TestQuery)
#include "tst_query.moc"
