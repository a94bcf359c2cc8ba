// The benchmark's tables in Markdown, its goals, and the whole result as one JSON line.
#include "bench/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <vector>

#include "bench/key_script.h"

namespace selfdoc::bench {

namespace {

// Above this many bytes per changed cell a key costs more than painting its changed cells.
constexpr double cellLimitFactor = 1.5;
// The stripped viewer, its 64 KB data space included.
constexpr uint64_t viewerSizeGoal = 160 * 1024;
// The manual for every machine: its size, and its first screen from the cached viewer.
constexpr uint64_t anySizeGoal = 200000;
// In milliseconds; goals() holds the median of the cached starts against it, not the uncached
// ones.
constexpr double anyStartupGoal = 15;
// 131,072 bytes, held against the x86-64 stub. The aarch64 stub is listed in the figure table
// without a goal.
constexpr uint64_t staticViewerSizeGoal = 128 * 1024;

// The groups that the goals judge: those of groupOrder() without the quit. A new group in the key
// script shows up in the tables through groupOrder(), but is judged only when it is added here
// too.
const char* const movementGroups[] = {"Down", "Up", "PgDn", "PgUp", "End", "Home", "Right", "Left", searchGroup};

// The precision comes from the argument through the star in the format: 1.5 with two decimals
// gives "1.50". snprintf cuts a text that would not fit in the buffer instead of writing past it.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Puts a comma before a digit when the digits still to come, itself included, are a multiple of
// three. 1234567 gets one at i = 1 (six left) and at i = 4 (three left): "1,234,567".
std::string grouped(uint64_t value) {
    std::string digits = std::to_string(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Without the test for i > 0, a number of three or six digits would start with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Whole numbers from 1,000 on; below that one decimal where there is one.
std::string count(double value) {
    // 1234.5 is rounded to "1,235", 12.34 becomes "12.3" and 12.0 becomes "12".
    if (value >= 1000) return grouped(uint64_t(std::llround(value)));
    return value == std::floor(value) ? grouped(uint64_t(value)) : fixed(value, 1);
}

// Selfdoc's figure over the other one, so below 1 selfdoc needs less: 30 against 40 gives "0.75".
// A missing figure or a divisor of zero gives "-", which lets callers pass 0 for a value that was
// not measured.
std::string ratio(std::optional<double> mine, std::optional<double> theirs) {
    if (!mine || !theirs || *theirs <= 0) return "-";
    return fixed(*mine / *theirs, 2);
}

// Keeps a figure that was not measured ("-") apart from one that was measured as zero ("0").
std::string optionalCount(std::optional<double> value) { return value ? count(*value) : "-"; }

// Empty both when the viewer has no instruction run and when that run holds no entry for the
// group. The lookup uses find because the result is const, and a missing group must not turn into
// a count of zero.
std::optional<double> perAction(const ViewerResult& viewer, const std::string& group) {
    if (!viewer.instructions) return std::nullopt;
    const auto found = viewer.instructions->perAction.find(group);
    if (found == viewer.instructions->perAction.end()) return std::nullopt;
    return found->second;
}

// Brings the optional integers of the results to the one type that ratio(), shown() and number()
// take, and keeps an empty one empty. A double holds whole numbers exactly up to 2^53, so counts
// below that pass unchanged.
std::optional<double> asDouble(std::optional<uint64_t> v) {
    return v ? std::optional<double>(double(*v)) : std::nullopt;
}
std::optional<double> asDouble(std::optional<long> v) { return v ? std::optional<double>(double(*v)) : std::nullopt; }

std::optional<double> startupMedian(const ViewerResult& viewer) {
    // median() is asked only when there is at least one sample; a viewer whose starts all failed
    // counts as not measured.
    if (!viewer.startup || viewer.startup->milliseconds.empty()) return std::nullopt;
    return viewer.startup->median();
}

// Instructions per key over the whole script; 0 when not measured.
double wholeScriptPerKey(const ViewerResult& viewer) {
    // goals() compares these values only when both are above 0, so the 0 here takes the viewer out
    // of the comparison instead of making it the winner.
    if (!viewer.instructions) return 0;
    return viewer.instructions->perKey().value_or(0);
}

// The average with the maximum in brackets, as in "12.5 (40)". The average goes through count(),
// so it has at most one decimal.
std::string bytesCell(const GroupFigures& f) {
    if (f.count == 0) return "-";
    return count(f.bytesAverage) + " (" + grouped(f.bytesMaximum) + ")";
}

// A dash has two causes here: the group did not occur in the run, or the run has no bytes-per-cell
// figure for it.
std::string perCell(const GroupFigures& f) {
    if (f.count == 0) return "-";
    return f.bytesPerChangedCell ? fixed(*f.bytesPerChangedCell, 2) : "-";
}

// One row for each text and group, in script order. The selfdoc run decides which rows exist; less
// only fills its own columns and leaves dashes where it has no run or no such group.
void keyTable(std::ostringstream& out, const BenchResult& result) {
    out << "| text | key (n) | bytes/key avg (max), selfdoc | less | ratio | changed cells/key, selfdoc | less "
           "| bytes/changed cell, selfdoc | less | instructions/key, selfdoc | less | ratio |\n"
        << "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n";
    for (const TextResult& text : result.texts) {
        for (const std::string& group : groupOrder()) {
            const GroupFigures mine = figuresOf(text.selfdoc.run, group);
            // The empty figures stand for a missing less run. The cells below test their count, so
            // it has to be 0 for the dashes to appear.
            const GroupFigures theirs = text.less ? figuresOf(text.less->run, group) : GroupFigures{};
            if (mine.count == 0) continue;
            const std::optional<double> myInstructions = perAction(text.selfdoc, group);
            const std::optional<double> theirInstructions = text.less ? perAction(*text.less, group) : std::nullopt;
            // Twelve cells, in the order of the header above. A column added here needs its place
            // in both the header and the alignment row, or the Markdown table breaks.
            out << "| " << text.name << " | " << group << " (" << mine.count << ") | " << bytesCell(mine) << " | "
                << bytesCell(theirs) << " | "
                << (theirs.count ? ratio(mine.bytesAverage, theirs.bytesAverage) : "-") << " | "
                << count(mine.changedCellsAverage) << " | " << (theirs.count ? count(theirs.changedCellsAverage) : "-")
                << " | " << perCell(mine) << " | " << perCell(theirs) << " | " << optionalCount(myInstructions)
                << " | " << optionalCount(theirInstructions) << " | " << ratio(myInstructions, theirInstructions)
                << " |\n";
        }
    }
}

// One line of the figure table. The rows are collected first and printed in one loop, so each gets
// its ratio and its dashes in the same way. The decimals apply to both values, while the ratio
// keeps its own two.
struct Row {
    std::string figure;
    std::optional<double> mine;
    std::optional<double> theirs;
    int decimals = 0;
};

std::string shown(std::optional<double> value, int decimals) {
    if (!value) return "-";
    return decimals == 0 ? grouped(uint64_t(std::llround(*value))) : fixed(*value, decimals);
}

// Adds six rows for each text and then the program sizes, which do not depend on a text. Each
// getter is a function of one viewer result and is used for both columns, so selfdoc and less are
// read from the same field.
void figureTable(std::ostringstream& out, const BenchResult& result) {
    std::vector<Row> rows;
    for (const TextResult& text : result.texts) {
        // Null when this text has no less run. lessValue then returns an empty value without
        // calling the getter, and the row shows "-" for less and for the ratio.
        const ViewerResult* less = text.less ? &*text.less : nullptr;
        const auto lessValue = [&](const std::function<std::optional<double>(const ViewerResult&)>& f) {
            return less ? f(*less) : std::nullopt;
        };
        const auto startup = [](const ViewerResult& v) { return startupMedian(v); };
        // The bytes of the one scripted run, also where repeated starts were recorded;
        // firstScreenBytes() is the function that takes the median over those.
        const auto startBytes = [](const ViewerResult& v) { return std::optional<double>(double(v.run.startBytes)); };
        const auto firstScreen = [](const ViewerResult& v) {
            return v.instructions ? asDouble(v.instructions->toFirstScreen) : std::nullopt;
        };
        const auto perKey = [](const ViewerResult& v) {
            return v.instructions ? v.instructions->perKey() : std::nullopt;
        };
        const auto peak = [](const ViewerResult& v) { return asDouble(v.run.peakResidentKib); };
        // The only row with two decimals. The others leave Row's default of 0 and are shown as
        // whole numbers.
        rows.push_back({text.name + ": start-up to the first complete screen, median of " +
                            std::to_string(result.startupRounds) + " (ms)",
                        startup(text.selfdoc), lessValue(startup), 2});
        rows.push_back({text.name + ": bytes written for the first screen", startBytes(text.selfdoc),
                        lessValue(startBytes)});
        const auto glyphBytes = [](const ViewerResult& v) { return std::optional<double>(v.run.firstScreenGlyphBytes); };
        rows.push_back({text.name + ": the first screen's glyphs alone, in UTF-8 (bytes)", glyphBytes(text.selfdoc),
                        lessValue(glyphBytes)});
        rows.push_back({text.name + ": instructions to the first screen", firstScreen(text.selfdoc),
                        lessValue(firstScreen)});
        rows.push_back({text.name + ": instructions per key (script minus no-key run)", perKey(text.selfdoc),
                        lessValue(perKey)});
        rows.push_back({text.name + ": peak resident memory (KiB)", peak(text.selfdoc), lessValue(peak)});
    }
    const Sizes& s = result.sizes;
    std::optional<double> lessWithText;
    // The packed viewer carries the manual inside, so its counterpart is less together with the
    // text. Both sizes must be known: a sum with one part missing would look like a much smaller
    // less.
    if (s.lessProgram && s.manualText) lessWithText = double(*s.lessProgram + *s.manualText);
    rows.push_back({"program size (bytes): the build's dynamic selfdoc-stub stripped / the installed less", asDouble(s.strippedStub),
                    asDouble(s.lessProgram)});
    rows.push_back({"packed viewer, stripped, manual inside (bytes) / less + manual text", asDouble(s.packedStripped),
                    lessWithText});
    rows.push_back({"the build's selfdoc as shipped, manual inside (bytes); on x86-64 the static viewer",
                    asDouble(s.shippedViewer), lessWithText});
    // The stubs for one fixed machine have no counterpart in less, so their last two cells are
    // dashes.
    rows.push_back({"static linux-x86_64 stub, stripped, 64 KiB data space included (bytes)", asDouble(s.staticX86Stub),
                    std::nullopt});
    rows.push_back({"static linux-aarch64 stub, stripped, 64 KiB data space included (bytes)", asDouble(s.staticArmStub),
                    std::nullopt});

    out << "| figure | selfdoc | less | selfdoc/less |\n|---|--:|--:|--:|\n";
    for (const Row& row : rows)
        out << "| " << row.figure << " | " << shown(row.mine, row.decimals) << " | "
            << shown(row.theirs, row.decimals) << " | " << ratio(row.mine, row.theirs) << " |\n";
}

// The first screen's bytes: the median over repeated starts where there were some, else the one run's.
double firstScreenBytes(const ViewerResult& viewer) {
    // A copy, because sorting changes the order and the recorded starts must stay as they are.
    std::vector<size_t> starts = viewer.startBytesOverStarts;
    if (starts.empty()) return double(viewer.run.startBytes);
    std::sort(starts.begin(), starts.end());
    // With an even number of starts this is the upper of the two middle values: 100, 110, 120 and
    // 130 give 120. The result is thus a byte count that really occurred.
    return double(starts[starts.size() / 2]);
}

// The first screen's bytes as the table shows them: with the range over the starts.
std::string firstScreenCell(const ViewerResult& viewer) {
    const std::vector<size_t>& starts = viewer.startBytesOverStarts;
    // Besides saying that there was one run, this keeps the iterators below valid: minmax_element
    // on an empty vector returns its end, which must not be read.
    if (starts.empty()) return grouped(viewer.run.startBytes);
    const auto [fewest, most] = std::minmax_element(starts.begin(), starts.end());
    // Starts of 100, 110, 120 and 130 bytes give "120 (100-130 over 4 starts)".
    return count(firstScreenBytes(viewer)) + " (" + grouped(*fewest) + "-" + grouped(*most) + " over " +
           std::to_string(starts.size()) + " starts)";
}

// Bytes per key beside less on a terminal type without bce, and the floor its black cells set.
void otherTerminalTable(std::ostringstream& out, const TerminalTexts& terminal) {
    // Seven columns, with the terminal's name in the header. Each text begins with a row for its
    // first screen, followed by one row for each group of keys.
    out << "| text | key (n) on " << terminal.term << " | bytes/key avg (max), selfdoc | less | ratio "
        << "| floor: cells to write/key | selfdoc/floor |\n|---|---|--:|--:|--:|--:|--:|\n";
    for (const TextResult& text : terminal.texts) {
        const ScriptRun& mine = text.selfdoc.run;
        // ratio() turns this 0 into "-". The cell for the bytes themselves tests text.less
        // instead, since count(0) would print a zero.
        const double lessStart = text.less ? double(text.less->run.startBytes) : 0;  // 0: not measured
        // Taken from the selfdoc run, so the floor describes the screens that selfdoc showed. The
        // less column is not compared with it.
        const double floorStart = mine.firstScreenCellsWithoutBackColourErase;
        const double start = firstScreenBytes(text.selfdoc);
        out << "| " << text.name << " | first screen | " << firstScreenCell(text.selfdoc) << " | "
            << (text.less ? count(lessStart) : "-") << " | " << ratio(start, lessStart) << " | " << count(floorStart)
            << " | " << ratio(start, floorStart) << " |\n";
        for (const std::string& group : groupOrder()) {
            const GroupFigures f = figuresOf(mine, group);
            const GroupFigures theirs = text.less ? figuresOf(text.less->run, group) : GroupFigures{};
            if (f.count == 0) continue;
            // The last cell sets the bytes against the floor: 150 bytes for 100 cells give 1.50.
            // Where a group has a floor of 0, ratio() writes a dash instead of dividing.
            out << "| " << text.name << " | " << group << " (" << f.count << ") | " << bytesCell(f) << " | "
                << bytesCell(theirs) << " | " << (theirs.count ? ratio(f.bytesAverage, theirs.bytesAverage) : "-")
                << " | " << count(f.cellsWithoutBackColourErase) << " | "
                << ratio(f.bytesAverage, f.cellsWithoutBackColourErase) << " |\n";
        }
    }
}

// The same guard as in startupMedian(), for times that stand on their own and not in a
// ViewerResult.
std::optional<double> medianOf(const StartupTimes& times) {
    if (times.milliseconds.empty()) return std::nullopt;
    return times.median();
}

// The manual as one file for every machine beside the static x86-64 viewer, in the same run.
void anyTable(std::ostringstream& out, const BenchResult& result) {
    // The caller must have checked that result.any holds a value, as markdownReport() does;
    // reading an empty optional is undefined behaviour.
    const AnyStartup& any = *result.any;
    // A problem text is added to this sentence after a semicolon, and an empty one leaves no
    // trace. The file size is given twice in the table because the cached and the uncached column
    // start the same file.
    out << "The manual packed for every machine (`--target any`, run as `sh MANUAL.EXE`) beside the static "
           "linux-x86_64 viewer, taking turns in one run"
        << (any.problem.empty() ? "" : "; " + any.problem) << ".\n\n"
        << "| the manual | static linux-x86_64 viewer | --target any, viewer cached | --target any, no cache |\n"
           "|---|--:|--:|--:|\n"
        << "| start-up to the first complete screen, median of " << result.startupRounds << " (ms) | "
        << shown(medianOf(any.staticViewer), 2) << " | " << shown(medianOf(any.cached), 2) << " | "
        << shown(medianOf(any.uncached), 2) << " |\n"
        << "| file size (bytes) | " << shown(asDouble(any.staticSize), 0) << " | " << shown(asDouble(any.anySize), 0)
        << " | " << shown(asDouble(any.anySize), 0) << " |\n";
}

void singleKeyTable(std::ostringstream& out, const BenchResult& result) {
    const SingleKeys& keys = result.singleKeys;
    out << "| one key on the manual, from the start | bytes, selfdoc | less | selfdoc/less | changed cells, selfdoc "
           "| less |\n|---|--:|--:|--:|--:|--:|\n";
    // The two runs are matched by position and not by group name, so both must come from the same
    // script. singleKeyScript() gives both viewers the same groups in the same order.
    for (size_t i = 0; i < keys.selfdoc.actions.size(); ++i) {
        const ActionRecord& mine = keys.selfdoc.actions[i];
        // Skipping the quit does not disturb the pairing, because i still counts it in both runs.
        if (mine.group == quitGroup) continue;
        // Null when less was not run or its run holds fewer actions than this one. The index test
        // must come before the element is taken.
        const ActionRecord* theirs =
            keys.less && i < keys.less->actions.size() ? &keys.less->actions[i] : nullptr;
        out << "| " << mine.group << " | " << mine.bytes << " | " << (theirs ? std::to_string(theirs->bytes) : "-")
            << " | "
            << (theirs ? ratio(double(mine.bytes), double(theirs->bytes)) : "-") << " | " << mine.changedCells
            << " | " << (theirs ? std::to_string(theirs->changedCells) : "-") << " |\n";
    }
}

// A goal and what falls short of it: "met", or "short:" and each shortfall.
void goalLine(std::ostringstream& out, const std::string& goal, const std::vector<std::string>& shortfalls) {
    // With the shortfalls a and b the line reads "- goal: short: a; b". The semicolon goes before
    // each entry but the first.
    out << "- " << goal << ": ";
    if (shortfalls.empty()) {
        out << "met\n";
        return;
    }
    out << "short:";
    for (size_t i = 0; i < shortfalls.size(); ++i) out << (i ? ";" : "") << " " << shortfalls[i];
    out << "\n";
}

// Where the viewer meets the terminals beyond xterm: tmux on black, the protocol's quit, the
// first screen's instructions beside less and as the text grows.
void terminalGoals(std::ostringstream& out, const BenchResult& result) {
    for (const TerminalTexts& terminal : result.otherTerminals) {
        // Other backgrounds get a table but no goal. On black a blank can be left to the erase,
        // while elsewhere it costs selfdoc at least a byte for each cell.
        if (terminal.background != "black") continue;
        std::vector<std::string> shortfalls;
        for (const TextResult& text : terminal.texts) {
            if (!text.less) continue;
            // The comparison is strict, as the goal says "at most": equal byte counts meet it.
            // Selfdoc enters with the median over its starts where there were several, less with
            // its one run.
            if (firstScreenBytes(text.selfdoc) > double(text.less->run.startBytes))
                shortfalls.push_back(text.name + " first screen " + count(firstScreenBytes(text.selfdoc)) + " > " +
                                     grouped(text.less->run.startBytes));
            for (const char* group : movementGroups) {
                // A group is compared only where both runs contain it; an average over no keys
                // says nothing.
                const GroupFigures mine = figuresOf(text.selfdoc.run, group), theirs = figuresOf(text.less->run, group);
                if (mine.count > 0 && theirs.count > 0 && mine.bytesAverage > theirs.bytesAverage)
                    shortfalls.push_back(text.name + " " + group + " " + count(mine.bytesAverage) + " > " +
                                         count(theirs.bytesAverage));
            }
        }
        // One line for each black terminal, with the shortfalls of all its texts together.
        goalLine(out, "on " + terminal.term + " with a black background, bytes per movement key and for the first "
                          "screen at most less's", shortfalls);
    }
    for (const QuitTimes& quit : result.quitTimes) {
        // The subject is found by words in its label, so whoever names the quit subjects must keep
        // "keyboard protocol" in the label, or this goal disappears from the report. Subjects
        // without a single time are passed over.
        if (quit.label.find("keyboard protocol") == std::string::npos || quit.times.milliseconds.empty()) continue;
        const double median = quit.times.median();
        // The limit itself is not allowed: a median of 0.99 ms meets the goal, one of exactly 1 ms
        // is listed as "1.00 ms".
        goalLine(out, "the quit under the keyboard protocol under 1 ms",
                 median < 1 ? std::vector<std::string>{} : std::vector<std::string>{fixed(median, 2) + " ms"});
    }
    // Everything below rests on callgrind's counts, so with another method the function ends here.
    // A goal that does not depend on them belongs above this line.
    if (!result.instructionMethod.starts_with("callgrind")) return;
    std::vector<std::string> firstScreen;
    for (const TextResult& text : result.texts) {
        if (!text.less || !text.selfdoc.instructions || !text.less->instructions) continue;
        const std::optional<uint64_t> a = text.selfdoc.instructions->toFirstScreen, b = text.less->instructions->toFirstScreen;
        // Only runs where both viewers reached a first screen count are compared, and equal counts
        // pass.
        if (a && b && *a > *b) firstScreen.push_back(text.name + " " + grouped(*a) + " > " + grouped(*b));
    }
    // Both stay empty until the first measured size. value_or then offers that value as its own
    // rival, so it becomes the minimum and the maximum at once; no artificial start value can leak
    // into the result.
    std::optional<uint64_t> fewest, most;
    for (const FirstScreenAtSize& at : result.firstScreenBySize) {
        if (!at.selfdoc) continue;
        // The sizes need not come in order: counts of 100, 90 and 120 leave 90 here and 120 as the
        // most.
        fewest = std::min(fewest.value_or(*at.selfdoc), *at.selfdoc);
        most = std::max(most.value_or(*at.selfdoc), *at.selfdoc);
    }
    // With 90 and 120 the limit is 99, so the spread is reported. It joins the shortfalls against
    // less in one list, because both conditions make up a single goal.
    if (fewest && most && double(*most) > 1.1 * double(*fewest))
        firstScreen.push_back("from " + grouped(*fewest) + " to " + grouped(*most) + " across the sizes");
    goalLine(out, "instructions to the first screen at most less's, and within 10% of each other from the smallest "
                  "text to the largest", firstScreen);
}

// Goes through the texts once and sorts what falls short into four lists, one for each goal, and
// only then prints. This way each goal stays on one line, however many texts and groups miss it.
void goals(std::ostringstream& out, const BenchResult& result) {
    std::vector<std::string> bytes, cells, instructions, startup;
    for (const TextResult& text : result.texts) {
        for (const char* group : movementGroups) {
            const GroupFigures mine = figuresOf(text.selfdoc.run, group);
            if (mine.count == 0) continue;
            // The comparisons with less need its run. The limit on bytes per changed cell further
            // down does not, so it stands outside this block and also covers texts without less.
            if (text.less) {
                const GroupFigures theirs = figuresOf(text.less->run, group);
                if (theirs.count > 0 && mine.bytesAverage > theirs.bytesAverage)
                    bytes.push_back(text.name + " " + group + " " + count(mine.bytesAverage) + " > " +
                                    count(theirs.bytesAverage));
                // These counts are collected whatever the method was; the choice whether to print
                // them is made below, where the goal lines are written.
                const std::optional<double> a = perAction(text.selfdoc, group), b = perAction(*text.less, group);
                if (a && b && *a > *b)
                    instructions.push_back(text.name + " " + group + " " + count(*a) + " > " + count(*b));
            }
            // Exactly 1.5 still passes, and 1.51 is listed. A group without this figure is left
            // out.
            if (mine.bytesPerChangedCell && *mine.bytesPerChangedCell > cellLimitFactor)
                cells.push_back(text.name + " " + group + " " + fixed(*mine.bytesPerChangedCell, 2) +
                                " bytes/cell");
        }
        if (text.less) {
            // Medians, so that a single slow start does not decide. The printed values are
            // rounded, but the comparison uses the full ones.
            const auto a = startupMedian(text.selfdoc), b = startupMedian(*text.less);
            if (a && b && *a > *b) startup.push_back(text.name + " " + fixed(*a, 2) + " ms > " + fixed(*b, 2) + " ms");
            // This adds the view over the whole script to the same list as the single groups.
            // perKey() takes the start out by subtracting the run without keys, so a costly start
            // does not weigh on it.
            const double k = wholeScriptPerKey(text.selfdoc), l = wholeScriptPerKey(*text.less);
            if (k > 0 && l > 0 && k > l)
                instructions.push_back(text.name + " whole script " + count(k) + " > " + count(l));
        }
    }
    goalLine(out, "bytes per movement key and search hit at most less's", bytes);
    goalLine(out, "bytes per key within 1.5 x the changed cells", cells);
    // Only the beginning is compared, so the method's text may go on with more words. Any other
    // text is printed in full as the reason why the goal was not measured.
    if (result.instructionMethod.starts_with("callgrind"))
        goalLine(out, "instructions per key at most less's", instructions);
    else
        out << "- instructions per key at most less's: not measured (" << result.instructionMethod << ")\n";
    goalLine(out, "start-up time at most less's", startup);
    // The viewer users get: on x86-64 the static one, stripped, with the manual in its data space.
    const std::optional<uint64_t> size = result.sizes.shippedViewer;
    // The order of the tests matters: the size is read only after it is known to exist. 163,840
    // bytes are still "met"; a missing size gives "not measured (- bytes)".
    out << "- shipped viewer at most 160 KiB with its 64 KiB data space: "
        << (!size ? "not measured" : *size <= viewerSizeGoal ? "met" : "short") << " (" << (size ? grouped(*size) : "-")
        << " bytes)\n";
    const std::optional<uint64_t> x86 = result.sizes.staticX86Stub;
    // Built like the line above, except that a missing size is reported as "not built". 131,072
    // bytes are the most that meets it.
    out << "- static linux-x86_64 viewer at most 128 KiB with its 64 KiB data space: "
        << (!x86 ? "not built" : *x86 <= staticViewerSizeGoal ? "met" : "short") << " (" << (x86 ? grouped(*x86) : "-")
        << " bytes)\n";
    terminalGoals(out, result);
    // The goal for the manual on every machine comes last because this return skips all that
    // follows. The early return in terminalGoals() ends only that function and does not reach
    // here.
    if (!result.any) return;
    const std::optional<double> cached = medianOf(result.any->cached);
    // Both conditions have to hold for "met", and both need a measurement. The size and the time
    // are printed in each case, so a reader can tell which of the two was too large.
    out << "- the manual for every machine at most 200,000 bytes and its first screen within 15 ms: "
        << (!cached || !result.any->anySize ? "not measured"
            : *result.any->anySize <= anySizeGoal && *cached <= anyStartupGoal ? "met" : "short")
        << " (" << shown(asDouble(result.any->anySize), 0) << " bytes, " << shown(cached, 2) << " ms cached)\n";
}

// ---------------------------------------------------------------- JSON

std::string quoted(const std::string& s) {
    // Builds a JSON string with its quotes. Bytes from 0x80 up are passed on unchanged, which
    // keeps UTF-8 sequences whole.
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and pass for a
        // control character. The cast prevents that.
        if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string number(std::optional<double> value) {
    // null keeps a value that was not measured apart from a measured 0.
    if (!value) return "null";
    // Whole values are written without decimals and others with three: 12.0 gives 12, and 12.5
    // gives 12.500. The bound of 1e15 is tested before the conversion, so the value fits an
    // int64_t and is still exact in a double.
    return *value == std::floor(*value) && std::fabs(*value) < 1e15 ? std::to_string(int64_t(*value))
                                                                    : fixed(*value, 3);
}

// One JSON object for one viewer on one text: the command, the start, the instruction run if there
// is one, and the groups of keys. Both viewers pass through here, so their objects have the same
// names.
std::string viewerJson(const ViewerResult& v) {
    std::ostringstream out;
    out << "{\"command\":[";
    for (size_t i = 0; i < v.program.command.size(); ++i) out << (i ? "," : "") << quoted(v.program.command[i]);
    out << "],\"problem\":" << quoted(v.run.problem) << ",\"start_bytes\":" << v.run.startBytes
        << ",\"start_glyph_bytes\":" << v.run.firstScreenGlyphBytes
        << ",\"peak_rss_kib\":" << number(asDouble(v.run.peakResidentKib))
        << ",\"startup_ms_median\":" << number(startupMedian(v)) << ",\"startup_ms\":[";
    // The samples are written in the order they were taken, so that other statistics can be made
    // from them later. Without start-up times the array is empty and the median before it is null.
    if (v.startup)
        for (size_t i = 0; i < v.startup->milliseconds.size(); ++i)
            out << (i ? "," : "") << fixed(v.startup->milliseconds[i], 3);
    out << "]";
    // Without an instruction run the whole member is left out, so a reader must test for it.
    // Inside it, single counts that are missing appear as null.
    if (v.instructions) {
        const InstructionRun& ins = *v.instructions;
        out << ",\"instructions\":{\"to_first_screen\":" << number(asDouble(ins.toFirstScreen))
            << ",\"with_keys\":" << number(asDouble(ins.withKeys)) << ",\"without_keys\":"
            << number(asDouble(ins.withoutKeys)) << ",\"keys\":" << ins.keys << ",\"per_key\":" << number(ins.perKey())
            << ",\"screens_as_expected\":" << (ins.screensAsExpected ? "true" : "false")
            << ",\"problem\":" << quoted(ins.problem) << "}";
    }
    out << ",\"groups\":{";
    // A flag and not the loop index decides on the comma, because groups may be skipped: if the
    // first group is absent, the second must still come without one.
    bool first = true;
    for (const std::string& group : groupOrder()) {
        const GroupFigures f = figuresOf(v.run, group);
        if (f.count == 0) continue;
        out << (first ? "" : ",") << quoted(group) << ":{\"n\":" << f.count
            << ",\"bytes_avg\":" << number(f.bytesAverage)
            << ",\"bytes_max\":" << f.bytesMaximum << ",\"changed_cells_avg\":" << number(f.changedCellsAverage)
            << ",\"bytes_per_changed_cell\":" << number(f.bytesPerChangedCell)
            << ",\"instructions_per_key\":" << number(perAction(v, group)) << "}";
        first = false;
    }
    out << "}}";
    return out.str();
}

// The group names become the member names, which works because singleKeyScript() holds each group
// once. A script with repeated groups would give an object with duplicate names.
std::string singleJson(const ScriptRun& run) {
    std::ostringstream out;
    out << "{";
    bool first = true;
    for (const ActionRecord& action : run.actions) {
        if (action.group == quitGroup) continue;
        out << (first ? "" : ",") << quoted(action.group) << ":{\"bytes\":" << action.bytes
            << ",\"changed_cells\":" << action.changedCells << "}";
        first = false;
    }
    out << "}";
    return out.str();
}

// The three viewers key by key, where most is installed: bytes and instructions per key.
void mostTable(std::ostringstream& out, const BenchResult& result) {
    // Looks through all texts first, so that neither the introduction nor an empty table is
    // printed when no text has a run of most.
    bool any = false;
    for (const TextResult& text : result.texts) any = any || text.most.has_value();
    if (!any) return;
    out << "Beside `most` (its End and Home are B and T, its Right and Left move 60 columns; no options, no "
           "initialisation file), the same keys and terminal:\n\n"
        << "| text | key (n) | bytes/key avg, selfdoc | less | most | instructions/key, selfdoc | less | most |\n"
        << "|---|---|--:|--:|--:|--:|--:|--:|\n";
    for (const TextResult& text : result.texts) {
        if (!text.most) continue;
        for (const std::string& group : groupOrder()) {
            const GroupFigures mine = figuresOf(text.selfdoc.run, group);
            if (mine.count == 0) continue;
            // Takes the optional result itself, so the same function fills the columns of less and
            // most and writes "-" for a viewer that was not run.
            const auto bytes = [&](const std::optional<ViewerResult>& v) {
                return v ? fixed(figuresOf(v->run, group).bytesAverage, 1) : std::string("-");
            };
            const auto instructions = [&](const std::optional<ViewerResult>& v) {
                return v ? optionalCount(perAction(*v, group)) : std::string("-");
            };
            out << "| " << text.name << " | " << group << " (" << mine.count << ") | " << fixed(mine.bytesAverage, 1)
                << " | " << bytes(text.less) << " | " << bytes(text.most) << " | "
                << optionalCount(perAction(text.selfdoc, group)) << " | " << instructions(text.less) << " | "
                << instructions(text.most) << " |\n";
        }
    }
    // The blank line belongs to the table here, as in quitTable() and firstScreenBySizeTable().
    // Each of the three may print nothing, and a blank line from the caller would then remain.
    out << "\n";
}

// From the quit key to the exit: the escape delay, the keyboard protocol, less.
void quitTable(std::ostringstream& out, const BenchResult& result) {
    if (result.quitTimes.empty()) return;
    out << "The quit on the manual, xterm-256color: from the key sent (one write) to the viewer's exit, median of "
        << result.startupRounds << ". selfdoc's quit includes drawing the last view again on the main screen.\n\n"
        << "| quit | ms, median | runs |\n|---|--:|--:|\n";
    // The last column counts the runs that gave a time. measureQuit() counts the others as missed,
    // so this number can be lower than the rounds named in the introduction.
    for (const QuitTimes& quit : result.quitTimes)
        out << "| " << quit.label << " | "
            << (quit.times.milliseconds.empty() ? "-" : fixed(quit.times.median(), 2)) << " | "
            << quit.times.milliseconds.size() << " |\n";
    out << "\n";
}

// Instructions to the first screen as the text grows: generated plain texts, the static viewer.
void firstScreenBySizeTable(std::ostringstream& out, const BenchResult& result) {
    if (result.firstScreenBySize.empty()) return;
    out << "Instructions to the first complete screen of generated plain texts of short lines, which fill the "
           "first screen at every size (callgrind; selfdoc as the static viewer where it is built):\n\n"
        << "| text bytes with CR LF | selfdoc | less | ratio |\n|--:|--:|--:|--:|\n";
    // A size at which one viewer has no count keeps its row, with dashes for that viewer and for
    // the ratio.
    for (const FirstScreenAtSize& at : result.firstScreenBySize)
        out << "| " << grouped(at.bytes) << " | " << optionalCount(asDouble(at.selfdoc)) << " | " << optionalCount(asDouble(at.less))
            << " | " << ratio(asDouble(at.selfdoc), asDouble(at.less)) << " |\n";
    out << "\n";
}

}  // namespace

// Puts the report together from the functions above: the machine and the texts, the key tables,
// the optional tables, the figures and the goals. It only reads the result; what was not measured
// shows as a dash or is left out.
std::string markdownReport(const BenchResult& result) {
    std::ostringstream out;
    out << "Measured " << result.machine.date << " on " << result.machine.processors << " processors (nproc), "
        << result.machine.cpu << (result.smoke ? "; a smoke run: small texts, short script" : "") << ".\n\n";
    out << "Texts:\n";
    for (const TextResult& text : result.texts)
        out << "- " << text.name << ": " << text.description << "; search for \"" << text.searchText << "\"\n";
    out << "\nPer key, in an 80 x 25 xterm-256color pseudo-terminal read by libvterm; less runs as `less -X -S`. "
           "Changed cells: cells whose glyph, colours or attributes differ on the screen before and after the key. "
           "Instructions: "
        << result.instructionMethod << ".\n\n";
    keyTable(out, result);
    out << "\n";
    // One explanation and one table for each further terminal. The sentence about blanks on black
    // is added only where that background applies.
    for (const TerminalTexts& terminal : result.otherTerminals) {
        out << "The same keys on " << terminal.term << " whose own background is " << terminal.background
            << " (as it answers OSC 11), which has no bce and no ech: a blank in a colour is written as a space"
            << (terminal.background == "black" ? ", but a blank on black is left to the erase" : "")
            << ". The floor counts the "
               "cells any painter must write there: each row of the new screen written where it differs from a "
               "blank row in the terminal's own colours (it came in by a scroll or an erase) or where it differs "
               "from the row of the old screen that a scroll could bring there, whichever is fewer; a byte a cell "
               "at the least.\n\n";
        otherTerminalTable(out, terminal);
        out << "\n";
    }
    // These three write their own closing blank line or nothing at all. The tables after them
    // always print, so their blank lines are written here; without one, Markdown would join two
    // tables.
    mostTable(out, result);
    quitTable(out, result);
    firstScreenBySizeTable(out, result);
    singleKeyTable(out, result);
    out << "\n";
    figureTable(out, result);
    // The blank line before this table is inside the test, so a result without it leaves no gap.
    // The test is also what allows anyTable() to read the optional.
    if (result.any) {
        out << "\n";
        anyTable(out, result);
    }
    out << "\nGoals:\n";
    goals(out, result);
    return out.str();
}

// Writes the whole result as one JSON object without a line break: quoted() turns newlines inside
// strings into escapes, and none is written at the end. The object is built by hand, so each
// opening bracket has its match in a later piece of text.
std::string jsonLine(const BenchResult& result) {
    std::ostringstream out;
    out << "{\"date\":" << quoted(result.machine.date) << ",\"nproc\":" << result.machine.processors
        << ",\"cpu\":" << quoted(result.machine.cpu) << ",\"smoke\":" << (result.smoke ? "true" : "false")
        << ",\"instruction_method\":" << quoted(result.instructionMethod)
        << ",\"startup_rounds\":" << result.startupRounds << ",\"texts\":[";
    // The runs of selfdoc and less are written for each text, with null where less was not run.
    // Runs of most and those on other terminals appear only in the Markdown report.
    for (size_t i = 0; i < result.texts.size(); ++i) {
        const TextResult& text = result.texts[i];
        out << (i ? "," : "") << "{\"name\":" << quoted(text.name) << ",\"description\":" << quoted(text.description)
            << ",\"search\":" << quoted(text.searchText) << ",\"selfdoc\":" << viewerJson(text.selfdoc)
            << ",\"less\":" << (text.less ? viewerJson(*text.less) : "null") << "}";
    }
    const Sizes& s = result.sizes;
    // This first closes the array of texts opened above. Sizes that are unknown are written as
    // null, so the member names are the same in each line.
    out << "],\"single_keys\":{\"selfdoc\":" << singleJson(result.singleKeys.selfdoc)
        << ",\"less\":" << (result.singleKeys.less ? singleJson(*result.singleKeys.less) : "null") << "}"
        << ",\"sizes\":{\"stripped_stub\":" << number(asDouble(s.strippedStub))
        << ",\"packed_stripped\":" << number(asDouble(s.packedStripped))
        << ",\"shipped_viewer\":" << number(asDouble(s.shippedViewer))
        << ",\"static_x86_64_stub\":" << number(asDouble(s.staticX86Stub))
        << ",\"static_aarch64_stub\":" << number(asDouble(s.staticArmStub))
        << ",\"less_program\":" << number(asDouble(s.lessProgram))
        << ",\"manual_text\":" << number(asDouble(s.manualText)) << "},\"quit_ms_median\":{";
    // The labels serve as member names and so have to differ between subjects. A subject without a
    // single time gets null, since median() is not asked for an empty list.
    for (size_t i = 0; i < result.quitTimes.size(); ++i)
        out << (i ? "," : "") << quoted(result.quitTimes[i].label) << ":"
            << (result.quitTimes[i].times.milliseconds.empty() ? "null" : fixed(result.quitTimes[i].times.median(), 3));
    out << "},\"first_screen_instructions_by_size\":[";
    // An array and not an object, as the size is a number; the order is that in which the sizes
    // were measured and stored in the result.
    for (size_t i = 0; i < result.firstScreenBySize.size(); ++i) {
        const FirstScreenAtSize& at = result.firstScreenBySize[i];
        out << (i ? "," : "") << "{\"bytes\":" << at.bytes << ",\"selfdoc\":" << number(asDouble(at.selfdoc))
            << ",\"less\":" << number(asDouble(at.less)) << "}";
    }
    out << "]";
    // Left out completely when the manual for every machine was not measured, unlike the sizes,
    // which stay as null. The comma is part of this text, so the object remains valid in both
    // cases.
    if (result.any)
        out << ",\"any\":{\"static_size\":" << number(asDouble(result.any->staticSize))
            << ",\"any_size\":" << number(asDouble(result.any->anySize))
            << ",\"static_startup_ms_median\":" << number(medianOf(result.any->staticViewer))
            << ",\"cached_startup_ms_median\":" << number(medianOf(result.any->cached))
            << ",\"uncached_startup_ms_median\":" << number(medianOf(result.any->uncached)) << "}";
    out << "}";
    return out.str();
}

}  // namespace selfdoc::bench
