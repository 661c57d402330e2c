#pragma once

#include <thread>

namespace katalox {

// Loads the system's font configuration (fontconfig reading its XML files,
// the larger part of what the first text costs) in a thread of its own, from
// the start of the program on, so that it runs while Qt starts on the main
// thread; when the program may use one processor only, Qt loads it at the
// first text as it would without. wait() must come before Qt first uses a
// font: fontconfig would load its configuration a second time if both asked
// for it at once.
class FontSetupAhead {
public:
    FontSetupAhead();
    ~FontSetupAhead();
    FontSetupAhead(const FontSetupAhead&) = delete;
    FontSetupAhead& operator=(const FontSetupAhead&) = delete;

    // Returns once the configuration is loaded (at once the second time).
    void wait();

private:
    std::thread m_thread;
};

} // namespace katalox
