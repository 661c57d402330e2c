#include "platform/FontSetupAhead.h"

#include <fontconfig/fontconfig.h>
#include <sched.h>

namespace katalox {

namespace {

// On a single processor the thread would only take turns with the main
// thread, and the switching between the two costs more than it gains.
bool severalProcessors() {
    cpu_set_t processors;
    CPU_ZERO(&processors);
    return ::sched_getaffinity(0, sizeof processors, &processors) == 0 &&
           CPU_COUNT(&processors) > 1;
}

} // namespace

// FcInit loads the configuration that every later fontconfig call, Qt's
// included, takes as the current one.
FontSetupAhead::FontSetupAhead() {
    if (severalProcessors())
        m_thread = std::thread([] { FcInit(); });
}

FontSetupAhead::~FontSetupAhead() {
    wait();
}

void FontSetupAhead::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace katalox
