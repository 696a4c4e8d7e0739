#pragma once

#include "base/Module.h"

#include <array>
#include <QString>

namespace orv {

class SettingsStore;

// Reads every key into the module's display settings, bookmark slots and community name.
// A missing key, or a value that does not read as its type or lies outside its range, takes the
// key's default.
void loadSettings(Module& module, const SettingsStore& store);

// Writes them all back, in the fixed order, numbers as decimal text. When the store cannot be
// written, returns false with error set to the message the reader is shown.
bool saveSettings(const Module& module, SettingsStore& store, QString& error);

// Writes the ten bookmark slots under their keys and syncs the store to its file at once, so
// that bookmarks survive a program that never reaches its normal exit.
// False when the file could not be written.
bool saveBookmarks(const std::array<Bookmark, BookmarkSlots>& bookmarks, SettingsStore& store);

} // namespace orv
