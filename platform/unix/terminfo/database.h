// Finding a terminal type's compiled description in the places terminfo databases live.
#pragma once

#include <cstddef>
#include <string_view>

namespace selfdoc {

// Where the search starts, as the environment names it (null: not set).
struct TerminfoPlaces {
    const char* terminfo = nullptr;      // $TERMINFO
    const char* home = nullptr;          // $HOME, for ~/.terminfo
    const char* terminfoDirs = nullptr;  // $TERMINFO_DIRS, directories separated by ':'
};

TerminfoPlaces terminfoPlacesFromEnvironment();

// The bytes of the first file for `term` that reads as a description, into buffer; returns
// their count, 0 where there is none (or the name could reach outside the databases).
size_t readTerminfoFile(std::string_view term, const TerminfoPlaces& places, unsigned char* buffer, size_t room);

}  // namespace selfdoc
