#pragma once

#include "ui/Messages.h"

#include <QList>
#include <QString>

namespace orv::test {

// Records every message instead of showing it, and answers questions from a script. A question
// the test did not script fails the test (and is answered No).
class FakeMessages : public Messages {
public:
    struct Shown {
        Icon icon;
        QString text;
    };

    FakeMessages() { Messages::install(this); }
    ~FakeMessages() override { Messages::install(nullptr); }

    void show(Icon icon, const QString& text) override { shown.append({icon, text}); }
    bool ask(const QString& text) override;
    bool offer(Icon icon, const QString& text, const QString& button) override;
    void beep() override { ++beeps; }

    QStringList texts() const;
    void clear() {
        shown.clear();
        beeps = 0;
    }

    QList<Shown> shown;
    QList<bool> answers; // for ask(), in order
    QList<bool> offers;  // for offer(), in order: true presses the offered button
    QStringList offered; // the buttons offer() showed beside OK
    int beeps = 0;
};

} // namespace orv::test
