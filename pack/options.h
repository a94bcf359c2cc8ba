// The pack tool's command line: what to do, with which files and settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pack/document_source.h"
#include "pack/pack_error.h"

namespace selfdoc {

enum class Mode : uint8_t { pack, check, extract, info, help, version };

// The platform of the viewer to write: a Unix executable, or a DOS .COM program.
enum class Target : uint8_t { terminal, dos };

struct Options {
    Mode mode = Mode::pack;
    std::string input;  // INPUT, or the VIEWER of --extract and --info
    std::string output;  // empty: none given
    std::optional<std::string> title;
    Encoding encoding = Encoding::automatic;
    std::optional<uint8_t> replacement;
    std::string viewer;  // empty: the selfdoc (or SELFDOC.COM) beside the tool
    Target target = Target::terminal;
};

extern const char* const usageText;

// Reads the arguments after the program name; bad usage is an error.
Result<Options> parseOptions(const std::vector<std::string>& arguments);

}  // namespace selfdoc
