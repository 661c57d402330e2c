#pragma once

#include <cups/cups.h>

namespace katalox {

// The functions of the CUPS client library that the program calls. The
// library is loaded (dlopen) when a printout or the printer setup first needs
// it, not at start: linked, it brought some twenty more libraries into every
// start of the program (TLS, Kerberos, service discovery). Everything that
// talks to CUPS goes through here.
struct CupsLibrary {
    decltype(&::cupsGetDests2) getDests2;
    decltype(&::cupsGetDest) getDest;
    decltype(&::cupsGetNamedDest) getNamedDest;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsGetOption) getOption;
    decltype(&::cupsAddOption) addOption;
    decltype(&::cupsFreeOptions) freeOptions;
    decltype(&::cupsPrintFile2) printFile2;
};

// The library, loaded at the first call and kept; null when it or one of its
// functions cannot be found (then nothing can be printed through CUPS).
const CupsLibrary* cupsLibrary();

} // namespace katalox
