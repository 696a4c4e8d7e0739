// Loaded into the program with LD_PRELOAD by the end-to-end harness: plays a script of steps
// against the program's real windows and writes what it saw to a log, one JSON object a line.
//
//   ORV_E2E_SCRIPT  the steps, one JSON object a line (see README.md)
//   ORV_E2E_LOG     the log; each line is written and closed at once, so it survives a crash
//
// Without ORV_E2E_SCRIPT, or in a process that is not a GUI application (the Jet reader the
// program starts), it does nothing.
#include <csignal>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <unistd.h>

namespace {

constexpr int PollMs = 50;
constexpr int DefaultStepLimitMs = 45000;

QJsonArray rectArray(const QRect& r) {
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

QString iconName(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Information:
        return QStringLiteral("Information");
    case QMessageBox::Warning:
        return QStringLiteral("Warning");
    case QMessageBox::Critical:
        return QStringLiteral("Critical");
    case QMessageBox::Question:
        return QStringLiteral("Question");
    case QMessageBox::NoIcon:
        break;
    }
    return QStringLiteral("NoIcon");
}

bool onScreen(QWidget* w) {
    return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// A top-level window by object name or class name, on the screen.
QWidget* visibleWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (onScreen(w) && (w->objectName() == name || name == w->metaObject()->className() ||
                            w->inherits(name.toLatin1().constData())))
            return w;
    }
    return nullptr;
}

// A widget by object name, or "parent/child" for a child of a named widget.
QWidget* namedWidget(const QString& path) {
    const QStringList parts = path.split(QLatin1Char('/'));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> found;
        if (top->objectName() == parts.first())
            found << top;
        found << top->findChildren<QWidget*>(parts.first());
        for (QWidget* w : found) {
            for (qsizetype i = 1; w && i < parts.size(); ++i)
                w = w->findChild<QWidget*>(parts[i]);
            if (w)
                return w;
        }
    }
    return nullptr;
}

QAction* namedAction(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (QAction* a = top->findChild<QAction*>(name))
            return a;
    }
    return nullptr;
}

QMessageBox::StandardButton buttonNamed(const QString& name) {
    static const QHash<QString, QMessageBox::StandardButton> buttons = {
        {QStringLiteral("Ok"), QMessageBox::Ok},
        {QStringLiteral("Yes"), QMessageBox::Yes},
        {QStringLiteral("No"), QMessageBox::No},
        {QStringLiteral("Cancel"), QMessageBox::Cancel},
    };
    return buttons.value(name, QMessageBox::NoButton);
}

class Driver : public QObject {
public:
    Driver(const QString& scriptPath, QString logPath)
        : QObject(QCoreApplication::instance()), m_logPath(std::move(logPath)) {
        QFile script(scriptPath);
        if (script.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : script.readAll().split('\n')) {
                if (!line.trimmed().isEmpty())
                    m_steps << QJsonDocument::fromJson(line).object();
            }
        }
        log({{QStringLiteral("event"), QStringLiteral("start")},
             {QStringLiteral("platform"), QGuiApplication::platformName()}});
        m_timer.setInterval(PollMs);
        connect(&m_timer, &QTimer::timeout, this, &Driver::poll);
        m_timer.start();
        m_stepStarted.start();
    }

private:
    void log(const QJsonObject& entry) {
        QFile file(m_logPath);
        if (file.open(QIODevice::Append))
            file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    }

    void next() {
        log({{QStringLiteral("event"), QStringLiteral("step")},
             {QStringLiteral("step"), m_steps[m_step]}});
        ++m_step;
        m_stepStarted.start();
        if (m_step == m_steps.size())
            log({{QStringLiteral("event"), QStringLiteral("done")}});
    }

    // Runs work from the event loop, not from this poll: a step that opens a modal window must
    // not hold the poll up while the window's own loop runs.
    template <typename Work> void later(QObject* context, Work work) {
        QTimer::singleShot(0, context, work);
    }

    void poll() {
        if (m_busy || m_step >= m_steps.size())
            return;
        const QJsonObject step = m_steps[m_step];
        const int limit = step.value(QStringLiteral("limit")).toInt(DefaultStepLimitMs);
        if (m_stepStarted.elapsed() > limit) {
            log({{QStringLiteral("event"), QStringLiteral("stuck")},
                 {QStringLiteral("step"), step}});
            m_timer.stop();
            return;
        }
        m_busy = true;
        // An optional step whose window or control is not there is passed over.
        if (perform(step) || step.value(QStringLiteral("optional")).toBool())
            next();
        m_busy = false;
    }

    // True when the step is done; false to try again at the next poll.
    bool perform(const QJsonObject& step) {
        if (step.contains(QStringLiteral("box")))
            return answerBox(step.value(QStringLiteral("box")).toString());
        if (step.contains(QStringLiteral("window")))
            return reportWindow(step.value(QStringLiteral("window")).toString(),
                                step.value(QStringLiteral("settle")).toInt());
        if (step.contains(QStringLiteral("focus")))
            return reportFocus(step.value(QStringLiteral("focus")).toString());
        if (step.contains(QStringLiteral("type")))
            return typeInto(step.value(QStringLiteral("type")).toString(),
                            step.value(QStringLiteral("text")).toString());
        if (step.contains(QStringLiteral("key"))) {
            // To a window: the keys go to its focused control, pressed from the event loop (a
            // key may open a modal dialog); to a control: it is given the focus first.
            const QString to = step.value(QStringLiteral("to")).toString();
            const QString key = step.value(QStringLiteral("key")).toString();
            if (!to.contains(QLatin1Char('/')))
                return pressKey(key, to);
            return pressKeys(to, QKeySequence(key));
        }
        if (step.contains(QStringLiteral("label")))
            return reportLabel(step.value(QStringLiteral("label")).toString());
        if (step.contains(QStringLiteral("click"))) {
            auto* button = qobject_cast<QAbstractButton*>(
                namedWidget(step.value(QStringLiteral("click")).toString()));
            if (!button || !onScreen(button->window()) || !button->isEnabled())
                return false;
            later(button, [button] { button->click(); });
            return true;
        }
        if (step.contains(QStringLiteral("trigger"))) {
            QAction* action = namedAction(step.value(QStringLiteral("trigger")).toString());
            if (!action || !action->isEnabled())
                return false;
            later(action, [action] { action->trigger(); });
            return true;
        }
        if (step.contains(QStringLiteral("activate"))) {
            QWidget* w = visibleWindow(step.value(QStringLiteral("activate")).toString());
            if (w)
                w->activateWindow();
            return w != nullptr;
        }
        if (step.contains(QStringLiteral("reject"))) {
            QWidget* w = visibleWindow(step.value(QStringLiteral("reject")).toString());
            if (!w)
                return false;
            if (auto* dialog = qobject_cast<QDialog*>(w))
                later(dialog, [dialog] { dialog->reject(); });
            else
                later(w, [w] { w->close(); });
            return true;
        }
        // Presses a dialog's Ok (a file dialog's Open): what it was given is taken as the answer.
        if (step.contains(QStringLiteral("accept"))) {
            auto* dialog = qobject_cast<QDialog*>(
                visibleWindow(step.value(QStringLiteral("accept")).toString()));
            if (!dialog)
                return false;
            later(dialog, [dialog] { dialog->accept(); });
            return true;
        }
        if (step.contains(QStringLiteral("wait")))
            return m_stepStarted.elapsed() >= step.value(QStringLiteral("wait")).toInt();
        if (step.contains(QStringLiteral("signal"))) {
            static const QHash<QString, int> numbers = {
                {QStringLiteral("TERM"), SIGTERM},
                {QStringLiteral("HUP"), SIGHUP},
                {QStringLiteral("INT"), SIGINT},
            };
            ::kill(::getpid(), numbers.value(step.value(QStringLiteral("signal")).toString()));
            return true;
        }
        if (step.contains(QStringLiteral("active"))) {
            const QString name = step.value(QStringLiteral("active")).toString();
            QWidget* active = QApplication::activeWindow();
            if (!active || active->objectName() != name)
                return false;
            log({{QStringLiteral("event"), QStringLiteral("active")},
                 {QStringLiteral("name"), name}});
            return true;
        }
        // The harness's go-ahead: it has done what the next steps wait for.
        if (step.contains(QStringLiteral("file")))
            return QFile::exists(step.value(QStringLiteral("file")).toString());
        if (step.contains(QStringLiteral("read")))
            return readControl(step.value(QStringLiteral("read")).toString());
        if (step.contains(QStringLiteral("log")))
            return true;
        log({{QStringLiteral("event"), QStringLiteral("unknown")}, {QStringLiteral("step"), step}});
        return true;
    }

    bool answerBox(const QString& button) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !onScreen(box) || m_answered.contains(box))
                continue;
            QWidget* parent = box->parentWidget();
            log({{QStringLiteral("event"), QStringLiteral("box")},
                 {QStringLiteral("icon"), iconName(box->icon())},
                 {QStringLiteral("title"), box->windowTitle()},
                 {QStringLiteral("text"), box->text()},
                 {QStringLiteral("parent"), parent ? parent->objectName() : QString()}});
            m_answered << box;
            QAbstractButton* press = box->button(buttonNamed(button));
            // A button of the program's own is named by its caption, without its '&'.
            for (QAbstractButton* b : box->buttons())
                if (!press && b->text().remove(QLatin1Char('&')) == button)
                    press = b;
            if (press)
                later(press, [press] { press->click(); });
            else
                log({{QStringLiteral("event"), QStringLiteral("no such button")},
                     {QStringLiteral("button"), button}});
            return true;
        }
        return false;
    }

    bool reportWindow(const QString& name, int settleMs) {
        QWidget* w = visibleWindow(name);
        if (!w)
            return false;
        if (!m_settle.isValid())
            m_settle.start();
        if (m_settle.elapsed() < settleMs)
            return false;
        m_settle.invalidate();
        QScreen* screen = w->screen();
        log({{QStringLiteral("event"), QStringLiteral("window")},
             {QStringLiteral("name"), name},
             {QStringLiteral("title"), w->windowTitle()},
             {QStringLiteral("frame"), rectArray(w->frameGeometry())},
             {QStringLiteral("inner"), rectArray(w->geometry())},
             {QStringLiteral("screen"), rectArray(screen->geometry())},
             {QStringLiteral("available"), rectArray(screen->availableGeometry())},
             {QStringLiteral("active"), w->isActiveWindow()},
             {QStringLiteral("fullScreen"), w->isFullScreen()}});
        return true;
    }

    // A key as the reader presses it in the active window, shortcuts included: once the named
    // window is the active one, to its focused control.
    bool pressKey(const QString& key, const QString& window) {
        QWidget* active = QApplication::activeWindow();
        if (!active || active->objectName() != window)
            return false;
        const QKeyCombination combination = QKeySequence::fromString(key)[0];
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : active;
        QPointer<QWidget> guarded(target);
        later(target, [guarded, combination] {
            if (guarded)
                QTest::keyClick(guarded, combination.key(), combination.keyboardModifiers());
        });
        log({{QStringLiteral("event"), QStringLiteral("key")},
             {QStringLiteral("key"), key},
             {QStringLiteral("window"), window}});
        return true;
    }

    // Done once the control has the focus and its window is the active one: where the reader's
    // next keys go.
    bool reportFocus(const QString& name) {
        QWidget* target = namedWidget(name);
        if (!target || QApplication::focusWidget() != target || !target->window()->isActiveWindow())
            return false;
        log({{QStringLiteral("event"), QStringLiteral("focus")},
             {QStringLiteral("name"), name},
             {QStringLiteral("window"), target->window()->objectName()}});
        return true;
    }

    // Logs what a label or a text box shows, and the selection of a text box.
    bool readControl(const QString& name) {
        QWidget* target = namedWidget(name);
        if (!target || !onScreen(target->window()))
            return false;
        QJsonObject entry{{QStringLiteral("event"), QStringLiteral("read")},
                          {QStringLiteral("name"), name}};
        if (auto* label = qobject_cast<QLabel*>(target)) {
            entry.insert(QStringLiteral("text"), label->text());
        } else if (auto* line = qobject_cast<QLineEdit*>(target)) {
            entry.insert(QStringLiteral("text"), line->text());
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(target)) {
            const QTextCursor selection = box->textCursor();
            entry.insert(QStringLiteral("text"), box->toPlainText());
            entry.insert(QStringLiteral("selected"), selection.selectedText());
            entry.insert(QStringLiteral("focus"), box->hasFocus());
        } else {
            QVariant text = target->property("plainText");
            if (!text.isValid())
                text = target->property("text");
            if (!text.isValid())
                return false;
            entry.insert(QStringLiteral("text"), text.toString());
        }
        log(entry);
        return true;
    }

    bool typeInto(const QString& name, const QString& text) {
        QWidget* target = namedWidget(name);
        if (!target || !onScreen(target->window()) || !target->isEnabled() || !target->isVisible())
            return false;
        target->window()->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
        for (const QChar c : text) {
            // "\n" is Return and "\b" Backspace; any other character is typed as it is.
            const bool newline = c == QLatin1Char('\n');
            const bool back = c == QLatin1Char('\b');
            const int key = newline ? Qt::Key_Return : back ? Qt::Key_Backspace : 0;
            const QString typed = newline ? QStringLiteral("\r") : back ? QString() : QString(c);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, typed);
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::sendEvent(target, &up);
        }
        return true;
    }

    // The keys go the way the window system hands them over, so that the window's shortcuts
    // (its menu entries' keys) see them before the control does.
    bool pressKeys(const QString& name, const QKeySequence& keys) {
        QWidget* target = namedWidget(name);
        if (!target || !onScreen(target->window()) || !target->isVisible() || keys.isEmpty())
            return false;
        // A reader's keys go to the active window: wait until the window system made it so.
        if (!target->window()->isActiveWindow()) {
            target->window()->activateWindow();
            return false;
        }
        target->setFocus(Qt::OtherFocusReason);
        QTest::keySequence(target, keys);
        return true;
    }

    // Logs what a label says and whether it is shown, with its place in the window.
    bool reportLabel(const QString& name) {
        auto* label = qobject_cast<QLabel*>(namedWidget(name));
        if (!label)
            return false;
        const QRect place(label->mapTo(label->window(), QPoint(0, 0)), label->size());
        log({{QStringLiteral("event"), QStringLiteral("label")},
             {QStringLiteral("name"), name},
             {QStringLiteral("text"), label->text()},
             {QStringLiteral("shown"), label->isVisible()},
             {QStringLiteral("place"), rectArray(place)}});
        return true;
    }

    QString m_logPath;
    QList<QJsonObject> m_steps;
    qsizetype m_step = 0;
    bool m_busy = false;
    QTimer m_timer;
    QElapsedTimer m_stepStarted;
    QElapsedTimer m_settle;
    QList<QPointer<QMessageBox>> m_answered;
};

void startDriver() {
    const QString script = qEnvironmentVariable("ORV_E2E_SCRIPT");
    if (script.isEmpty() || !QCoreApplication::instance()->inherits("QApplication"))
        return;
    new Driver(script, qEnvironmentVariable("ORV_E2E_LOG"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

// Libraries stay loaded to the end: the leak check at exit then names the module of each block
// it finds (a graphics driver unloaded before it shows as an unknown module, which the
// suppressions cannot name).
extern "C" int dlclose(void*) {
    return 0;
}
