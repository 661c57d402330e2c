#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace katalox {

// Whether a packed work has the shape of one: 1 to 593 bytes, no zero byte,
// fourteen fields, each within its width. Opening a library asks this of
// every work in the file, so the bytes are looked at a whole vector register
// at a time, with the widest instructions the processor has. A work that
// fails is looked at again by the file check, which says what is wrong.
// Returns where the last field (Signatur) begins, found on the way; 0 (which
// no work's last field can begin at) when the entry is not a work.
std::size_t soundWorkSignaturStart(std::string_view entry);
inline bool workShapeSound(std::string_view entry) {
    return soundWorkSignaturStart(entry) != 0;
}

// Each way of checking this processor can run, for the tests: they must all
// agree with the plain one, the first.
struct WorkShapeCheck {
    const char* name;
    std::size_t (*signaturStart)(std::string_view entry);
};
std::vector<WorkShapeCheck> workShapeChecks();

} // namespace katalox
