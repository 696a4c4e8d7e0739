#pragma once

#include <functional>
#include <QString>

namespace orv {

class RecordCursor;

// The printed pages a section can begin on.
constexpr int FirstPage = 1;
constexpr int LastPage = 116;

// One find for a printed page. Refused: the cursor could not leave the record because a changed
// note could not be written; the reader has been told, and no further page should be tried.
// Call it while the page view's seekingPage flag is set, so that a miss stays silent.
enum class PageSeek { Found, Missed, Refused };
PageSeek seekPage(RecordCursor& cursor, const QString& criteria);

// Tries the ten pages after `page` in turn, each with the criteria `criteriaFor` writes, and
// stops at the first that begins a section.
void seekFollowingPages(RecordCursor& cursor, int page,
                        const std::function<QString(int)>& criteriaFor);

// The page a reader typed. Only a plain whole number counts (blanks around it allowed): "12abc"
// or "7.5" would make a criterion the cursor cannot read, so they read as 0 and meet the range
// message like a word does.
int requestedPage(const QString& text);

} // namespace orv
