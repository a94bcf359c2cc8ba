// The viewer's command line as Windows hands it to the program, read as every face reads its own.
#pragma once

#include "platform/shared/viewer_options.h"

namespace selfdoc::windows {

// The options of this run; the program is named as its command line names it, without the
// folder and with its extension as typed (notes, notes.exe). Call it once: the words it points
// at live in one buffer of the program's.
CommandLine readWindowsCommandLine();

}  // namespace selfdoc::windows
