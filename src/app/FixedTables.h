#pragma once

namespace orv {

struct Module;

// Fills the section labels "1".."19" and the feast calendar, and clears the flags
// syncingSection and seekingPage.
void buildFixedTables(Module& module);

} // namespace orv
