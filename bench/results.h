// What one benchmark run found, per text and per viewer, and the per-group figures drawn from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bench/any_startup.h"
#include "bench/instruction_count.h"
#include "bench/program.h"
#include "bench/quit_time.h"
#include "bench/script_run.h"
#include "bench/startup_time.h"

namespace selfdoc::bench {

struct ViewerResult {
    Program program;
    ScriptRun run;
    // The first screen's bytes over repeated starts, where the terminal answers a question that
    // the first screen uses if the answer is in by then; empty where it was started once.
    std::vector<size_t> startBytesOverStarts;
    std::optional<InstructionRun> instructions;
    std::optional<StartupTimes> startup;
};

struct TextResult {
    std::string name;  // "manual", "plain", "colour"
    std::string description;
    std::string searchText;
    ViewerResult selfdoc;
    std::optional<ViewerResult> less;  // none for the colour text, or when less is missing
    std::optional<ViewerResult> most;  // likewise, where most is installed
};

struct SingleKeys {
    ScriptRun selfdoc;
    std::optional<ScriptRun> less;
};

struct Sizes {
    std::optional<uint64_t> strippedStub;
    std::optional<uint64_t> packedStripped;  // the manual packed into the stripped stub
    std::optional<uint64_t> shippedViewer;   // the build's selfdoc, as built
    std::optional<uint64_t> staticX86Stub;   // the static stubs, as built (stripped)
    std::optional<uint64_t> staticArmStub;
    std::optional<uint64_t> lessProgram;
    std::optional<uint64_t> manualText;
};

struct Machine {
    std::string date;  // UTC, YYYY-MM-DD
    int processors = 0;
    std::string cpu;
};

// The texts again on a terminal type without bce: bytes only.
struct TerminalTexts {
    std::string term;
    std::string background;  // the terminal's own background as it answers ("black", "white")
    std::vector<TextResult> texts;
};

// The instructions to the first screen of a plain text of one size.
struct FirstScreenAtSize {
    size_t bytes = 0;  // the text with CR LF
    std::optional<uint64_t> selfdoc;
    std::optional<uint64_t> less;
};

struct BenchResult {
    bool smoke = false;
    Machine machine;
    std::vector<TextResult> texts;
    std::vector<TerminalTexts> otherTerminals;
    std::vector<QuitTimes> quitTimes;
    std::vector<FirstScreenAtSize> firstScreenBySize;
    SingleKeys singleKeys;
    Sizes sizes;
    std::string instructionMethod;  // how instructions were counted, or why not
    int startupRounds = 0;
    std::optional<AnyStartup> any;  // the manual for every machine beside the static viewer
};

// The figures of one key group in one run.
struct GroupFigures {
    int count = 0;
    double bytesAverage = 0;
    size_t bytesMaximum = 0;
    double changedCellsAverage = 0;
    std::optional<double> bytesPerChangedCell;  // none when no cell changed
    double cellsWithoutBackColourErase = 0;      // per key
};

GroupFigures figuresOf(const ScriptRun& run, const std::string& group);

}  // namespace selfdoc::bench
