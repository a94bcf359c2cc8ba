// What each mode of selfdoc-pack does with its files: pack, check, extract and info.
#pragma once

#include <cstdint>
#include <string>

#include "pack/cli/options.h"
#include "pack/pack_error.h"

namespace selfdoc {

// Writes OUTPUT: the viewer options.viewer names, or the one in toolFolder when none is
// named, carrying INPUT.
Status packViewer(const Options& options, const std::string& toolFolder);

enum class Verdict : uint8_t { clean, needsAttention };

// --check: writes to standard output what INPUT's markup, markers, widths and size will do.
Result<Verdict> checkInput(const Options& options);

// --extract: the text a packed viewer carries, to standard output or -o FILE.
Status extractDocument(const Options& options);

// --info: a packed viewer's title, sizes, markers and free space, to standard output.
Status showViewerInfo(const Options& options);

}  // namespace selfdoc
