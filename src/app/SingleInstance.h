#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace orv {

// One window per book and user. The first start on a book listens on a local socket named after
// the user and the book's canonical path; a later start on the same book hands its book path to
// that window, which comes to the front, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket of a book, in the user's runtime folder.
    static QString socketName(const QString& bookPath);

    explicit SingleInstance(const QString& bookPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands the book path to the window that has the book open, or else takes the book: a
    // socket left by a program that was killed is removed and listened on anew. True when a
    // running window took the path, so that this start ends.
    bool handOver();
    bool isListening() const;
    // The window goes over to another book: the path goes to the window that has that book open,
    // if one does (true, and this window keeps its own book), or else this one takes the book's
    // socket in place of the old one's.
    bool switchBook(const QString& bookPath);
    const QString& bookPath() const { return m_bookPath; }

signals:
    // A later start on the book handed over this path.
    void bookPathHandedOver(const QString& path);

private:
    void readHandOver();
    enum class Answer { Taken, Nobody, Busy };
    Answer askRunningWindow(const QString& name, const QString& bookPath) const;
    // A server on the socket of this name, or null when another start took the name meanwhile.
    QLocalServer* listenOn(const QString& name);

    QString m_bookPath;
    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace orv
