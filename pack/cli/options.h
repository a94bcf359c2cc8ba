// The pack tool's command line: what to do, with which files and settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_error.h"
#include "pack/reading/document_source.h"
#include "pack/targets/targets.h"

namespace selfdoc {

enum class Mode : uint8_t { pack, check, extract, info, help, version };

struct Options {
    Mode mode = Mode::pack;
    std::string input;  // INPUT, or the VIEWER of --extract and --info
    std::string output;  // empty: none given
    std::optional<std::string> title;
    Encoding encoding = Encoding::automatic;
    std::optional<uint8_t> replacement;
    bool strict = false;  // characters with no glyph are errors even where ASCII spells them
    size_t tabStop = 8;   // 0: a TAB stays its byte
    size_t wrapWidth = 0;  // 0: long lines stay whole
    std::optional<InputFormat> format;  // none: markdown for .md and .markdown, else automatic
    std::string viewer;  // empty: the target's stub beside the tool
    const ViewerTarget* target = &defaultTarget();
};

extern const char* const usageText;

// True when name ends in `ending` (lower case), whatever the case of its letters.
bool endsWithLetters(std::string_view name, std::string_view ending);
// A file name without its .gz ending: what it holds once unpacked.
std::string withoutGzipEnding(const std::string& name);

// The format INPUT is read in: the one given, else the one its name suggests.
InputFormat formatOf(const Options& options);

// How INPUT is turned into code page 437 text.
DecodeSettings decodeSettingsFor(const Options& options);

// Reads the arguments after the program name; bad usage is an error.
Result<Options> parseOptions(const std::vector<std::string>& arguments);

}  // namespace selfdoc
