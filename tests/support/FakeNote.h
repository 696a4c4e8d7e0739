#pragma once

#include "book/RecordCursor.h"

#include <QString>

namespace orv::test {

// The note pane as the cursor sees it: the reader "types" by setting the text.
class FakeNote : public FieldBinding {
public:
    bool isChanged() const override { return changed; }
    QString boundText() const override { return text; }
    void showValue(const QString& value) override {
        text = value;
        changed = false;
        ++shows;
    }
    void clearChanged() override { changed = false; }
    void showUnsaved(const QString& value) override {
        text = value;
        changed = true;
    }

    void type(const QString& newText) {
        text = newText;
        changed = true;
    }

    QString text;
    bool changed = false;
    int shows = 0; // how often the cursor showed a value
};

} // namespace orv::test
