// The benchmark beside less: packs the texts, runs both viewers through the key script, prints the tables.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_documents.h"
#include "bench/instruction_count.h"
#include "bench/key_script.h"
#include "bench/measured_launch.h"
#include "bench/program.h"
#include "bench/quit_time.h"
#include "bench/report.h"
#include "bench/results.h"
#include "bench/script_run.h"
#include "bench/any_startup.h"
#include "bench/startup_time.h"
#include "bench/trace.h"
#include "tests/support/files.h"

namespace selfdoc::bench {
namespace {

// Starts of the viewer, each straight to quit, for the first screen on a terminal that answers
// the background's question.
constexpr int firstScreenStarts = 9;

// Runs the whole benchmark: it packs the texts, drives the viewers through their scripts, and
// gathers the figures in one BenchResult that is printed as Markdown and as JSON at the end. Order
// matters, as the first screen of a plain run is what the start-up timing waits for and the plain
// run is the reference for the callgrind one. An absent less, most or valgrind shortens the result
// instead of stopping it. The same executable is also a launcher, which main tells apart by its
// first argument. The exit status is 1 for a failed preparation, 2 for wrong arguments and 3 when
// selfdoc misbehaved.
struct Options {
    bool smoke = false;
    bool instructions = true;
    std::string traceText;  // --trace: the text whose bytes to show
    bool keepProfiles = false;
    int rounds = 0;  // 0: 21, or 3 in a smoke run
    std::string buildFolder = SELFDOC_BENCH_BUILD_DIR;
    std::string sourceFolder = SELFDOC_BENCH_SOURCE_DIR;
    std::string workFolder;  // default: bench-work in the build folder
    std::string markdownFile;
    std::string jsonFile;
};

constexpr const char* usage =
    "Usage: selfdoc_bench [--smoke] [--rounds N] [--no-instructions] [--keep-profiles] [--build DIR]\n"
    "                     [--source DIR] [--work DIR] [--markdown FILE] [--json FILE]\n"
    "       selfdoc_bench --trace manual|plain|colour [--smoke] [--build DIR] [--source DIR] [--work DIR]\n"
    "Runs selfdoc and less -X -S through the same key script in an 80 x 25 pseudo-terminal and prints\n"
    "the bytes, changed cells, instructions, start-up times, memory and sizes as Markdown tables,\n"
    "then the whole result as one JSON line. --trace prints, for one text, the bytes each viewer sends for\n"
    "its first screen and for each key of a short script (two Downs, an Up, a PgDn, a PgUp, one of each other).\n";

// Gives nothing for an unknown option and for one whose value is missing: with "--json" as the
// last argument value() is empty, its branch fails and the chain falls through to the final else.
// A repeated option keeps its last value.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the value, so it may be called only once the option's name has matched; the
        // && in each branch sees to that.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (arg == "--smoke") options.smoke = true;
        else if (arg == "--no-instructions") options.instructions = false;
        else if (arg == "--trace" && (v = value())) options.traceText = *v;
        else if (arg == "--keep-profiles") options.keepProfiles = true;
        else if (arg == "--rounds" && (v = value())) options.rounds = std::atoi(v->c_str());
        else if (arg == "--build" && (v = value())) options.buildFolder = *v;
        else if (arg == "--source" && (v = value())) options.sourceFolder = *v;
        else if (arg == "--work" && (v = value())) options.workFolder = *v;
        else if (arg == "--markdown" && (v = value())) options.markdownFile = *v;
        else if (arg == "--json" && (v = value())) options.jsonFile = *v;
        else return std::nullopt;
    }
    // Settled after the loop, so that --smoke counts wherever it stands. atoi gives 0 for text
    // that is no number, so "--rounds x" takes the default as well.
    if (options.rounds <= 0) options.rounds = options.smoke ? 3 : 21;
    // Also after the loop, so that a --build given later still moves the work folder.
    if (options.workFolder.empty()) options.workFolder = options.buildFolder + "/bench-work";
    return options;
}

// Goes to standard error, which leaves standard output to the report or the trace.
void progress(const std::string& what) { std::cerr << "bench: " << what << std::endl; }

using test::readFile;

// A stream that failed to open stays failed, so the one test at the end covers opening too.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}

// A file that cannot be read by stat gives an empty value instead of an error. run uses that as
// its test for needed files, and measureSizes passes it on as a size that is not known.
std::optional<uint64_t> fileSize(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return uint64_t(info.st_size);
}

// The path of the running executable, whatever the current folder or argv[0]. readlink writes no
// closing zero, so the string is built from the returned length.
std::string ownProgram() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "selfdoc_bench";
    return std::string(path, size_t(n));
}

Machine thisMachine() {
    Machine machine;
    const std::time_t now = std::time(nullptr);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
    machine.date = date;
    cpu_set_t set;
    // Counts the processors this process may run on, not those of the machine: bound to two of
    // eight, it reports 2. The number online serves only when the affinity cannot be read.
    machine.processors =
        sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : int(sysconf(_SC_NPROCESSORS_ONLN));
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line))
        if (line.starts_with("model name")) {
            // Steps over the colon and the space after it. The first processor's name stands for
            // them all.
            machine.cpu = line.substr(line.find(':') + 2);
            break;
        }
    if (machine.cpu.empty()) machine.cpu = "unknown CPU";
    return machine;
}

// documentCost includes two bytes a line for the line table, so taking 2 * lines away leaves the
// bytes with CR LF. For "ab\n" the cost is 6 and the text itself 4.
std::string describe(const std::string& lfText, bool coloured) {
    const size_t lines = size_t(std::count(lfText.begin(), lfText.end(), '\n'));
    std::string text = std::to_string(lines) + " lines, " + std::to_string(documentCost(lfText) - 2 * lines) +
                       " bytes with CR LF (" + std::to_string(documentCost(lfText)) + " of " +
                       std::to_string(documentBudget) + " with the line table)";
    // Counts every tilde, so a literal one, written as two, adds 2.
    if (coloured) text += ", " + std::to_string(std::count(lfText.begin(), lfText.end(), '~')) + " tildes";
    return text;
}

// viewer is run as it stands for the manual, while the generated texts are packed into stub by the
// tool in pack.
struct Paths {
    std::string viewer, pack, stub, manual;
};

// Packs `textFile` into a viewer made from `stub`, as users pack theirs.
bool pack(const Paths& paths, const std::string& stub, const std::string& textFile, const std::string& output) {
    const std::string title = "selfdoc benchmark";
    const e2e::RunResult result = e2e::runWithoutTerminal(
        {paths.pack, "--viewer", stub, "--encoding", "cp437", "-t", title, "-o", output, textFile});
    if (result.status != 0) progress("packing " + textFile + " failed: " + result.standardError);
    return result.status == 0;
}

bool lessAvailable() { return e2e::runWithoutTerminal({"less", "--version"}).status == 0; }
// command -v only looks the name up, so most itself is not started.
bool mostAvailable() { return e2e::runWithoutTerminal({"sh", "-c", "command -v most"}).status == 0; }

// The plain run comes first because countInstructions takes it as its reference. Problems are
// reported and kept in the result, not thrown, so one bad viewer does not stop the others. startup
// is left for measureStartupOf.
ViewerResult measure(const std::string& textName, const Program& program, const std::vector<KeyAction>& script,
                     const Options& options, bool instructions) {
    ViewerResult result{program, {}, {}, std::nullopt, std::nullopt};
    progress(program.label + ": key script");
    result.run = runScript(program, script, ownProgram(), options.workFolder);
    if (!result.run.problem.empty()) progress(program.label + ": " + result.run.problem);
    if (instructions) {
        progress(program.label + ": key script under callgrind");
        // The text and the label are both in the name, so the profiles of different texts and
        // viewers do not overwrite one another.
        const std::string profile = options.workFolder + "/callgrind-" + textName + "-" + program.label;
        result.instructions = countInstructions(program, script, result.run, profile, options.keepProfiles);
        if (!result.instructions->problem.empty()) progress(program.label + ": " + result.instructions->problem);
        if (!result.instructions->screensAsExpected)
            progress(program.label + ": under callgrind a screen differed from the plain run's");
    }
    return result;
}

// Call it after measure has filled text.selfdoc and text.less: the first screens of those runs are
// what each start is timed against. most is not timed here.
void measureStartupOf(TextResult& text, int rounds) {
    std::vector<StartupSubject> subjects = {{text.selfdoc.program, text.selfdoc.run.firstScreen}};
    if (text.less) subjects.push_back({text.less->program, text.less->run.firstScreen});
    progress(text.name + ": start-up, " + std::to_string(rounds) + " rounds");
    // times has the order of subjects, so less is at index 1 exactly when it was added above.
    const std::vector<StartupTimes> times = measureStartup(subjects, rounds);
    text.selfdoc.startup = times[0];
    if (text.less) text.less->startup = times[1];
    for (size_t i = 0; i < times.size(); ++i)
        if (times[i].missed > 0)
            progress(subjects[i].program.label + ": " + std::to_string(times[i].missed) +
                     " start-up runs never showed the first screen");
}

// Each size stands alone: when strip fails, the two stripped sizes stay empty and the others are
// still taken.
Sizes measureSizes(const Paths& paths, const Options& options) {
    Sizes sizes;
    const std::string stripped = options.workFolder + "/selfdoc-stub.stripped";
    const e2e::RunResult strip = e2e::runWithoutTerminal({"strip", "-o", stripped, paths.stub});
    if (strip.status == 0) {
        sizes.strippedStub = fileSize(stripped);
        // The manual is packed again into the stripped stub, so this size can be set beside that
        // of the shipped viewer.
        const std::string packed = options.workFolder + "/manual-viewer.stripped";
        if (pack(paths, stripped, paths.manual, packed)) sizes.packedStripped = fileSize(packed);
    } else {
        progress("strip failed: " + strip.standardError);
    }
    sizes.shippedViewer = fileSize(paths.viewer);
    // These stubs come from separate builds and may be absent, which leaves their sizes empty.
    sizes.staticX86Stub = fileSize(options.buildFolder + "/stubs/linux-x86_64/selfdoc-stub");
    sizes.staticArmStub = fileSize(options.buildFolder + "/stubs/linux-aarch64/selfdoc-stub");
    sizes.manualText = fileSize(paths.manual);
    const e2e::RunResult where = e2e::runWithoutTerminal({"sh", "-c", "command -v less"});
    // Cuts the newline after the path. When less is not found the output is empty, and so is the
    // path.
    const std::string lessPath = where.standardOutput.substr(0, where.standardOutput.find('\n'));
    if (!lessPath.empty()) sizes.lessProgram = fileSize(lessPath);
    return sizes;
}

// A selfdoc run that showed no screen, ended before its keys, or did not end on its quit key
// with status 0: a fault of the viewer, not a slow figure, so the run reports it in its exit status.
bool selfdocMisbehaved(const BenchResult& result) {
    bool misbehaved = false;
    // A run without an exit status also fails the test, as an empty optional never equals 0; it is
    // shown as -1. The reasons are tried from the most telling down: a stated problem, an early
    // end, then the status.
    const auto check = [&](const std::string& what, const ScriptRun& run) {
        if (run.problem.empty() && run.exitStatus == 0 && !run.endedBeforeKeys) return;
        const std::string why = !run.problem.empty() ? run.problem
                                : run.endedBeforeKeys ? "it ended before its first key"
                                                      : "exit status " + std::to_string(run.exitStatus.value_or(-1));
        progress("selfdoc misbehaved on " + what + ": " + why);
        misbehaved = true;
    };
    // Only selfdoc's runs are looked at; what less or most did has no effect on the exit status.
    for (const TextResult& text : result.texts) check(text.name, text.selfdoc.run);
    for (const TerminalTexts& terminal : result.otherTerminals)
        for (const TextResult& text : terminal.texts) check(text.name + " on " + terminal.term, text.selfdoc.run);
    check("the single keys", result.singleKeys.selfdoc);
    return misbehaved;
}

int run(const Options& options) {
    const Paths paths{options.buildFolder + "/selfdoc", options.buildFolder + "/selfdoc-pack",
                      options.buildFolder + "/selfdoc-stub", options.sourceFolder + "/content/manual.txt"};
    // An existing folder is fine, so runs can share one. mkdir makes the last level only: the
    // parent must be there.
    if (mkdir(options.workFolder.c_str(), 0777) != 0 && errno != EEXIST) {
        std::cerr << "selfdoc_bench: cannot make " << options.workFolder << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    // Looked for before anything is measured, so that a missing build ends the run at once and not
    // halfway through.
    for (const std::string& needed : {paths.viewer, paths.pack, paths.stub, paths.manual})
        if (!fileSize(needed)) {
            std::cerr << "selfdoc_bench: missing " << needed << "\n";
            return 1;
        }

    BenchResult result;
    result.smoke = options.smoke;
    result.machine = thisMachine();
    result.startupRounds = options.rounds;
    const bool withLess = lessAvailable();
    if (!withLess) progress("less is not installed: selfdoc only");
    const bool withMost = mostAvailable();
    if (!withMost) progress("most is not installed: it is left out");
    // With --no-instructions the tools are not even looked for, and the text below then says left
    // out instead of not installed.
    const bool instructions = options.instructions && callgrindAvailable();
    result.instructionMethod =
        instructions ? "callgrind (valgrind --tool=callgrind) with the viewer in the pseudo-terminal; per key "
                       "group from its live counters (callgrind_control -e Ir) after each group, per key overall as "
                       "(run with the script - run without keys) / keys"
                     : options.instructions ? "valgrind or callgrind_control is not installed"
                                            : "left out (--no-instructions)";

    // The texts: the shipped manual, a generated plain text, and the same dense with colour codes.
    const size_t budget = options.smoke ? 6000 : documentBudget;
    const std::string manual = readFile(paths.manual);
    const std::string plain = plainDocument(budget);
    const std::string colour = colourDocument(budget);
    const std::string plainFile = options.workFolder + "/plain.txt", colourFile = options.workFolder + "/colour.txt";
    const std::string plainViewer = options.workFolder + "/plain-viewer",
                      colourViewer = options.workFolder + "/colour-viewer";
    // The order of the tests is the order of the work: each text file must be written before it is
    // packed.
    if (!writeFile(plainFile, plain) || !writeFile(colourFile, colour) ||
        !pack(paths, paths.stub, plainFile, plainViewer) || !pack(paths, paths.stub, colourFile, colourViewer))
        return 1;
    const ScriptShape shape = options.smoke ? smokeScript : fullScript;
    // withLess belongs to the text here. It is false for the colour text, which therefore skips
    // less, most and the runs on the second terminal type.
    struct Text {
        std::string name, description, viewer, file, search;
        bool withLess;
    };
    const std::vector<Text> texts = {
        {"manual", "the shipped manual, " + describe(manual, false), paths.viewer, paths.manual,
         uniqueSearchWord(manual, 30), withLess},
        {"plain", "generated plain text, " + describe(plain, false), plainViewer, plainFile, plantedWord, withLess},
        {"colour", "generated text with dense colour codes, " + describe(colour, true), colourViewer, colourFile,
         plantedWord, false},
    };
    // A trace returns before any measurement, but uses the texts packed above, so --smoke shortens
    // the generated ones here too.
    if (!options.traceText.empty()) {
        // Two Downs, an Up, a PgDn, a PgUp and one of every other key, on the text named.
        const ScriptShape shortShape{2, 1, 1, 1};
        for (const Text& text : texts) {
            if (text.name != options.traceText) continue;
            std::cout << traceOf("selfdoc " + text.name,
                                 runScript(selfdocProgram(text.viewer),
                                           keyScript(ViewerKind::selfdoc, shortShape, text.search), ownProgram(),
                                           options.workFolder));
            // This is the outer withLess, not the text's own, so a trace of the colour text shows
            // less as well.
            if (withLess)
                std::cout << traceOf("less " + text.name,
                                     runScript(lessProgram(text.file),
                                               keyScript(ViewerKind::less, shortShape, text.search), ownProgram(),
                                               options.workFolder));
            return 0;
        }
        // Names are checked against the list of texts, hence only now; the status is that of a
        // wrong option.
        std::cerr << "selfdoc_bench: no text named " << options.traceText << " (manual, plain, colour)\n";
        return 2;
    }
    // Not an error: the search then runs with an empty word, and the measurements go on.
    if (texts[0].search.empty()) progress("the manual has no word of its own for the search: it finds nothing");
    for (const Text& text : texts) {
        progress("text " + text.name + " (search for " + text.search + ")");
        TextResult measured{text.name, text.description, text.search, {}, std::nullopt, std::nullopt};
        measured.selfdoc = measure(text.name, selfdocProgram(text.viewer),
                                   keyScript(ViewerKind::selfdoc, shape, text.search), options, instructions);
        if (text.withLess)
            measured.less = measure(text.name, lessProgram(text.file), keyScript(ViewerKind::less, shape, text.search),
                                    options, instructions);
        // most is measured only where less is, so without less it is left out even when installed.
        if (text.withLess && withMost)
            measured.most = measure(text.name, mostProgram(text.file), keyScript(ViewerKind::most, shape, text.search),
                                    options, instructions);
        // Must follow the runs above, whose first screens it waits for.
        measureStartupOf(measured, options.rounds);
        result.texts.push_back(std::move(measured));
    }

    // A terminal type without bce or ech, where a blank in a colour goes out as a space unless
    // the terminal's own background is that colour.
    for (const auto& [background, rgb] : {std::pair{"black", 0x000000u}, std::pair{"white", 0xFFFFFFu}}) {
        // One entry for each background, since the bytes sent depend on it.
        TerminalTexts tmux{"tmux-256color", background, {}};
        for (const Text& text : texts) {
            // Past this line less is known to be installed, so its run below needs no test of its
            // own.
            if (!text.withLess) continue;
            progress(text.name + " on " + tmux.term + ", " + background + " background");
            // program is a copy, so the terminal type, background and key strings set here stay
            // out of the other measurements.
            const auto onTmux = [&](Program program, ViewerKind kind) {
                program.term = tmux.term;
                program.defaultBackground = rgb;
                // As tmux sends them to its panes, and as its terminal type's key strings say.
                program.keyStrings = {{e2e::Key::home, "\x1B[1~"}, {e2e::Key::end, "\x1B[4~"}};
                progress(program.label + ": key script");
                // Instructions and start-up times stay empty: on this terminal the figures are the
                // key script's own and the bytes of the first screen.
                ViewerResult viewer{program,
                                    runScript(program, keyScript(kind, shape, text.search), ownProgram(), options.workFolder),
                                    {}, std::nullopt, std::nullopt};
                // Whether the background's answer is in by the first screen varies from start to start.
                if (kind == ViewerKind::selfdoc)
                    for (int start = 0; start < firstScreenStarts; ++start)
                        viewer.startBytesOverStarts.push_back(
                            runScript(program, {quitAction(kind)}, ownProgram(), options.workFolder).startBytes);
                if (!viewer.run.problem.empty()) progress(program.label + ": " + viewer.run.problem);
                return viewer;
            };
            TextResult measured{text.name, text.description, text.search,
                                onTmux(selfdocProgram(text.viewer), ViewerKind::selfdoc),
                                onTmux(lessProgram(text.file), ViewerKind::less), std::nullopt};
            tmux.texts.push_back(std::move(measured));
        }
        result.otherTerminals.push_back(std::move(tmux));
    }

    progress("the quit, " + std::to_string(options.rounds) + " rounds");
    // The same viewer file as the plain Esc subject; only the keyboardProtocol flag differs, so a
    // difference in time comes from the way the key is sent.
    Program underProtocol = selfdocProgram(paths.viewer);
    underProtocol.keyboardProtocol = true;
    std::vector<QuitSubject> quitters = {{"selfdoc, Esc", selfdocProgram(paths.viewer)},
                                         {"selfdoc, Esc under the keyboard protocol (CSI 27 u)", underProtocol}};
    if (withLess) quitters.push_back({"less, q", lessProgram(paths.manual)});
    result.quitTimes = measureQuit(quitters, options.rounds);

    // On the static viewer, as shipped, where it is built.
    const std::string staticStub = options.buildFolder + "/stubs/linux-x86_64/selfdoc-stub";
    // Falls back to the ordinary stub when the static one was not built, so the sizes below are
    // measured either way.
    const std::string sizedStub = fileSize(staticStub) ? staticStub : paths.stub;
    if (instructions)
        for (const size_t size : {size_t(1000), size_t(16000), size_t(60000)}) {
            progress("first screen of a plain text of " + std::to_string(size) + " bytes under callgrind");
            // In a smoke run the budget is 6000, so 16000 and 60000 both become 6000 while the
            // file names keep the size asked for.
            const std::string sized = shortLineDocument(std::min(size, budget));
            const std::string file = options.workFolder + "/plain-" + std::to_string(size) + ".txt";
            const std::string viewer = options.workFolder + "/plain-" + std::to_string(size) + "-viewer";
            // Unlike a viewer's problem, a failed write or packing here ends the run with no
            // report printed.
            if (!writeFile(file, sized) || !pack(paths, sizedStub, file, viewer)) return 1;
            // Records the bytes the text really has with CR LF, not the size asked for: the budget
            // also covers two bytes a line, and the last line that would not fit is dropped.
            FirstScreenAtSize at{documentCost(sized) - 2 * size_t(std::count(sized.begin(), sized.end(), '\n')), {}, {}};
            // Runs the program twice with nothing but the quit, first plainly for the reference
            // and then under callgrind, and keeps only the count up to the first screen. The false
            // means that these profiles are not kept, whatever --keep-profiles says.
            const auto firstScreen = [&](const Program& program) -> std::optional<uint64_t> {
                const std::vector<KeyAction> quitOnly = {quitAction(program.kind)};
                const ScriptRun reference = runScript(program, quitOnly, ownProgram(), options.workFolder);
                const std::string profile = options.workFolder + "/callgrind-size-" + program.label;
                return countInstructions(program, quitOnly, reference, profile, false).toFirstScreen;
            };
            at.selfdoc = firstScreen(selfdocProgram(viewer));
            if (withLess) at.less = firstScreen(lessProgram(file));
            result.firstScreenBySize.push_back(at);
        }

    progress("single keys on the manual");
    // These runs have their own script, apart from shape, so --smoke does not shorten them.
    result.singleKeys.selfdoc =
        runScript(selfdocProgram(paths.viewer), singleKeyScript(ViewerKind::selfdoc), ownProgram(), options.workFolder);
    if (withLess)
        result.singleKeys.less =
            runScript(lessProgram(paths.manual), singleKeyScript(ViewerKind::less), ownProgram(), options.workFolder);
    result.sizes = measureSizes(paths, options);
    progress("the manual for every machine beside the static viewer: start-up, " + std::to_string(options.rounds) +
             " rounds");
    result.any = measureAnyStartup(paths.pack, paths.manual, options.workFolder, options.rounds);
    // Only reported: a failure here leaves the other figures and the exit status as they are.
    if (!result.any->problem.empty()) progress(result.any->problem);

    const std::string markdown = markdownReport(result);
    const std::string json = jsonLine(result);
    // Both forms come from the same result and go to standard output in any case; the files named
    // by --markdown and --json are extra copies.
    std::cout << markdown << "\n" << json << std::endl;
    if (!options.markdownFile.empty()) writeFile(options.markdownFile, markdown);
    if (!options.jsonFile.empty()) writeFile(options.jsonFile, json + "\n");
    // Judged after the report is out, so a misbehaving viewer still leaves its figures to look at.
    return selfdocMisbehaved(result) ? 3 : 0;
}

}  // namespace
}  // namespace selfdoc::bench

int main(int argc, char** argv) {
    using namespace selfdoc::bench;
    // Tested ahead of parse, because the rest of such a command line is meant for launchMeasured.
    // The argc test keeps strcmp away from a missing argument.
    if (argc > 1 && std::strcmp(argv[1], launchOption) == 0) return launchMeasured(argc, argv);
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::cerr << usage;
        return 2;
    }
    return run(*options);
}
