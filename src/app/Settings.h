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

// Writes the bookmark slots this run changed under their keys and syncs the store to its file at
// once, so that bookmarks survive a program that never reaches its normal exit; then takes in
// the slots as the file holds them, another instance's among them. False when the file could
// not be written.
bool saveBookmarks(std::array<Bookmark, BookmarkSlots>& bookmarks, SettingsStore& store);

// Takes in the slots another instance of the program wrote into the file, where this run has not
// changed them: the BookMark menu and a free slot for Add then count them too.
void takeInBookmarks(std::array<Bookmark, BookmarkSlots>& bookmarks, SettingsStore& store);

} // namespace orv
