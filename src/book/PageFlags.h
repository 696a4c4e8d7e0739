#pragma once

namespace orv {

// How the page view takes the main cursor's moves while a walk or a seek moves it. The page view
// owns them; each is set for the length of its walk with a FlagGuard (base/FlagGuard.h).
struct PageFlags {
    // A page is being composed, or a walk moves the cursor: moves show no page.
    bool rendering = false;
    // A printed page is being sought: a missed find is silent, and the seeker tries the next.
    bool seekingPage = false;
    // Clicks on the section list are ignored.
    bool syncingSection = false;
};

} // namespace orv
