#pragma once

#include <QString>

namespace orv {

class Form;
struct PageFlags;
class RecordCursor;
class TextBox;
struct Record;

// What a part of the main window may ask of the reading: the main window implements it, and a
// part gets nothing else of the window but its own controls and the signals it sends.
class Reading {
public:
    virtual RecordCursor& cursor() = 0;
    // Composes and shows the page from the cursor's record.
    virtual void showPage() = 0;
    // The record the page on the screen begins with; null before the first page.
    virtual const Record* firstRecord() = 0;
    // The note pane's text as it stands, stored or not.
    virtual QString typedNote() = 0;
    // A query is in force: it stays so when the query found nothing and the whole table was put
    // back, until UnQuery.
    virtual bool queryInForce() = 0;
    // How the page view takes the cursor's moves during a walk or a seek.
    virtual PageFlags& pageFlags() = 0;
    // The page text as shown, to read, select and focus.
    virtual TextBox& pageText() = 0;
    // The main window: the parent of a part's windows, and the one that shows the caption.
    virtual Form& window() = 0;

protected:
    ~Reading() = default;
};

} // namespace orv
