#pragma once

#include <QString>

namespace orv {

// A text shown by the cursor for one field of the current record (the note pane). Before the
// cursor leaves a record whose bound text changed, the text is written into the field.
class FieldBinding {
public:
    virtual ~FieldBinding() = default;
    virtual bool isChanged() const = 0;
    virtual QString boundText() const = 0;
    // Shows the field's value of the new current record and clears the changed mark.
    virtual void showValue(const QString& value) = 0;
    // The text was written; it stays as it is, no longer marked changed.
    virtual void clearChanged() = 0;
    // Shows a text the cursor made of the reader's and another (a note another program wrote
    // meanwhile): it is still to be written, so it stays marked changed.
    virtual void showUnsaved(const QString& text) = 0;
};

} // namespace orv
