#pragma once

namespace katalox {

// Shows the hourglass while it lives: around reading and writing files,
// building lists, searching and making a new library. Guards nest.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace katalox
