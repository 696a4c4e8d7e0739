#pragma once

#include <optional>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QMenu;

namespace orv {

class CommonDialog;
class Form;
class Reading;

// The page taken out of the main window: File, Print and Exit, File, Export to Text File,
// Edit, Copy, and View, This text in new window; and the notes of the whole book, saved or
// printed as one journal.
class OutputPart : public QObject {
    Q_OBJECT
public:
    OutputPart(Reading& reading, CommonDialog& dialogs);

    void addFileEntries(QMenu& file);
    void addEditEntries(QMenu& edit);
    void addViewEntries(QMenu& view);

    // The text window while it is open.
    Form* textWindow() const { return m_textWindow; }
    // The journal's blocks, as Export Notes writes them; none when the book cannot be read,
    // which it has said.
    std::optional<QStringList> journalBlocks();

signals:
    // The whole book could not be read for the journal; the reader is to be told why.
    void bookUnreadable();

private:
    void printCurrentPage();
    void exportPage();
    void exportNotes();
    void printNotes();
    void copyPageSelection();
    void openTextWindow();

    Reading& m_reading;
    CommonDialog& m_dialogs;
    QPointer<Form> m_textWindow;
};

} // namespace orv
