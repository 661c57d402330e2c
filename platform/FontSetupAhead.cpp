#include "platform/FontSetupAhead.h"

#include <fontconfig/fontconfig.h>

namespace katalox {

// FcInit loads the configuration that every later fontconfig call, Qt's
// included, takes as the current one.
FontSetupAhead::FontSetupAhead() : m_thread([] { FcInit(); }) {}

FontSetupAhead::~FontSetupAhead() {
    wait();
}

void FontSetupAhead::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace katalox
