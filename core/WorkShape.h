#pragma once

#include <string_view>
#include <vector>

namespace katalox {

// Whether a packed work has the shape of one: 1 to 593 bytes, no zero byte,
// fourteen fields, each within its width. Opening a library asks this of
// every work in the file, so the bytes are looked at a whole vector register
// at a time, with the widest instructions the processor has. A work that
// fails is looked at again by the file check, which says what is wrong.
bool workShapeSound(std::string_view entry);

// Each way of checking this processor can run, for the tests: they must all
// agree with the plain one, the first.
struct WorkShapeCheck {
    const char* name;
    bool (*sound)(std::string_view entry);
};
std::vector<WorkShapeCheck> workShapeChecks();

} // namespace katalox
