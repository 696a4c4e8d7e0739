#include "app/MainWindow.h"

#include "app/LocateDatabase.h"
#include "app/Settings.h"
#include "app/SettingsStore.h"
#include "base/FixedTables.h"
#include "base/Module.h"
#include "book/BookDatabase.h"
#include "book/DataControl.h"
#include "jet/JetBookOpen.h"
#include "output/CommonDialog.h"
#include "output/DisplayOptions.h"
#include "ui/FirstPaint.h"
#include "ui/Fonts.h"
#include "ui/Frame.h"
#include "ui/Messages.h"
#include "ui/MouseButton.h"
#include "ui/Names.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

namespace orv {

namespace {

constexpr int PublishedLastPage = 116;

QGroupBox* frame(const QString& name, const QString& title, QWidget* parent) {
    return new Frame(name, title, parent);
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

MainWindow::MainWindow(SettingsStore& settings, const LocateContext& locate)
    : Form(QStringLiteral("frmMain")), m_settings(settings),
      m_locate(std::make_unique<LocateContext>(locate)) {
    cdlPrint = std::make_unique<CommonDialog>();
    setWindowTitle(QStringLiteral("Tallowmere Product"));
    createControls();
    createMenus();
    placeTwips(this, 315, 2055, 11085, 3600);
    connect(this, &Form::resized, this, &MainWindow::resizeHandling);
    wireNavigation();
    wireFind();
    wireNotePane();
    wireHeaders();
    wireQuery();
    wireBookmarks();
    wireFeast();
    wireOutput();
    wireDisplayOptions();
    wireHelp();

    RecordCursor& cursor = datMain->cursor();
    cursor.setRepositionHandler([this] { reposition(); });
    cursor.setWriteFailureHandler([this](const QString& reason) { reportNoteNotSaved(reason); });
    cursor.bindNote(txtNote);
    // The placeholder stands until the cursor first positions on a record.
    txtNote->showValue(QStringLiteral("Enter Your Note Here\r\n"));
    // The first page comes from the book's opening sections; the rest is read once that page is
    // on the screen, before the reader can ask for it.
    // A book refused there (a repeated ID, a page out of range further on) ends the program as a
    // refusal at open does, without writing the settings.
    AfterFirstPaint::run(txtMain->viewport(), [this] {
        if (datMain->cursor().readWholeBook()) {
            fitPageScrollBar();
            return;
        }
        reportUnreadableBook();
        m_unloaded = true;
        QCoreApplication::exit(1);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls() {
    QWidget* c = client();

    famHidden = frame(QStringLiteral("famHidden"), QString(), c);
    placeTwips(famHidden, 210, 315, 3165, 1680);
    txtMain = new TextBox(QStringLiteral("txtMain"), famHidden);
    txtMain->setReadOnly(true);
    txtMain->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtMain->setFont(programFont(QStringLiteral("MS Sans Serif"), 9.75));
    txtMain->showValue(QStringLiteral("Text1"));
    // The reading area's frame has no caption to name the two boxes by.
    txtMain->setAccessibleName(QStringLiteral("Page text"));
    placeTwips(txtMain, 210, 240, 2850, 645);
    cmdBar =
        new MouseButton(QStringLiteral("cmdBar"), QStringLiteral("Enter note here"), famHidden);
    cmdBar->setFocusPolicy(Qt::NoFocus);
    placeTwips(cmdBar, 210, 1050, 2850, 195);
    txtNote = new TextBox(QStringLiteral("txtNote"), famHidden);
    txtNote->setAccessibleName(QStringLiteral("Your note for the section shown"));
    placeTwips(txtNote, 210, 945, 2850, 645);

    famTextToLookFor =
        frame(QStringLiteral("famTextToLookFor"), QStringLiteral("Text to look for"), c);
    placeTwips(famTextToLookFor, 0, 2205, 3510, 1095);
    txtFind = new LineBox(QStringLiteral("txtFind"), famTextToLookFor);
    placeTwips(txtFind, 120, 240, 2175, 285);
    const char* optCaptions[] = {"Whole Word", "Any Part"};
    for (int i = 0; i < 2; ++i) {
        optFind[i] = new QRadioButton(QString::fromLatin1(optCaptions[i]), famTextToLookFor);
        optFind[i]->setObjectName(arrayName("optFind", i));
        placeTwips(optFind[i], 2280, i == 0 ? 160 : 360, 1200, 195);
    }
    optFind[1]->setChecked(true);
    const char* findCaptions[] = {"&Next", "&Previous", "&First", "&Last"};
    const int findLefts[] = {960, 120, 1800, 2640};
    for (int i = 0; i < 4; ++i) {
        cmdFind[i] =
            button(arrayName("cmdFind", i), QString::fromLatin1(findCaptions[i]), famTextToLookFor);
        placeTwips(cmdFind[i], findLefts[i], 600, 800, 375);
    }

    famMove = frame(QStringLiteral("famMove"), QStringLiteral("Moving between pages"), c);
    placeTwips(famMove, 3570, 2205, 3045, 1095);
    datMain = new DataControl(QStringLiteral("datMain"), famMove);
    datMain->setCaption(QStringLiteral("Click to move around"));
    datMain->setRecordSource(wholeTable());
    placeTwips(datMain, 120, 250, 2790, 300);
    // Between its four arrows the caption has little room: a narrow margin lets it show whole.
    if (auto* caption = datMain->findChild<QLabel*>(QStringLiteral("datMain.caption")))
        caption->setIndent(2);
    hsbMain = new QScrollBar(Qt::Horizontal, famMove);
    hsbMain->setObjectName(QStringLiteral("hsbMain"));
    hsbMain->setRange(1, 165);
    hsbMain->setSingleStep(1);
    hsbMain->setPageStep(5);
    hsbMain->setValue(1);
    hsbMain->setTracking(false); // Change comes at the end of a drag; Scroll while it moves
    placeTwips(hsbMain, 120, 735, 2790, 255);

    cmdLocate = button(QStringLiteral("cmdLocate"), QStringLiteral("LOCATE"), c);
    cmdLocate->setFont(dialogFont());
    placeTwips(cmdLocate, 5460, 1680, 1380, 330);
    cmdLocate->setFocusPolicy(Qt::NoFocus);
    cmdLocate->hide();

    famQuery = frame(QStringLiteral("famQuery"), QStringLiteral("Query"), c);
    placeTwips(famQuery, 6720, 2205, 1110, 1095);
    const char* queryCaptions[] = {"&Query", "&UnQuery"};
    for (int i = 0; i < 2; ++i) {
        cmdQuery[i] =
            button(arrayName("cmdQuery", i), QString::fromLatin1(queryCaptions[i]), famQuery);
        placeTwips(cmdQuery[i], 120, i == 0 ? 255 : 660, 855, 330);
    }

    famGoTo = frame(QStringLiteral("famGoTo"), QStringLiteral("To Section..."), c);
    placeTwips(famGoTo, 7920, 2205, 1215, 1095);
    cmbGoto = new QComboBox(famGoTo);
    cmbGoto->setObjectName(QStringLiteral("cmbGoto"));
    cmbGoto->setEditable(false);
    placeTwips(cmbGoto, 120, 255, 990, 315);
    cmdGoTo = button(QStringLiteral("cmdGoTo"), QStringLiteral("&Headers"), famGoTo);
    placeTwips(cmdGoTo, 90, 645, 975, 330);
}

void MainWindow::createMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    setMenuBar(bar);

    const char* mainCaptions[] = {"&File", "&Edit", "&View", "&Tools", "&BookMark", "&Help"};
    for (int i = 0; i < 6; ++i) {
        mnuMain[i] = bar->addMenu(QString::fromLatin1(mainCaptions[i]));
        mnuMain[i]->setObjectName(arrayName("mnuMain", i));
        mnuMain[i]->menuAction()->setObjectName(arrayName("mnuMain", i));
    }
    // One entry of a menu: a named action, a separator for "-".
    auto entry = [this](QMenu* menu, const char* base, int index, const QString& caption,
                        const QKeySequence& shortcut = {}) {
        QAction* action =
            caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
        action->setObjectName(arrayName(base, index));
        action->setParent(this);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        return action;
    };

    mnuFile[0] = entry(mnuMain[0], "mnuFile", 0, QStringLiteral("&Print"),
                       QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFile[1] = entry(mnuMain[0], "mnuFile", 1, QStringLiteral("-"));
    mnuFile[2] = entry(mnuMain[0], "mnuFile", 2, QStringLiteral("&Export to Text File"),
                       QKeySequence(Qt::CTRL | Qt::Key_T));
    // The notes of the whole book, as one journal: saved beside the page's own export, and
    // printed from an entry of its own, since it runs to many pages where Print gives one.
    mnuExportNotes = mnuMain[0]->addAction(QStringLiteral("Export &Notes..."));
    mnuExportNotes->setObjectName(QStringLiteral("mnuExportNotes"));
    mnuExportNotes->setParent(this);
    mnuPrintNotes = mnuMain[0]->addAction(QStringLiteral("Print N&otes..."));
    mnuPrintNotes->setObjectName(QStringLiteral("mnuPrintNotes"));
    mnuPrintNotes->setParent(this);
    mnuFile[3] = entry(mnuMain[0], "mnuFile", 3, QStringLiteral("-"));
    mnuFile[4] = entry(mnuMain[0], "mnuFile", 4, QStringLiteral("E&xit"),
                       QKeySequence(Qt::CTRL | Qt::Key_X));
    // Ctrl+Q ends a program on this desktop too. A menu shows only an entry's first key unless
    // the entry's text names its keys itself.
    const QList<QKeySequence> exitKeys{QKeySequence(Qt::CTRL | Qt::Key_X),
                                       QKeySequence(Qt::CTRL | Qt::Key_Q)};
    mnuFile[4]->setShortcuts(exitKeys);
    mnuFile[4]->setText(QStringLiteral("E&xit\t") +
                        QKeySequence::listToString(exitKeys, QKeySequence::NativeText)
                            .replace(QLatin1Char(';'), QLatin1Char(',')));

    mnuEdit[0] = entry(mnuMain[1], "mnuEdit", 0, QStringLiteral("&Copy"),
                       QKeySequence(Qt::CTRL | Qt::Key_C));

    mnuView[0] = entry(mnuMain[2], "mnuView", 0, QStringLiteral("&This text in new window..."),
                       QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuView[1] = entry(mnuMain[2], "mnuView", 1, QStringLiteral("&Headers Index..."),
                       QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuView[2] = entry(mnuMain[2], "mnuView", 2, QStringLiteral("&Note Window"));
    mnuView[2]->setCheckable(true);
    mnuView[2]->setChecked(true);
    mnuView[3] = entry(mnuMain[2], "mnuView", 3, QStringLiteral("-"));
    QMenu* para = mnuMain[2]->addMenu(QStringLiteral("&Sections per page"));
    para->setObjectName(arrayName("mnuView", 4));
    mnuView[4] = para->menuAction();
    mnuView[4]->setObjectName(arrayName("mnuView", 4));
    for (int n = 1; n <= 10; ++n) {
        const QKeySequence key = n <= 9 ? QKeySequence(Qt::SHIFT | (Qt::Key_F1 + (n - 1)))
                                        : QKeySequence(Qt::SHIFT | Qt::Key_F11);
        mnuPara[n] = entry(para, "mnuPara", n, QString::number(n), key);
        mnuPara[n]->setCheckable(true);
    }
    QMenu* font = mnuMain[2]->addMenu(QStringLiteral("&Font Size"));
    font->setObjectName(arrayName("mnuView", 5));
    mnuView[5] = font->menuAction();
    mnuView[5]->setObjectName(arrayName("mnuView", 5));
    for (int i = 0; i < FontPresetCount; ++i) {
        mnuFont[i] = entry(font, "mnuFont", i, QString::fromLatin1(fontPresets[i].caption));
        mnuFont[i]->setCheckable(true);
    }

    mnuTools[1] = entry(mnuMain[3], "mnuTools", 1, QStringLiteral("&Options..."),
                        QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuTools[2] = entry(mnuMain[3], "mnuTools", 2, QStringLiteral("-"));
    mnuTools[3] = entry(mnuMain[3], "mnuTools", 3, QStringLiteral("&Find Your Note..."),
                        QKeySequence(Qt::CTRL | Qt::Key_Y));
    mnuTools[4] =
        entry(mnuMain[3], "mnuTools", 4, QStringLiteral("&Goto Page..."), QKeySequence(Qt::Key_F5));
    mnuTools[5] = entry(mnuMain[3], "mnuTools", 5, QStringLiteral("-"));
    mnuTools[6] = entry(mnuMain[3], "mnuTools", 6, QStringLiteral("&Feast Preparation Wizard..."));

    mnuBookMark[0] = entry(mnuMain[4], "mnuBookMark", 0, QStringLiteral("&Add Bookmark"),
                           QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuBookMark[1] = entry(mnuMain[4], "mnuBookMark", 1, QStringLiteral("&Edit/Remove BookMarks"));
    mnuBookMark[2] = entry(mnuMain[4], "mnuBookMark", 2, QStringLiteral("-"));
    for (int i = 3; i <= 11; ++i) {
        mnuBookMark[i] = entry(mnuMain[4], "mnuBookMark", i, QString());
        mnuBookMark[i]->setVisible(false);
    }

    mnuHelp[0] =
        entry(mnuMain[5], "mnuHelp", 0, QStringLiteral("Other Sarethi Software you can get!"));
    mnuHelp[1] = entry(mnuMain[5], "mnuHelp", 1, QStringLiteral("-"));
    mnuHelp[2] = entry(mnuMain[5], "mnuHelp", 2, QStringLiteral("&About..."));
}

bool MainWindow::load() {
    Module& m = mod();

    const LocatedBook located = locateBook(*m_locate);
    if (!located.stop.isEmpty()) {
        Messages::current().show(Messages::Icon::Critical, located.stop);
        return false;
    }
    const QString& path = located.path;
    // Read the book now, so that a file that is not a book stops the start with a clear word.
    // A Jet file is read through the book converted from it.
    QString error;
    const QString bookPath = bookFileFor(path, error);
    if (!bookPath.isEmpty())
        m_book = BookDatabase::open(bookPath, error);
    if (!m_book) {
        if (!error.isEmpty())
            Messages::current().show(Messages::Icon::Critical, openStop(path, error));
        return false;
    }
    datMain->setDatabaseName(bookPath);

    centerForm();
    for (int i = 1; i <= SectionLabelCount; ++i)
        cmbGoto->addItem(sectionLabels()[static_cast<size_t>(i)]);
    {
        FlagGuard syncing(m.syncingSection);
        cmbGoto->setCurrentIndex(0);
    }
    m.display.noteHeight = 700;
    mnuView[2]->setChecked(m.display.viewNote);
    refreshBookmarkMenu();
    hsbMain->setRange(1, PublishedLastPage);
    checkParagraphsEntry();
    placeTwips(this, 0, 0, screenWidthTwips() * 98 / 100, screenHeightTwips() * 95 / 100);
    applyFontAndColors();
    return true;
}

void MainWindow::fitPageScrollBar() {
    // The book as published ends on page 116; a longer one is reached to its last page.
    int last = PublishedLastPage;
    if (const auto book = datMain->cursor().book())
        for (const Record& record : book->records())
            last = std::max(last, record.page);
    hsbMain->setMaximum(last);
}

void MainWindow::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // The data control opens its record source when the window first shows.
    if (!openAtLastSection())
        reportUnreadableBook();
    m_book.reset();
}

bool MainWindow::openAtLastSection() {
    Module& m = mod();
    if (!m.lastSectionId)
        return datMain->refresh();
    {
        // One page is shown: the one that begins with the section, or the first when the book
        // no longer holds it (a miss is silent, as when a page is sought).
        FlagGuard rendering(m.rendering);
        if (!datMain->refresh())
            return false;
        QString error;
        const auto criteria =
            Criteria::parse(QStringLiteral("ID = ") + QString::number(*m.lastSectionId), error);
        FlagGuard seeking(m.seekingPage);
        if (criteria)
            datMain->cursor().findFirst(*criteria);
    }
    showPage();
    return true;
}

void MainWindow::reportUnreadableBook() {
    Messages::current().show(Messages::Icon::Critical,
                             openStop(datMain->databaseName(), datMain->cursor().lastError()));
}

void MainWindow::reportNoteNotSaved(const QString& reason) {
    Messages::current().show(
        Messages::Icon::Exclamation,
        QStringLiteral("Your note was not saved.\r\n\r\n") + reason +
            QStringLiteral("\r\n\r\nThe note stays in the note pane and is saved again when you "
                           "move to another page."));
}

bool MainWindow::unload() {
    if (m_unloaded)
        return true;
    // Asked again while the reader answers the question below (a signal came meanwhile): that
    // answer decides.
    if (m_unloading)
        return false;
    const FlagGuard unloading(m_unloading);
    // A note still being typed is stored before anything else; if it cannot be, the reader
    // decides whether to stay and keep it.
    if (!datMain->cursor().savePending() &&
        Messages::current().ask(QStringLiteral("Your note could not be saved. Stay in the program "
                                               "so that you can keep it?")))
        return false;
    m_unloaded = true;
    // The next start opens where the reader is now: the section the page begins with.
    const Record* first = datMain->cursor().current();
    mod().lastSectionId = first ? std::optional<qint64>(first->id) : std::nullopt;
    // The reader is told once that the settings are lost; the program still ends.
    QString error;
    if (!saveSettings(mod(), m_settings, error))
        Messages::current().show(Messages::Icon::Exclamation, error);
    else if (const QString notice = m_settings.takeNotice(); !notice.isEmpty())
        inform(notice);
    QCoreApplication::processEvents();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!unload()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends at once: other windows close without their own handling.
    QCoreApplication::exit(0);
}

} // namespace orv
