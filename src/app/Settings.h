#pragma once

namespace orv {

struct Module;
class SettingsStore;

// Reads every key into the module's display settings, bookmark slots and community name.
// A missing key, or a value that does not read as its type or lies outside its range, takes the
// key's default.
void loadSettings(Module& module, const SettingsStore& store);

// Writes them all back, in the fixed order, numbers as decimal text.
void saveSettings(const Module& module, SettingsStore& store);

} // namespace orv
