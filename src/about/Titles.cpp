/*
 * Builds the other-titles message as a list of lines and joins them once at the end, so an empty
 * string in the list becomes a blank line.
 */
#include "about/Titles.h"

#include <QStringList>

namespace orv {

namespace {
// Both arrays are read with fromLatin1, one byte per character, so a title outside Latin-1 would
// come out garbled.
const char* const seriesTitles[] = {
    "Ressaly Tablets: Study Tool",         "Marrowind Letters: Study Tool",
    "The Kessing Compilation: Study Tool", "Vellory Prayer Book for Windows",
    "Sarethi Calendar and Feast Planner",
};
const char* const otherTitles[] = {
    "Pennick Word Builder (ages 6 to 10)",
    "Quillmoss Story Cards for Children",
    "Tessary Verse Memoriser",
};
} // namespace

QString otherTitlesMessage() {
    QStringList lines;
    lines << QStringLiteral(" We have nearly 40 Sarethi Win3.1/Win95 software titles for you to "
                            "choose from. Here's a list of some of the newest:")
          << QString() << QStringLiteral("Tallowmere Titles:");
    int number = 0;
    for (const char* title : seriesTitles)
        lines << QString::number(++number) + QStringLiteral(". ") + QString::fromLatin1(title);
    lines << QString() << QStringLiteral("Other New Titles:");
    for (const char* title : otherTitles)
        lines << QString::fromLatin1(title);
    lines << QString()
          << QStringLiteral("Write for the free Tallowmere catalogue of all our titles, or ask "
                            "for it at your Sarethi bookshop.");
    // The separator goes between lines only: the last line has no CR LF after it.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace orv
