#pragma once

#include <QString>

class QWidget;

namespace orv {

// Every message box of the program goes through here; always titled with the book's title.
class Messages {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };

    virtual ~Messages() = default;
    virtual void show(Icon icon, const QString& text) = 0;
    // A Yes/No question with the question icon, Yes the default. True for Yes.
    virtual bool ask(const QString& text) = 0;
    // A box with OK, the default, and one more button beside it: true when the reader pressed
    // that one (Esc and closing the box are OK).
    virtual bool offer(Icon icon, const QString& text, const QString& button) = 0;
    virtual void beep() = 0;

    // The messages in use; production boxes unless a test installed its own.
    static Messages& current();
    static void install(Messages* messages); // null restores the production boxes
};

inline void inform(const QString& text) {
    Messages::current().show(Messages::Icon::Information, text);
}

} // namespace orv
