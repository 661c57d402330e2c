// katalox-print.so: the print support of the window, loaded when a printout
// or the printer setup first needs it (platform/PrintSupport.h). Its one
// exported symbol hands over the print support.
#include "printsupport/QtPrintSupport.h"

extern "C" __attribute__((visibility("default"))) const katalox::PrintSupport*
katalox_print_support() {
    return &katalox::qtPrintSupport();
}
