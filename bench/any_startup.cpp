// The manual as a viewer for every machine (--target any) beside the static x86-64 viewer: their
// sizes, and their start-up to the first complete screen in one run, taking turns.
#include "bench/any_startup.h"

#include <sys/stat.h>

#include <vector>

#include "bench/program.h"
#include "bench/screen_snapshot.h"
#include "bench/script_run.h"

namespace selfdoc::bench {

namespace {

// Packs one manual twice, as a static x86-64 viewer and as a viewer for any machine, then compares
// the two files by size and by the time to their first screen. The static viewer's settled first
// screen is the reference: the portable viewer must show the same one before anything is timed,
// and all three timed subjects are measured against it. The portable file is started through sh in
// two environments, one with a cache folder and one where no cache can be made. A failed packing
// or comparison returns early with its reason in problem.
std::optional<uint64_t> sizeOf(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    return uint64_t(status.st_size);
}

bool packed(const std::string& packTool, const std::string& target, const std::string& manual,
            const std::string& output, std::string& problem) {
    const e2e::RunResult result =
        e2e::runWithoutTerminal({packTool, "--target", target, "-t", "selfdoc benchmark", "-o", output, manual});
    if (result.status != 0) problem = "packing the manual for " + target + " failed: " + result.standardError;
    return result.status == 0;
}

// The screen the viewer shows first, settled.
std::optional<ScreenSnapshot> firstScreenOf(const Program& program) {
    e2e::Terminal terminal(terminalFor(program, {}, e2e::Milliseconds{100}));
    if (!terminal.started() || !waitForFirstScreen(terminal)) return std::nullopt;
    // Taken before the quit keys go out, as those may change or clear the screen.
    const ScreenSnapshot screen = ScreenSnapshot::of(terminal);
    for (const Press& press : quitAction(program.kind).presses) send(terminal, press);
    terminal.waitExit();
    return screen;
}

}  // namespace

AnyStartup measureAnyStartup(const std::string& packTool, const std::string& manual, const std::string& workFolder,
                             int rounds) {
    AnyStartup figures;
    const std::string plain = workFolder + "/manual-linux-x86_64", any = workFolder + "/MANUAL.EXE";
    // The second packing is skipped when the first fails, so problem names the target that failed
    // first.
    if (!packed(packTool, "linux-x86_64", manual, plain, figures.problem) ||
        !packed(packTool, "any", manual, any, figures.problem))
        return figures;
    figures.staticSize = sizeOf(plain);
    figures.anySize = sizeOf(any);
    Program staticViewer = selfdocProgram(plain);
    // Both start from the same packed file; only label, command and environment tell them apart.
    Program cached = selfdocProgram(any), uncached = selfdocProgram(any);
    cached.label = "selfdoc --target any, cached";
    cached.command = {"sh", any};
    cached.environment = {{"XDG_CACHE_HOME", workFolder + "/any-cache"}};
    uncached.label = "selfdoc --target any, no cache";
    uncached.command = {"sh", any};
    // /dev/null is not a folder, so nothing can be created below it and the cache stays out of
    // reach.
    uncached.environment = {{"XDG_CACHE_HOME", "/dev/null/no-cache"}};
    // Tested for emptiness before the comparison below, because two empty optionals compare equal
    // and two viewers that showed nothing would pass as a match.
    const std::optional<ScreenSnapshot> first = firstScreenOf(staticViewer);
    // The run that fills the cache, and shows the same first screen.
    if (!first || firstScreenOf(cached) != first) {
        figures.problem = "the viewer for every machine did not show the static viewer's first screen";
        return figures;
    }
    // The results are read back by position, so the order of subjects here must stay that of the
    // three assignments below.
    const std::vector<StartupTimes> times =
        measureStartup({{staticViewer, *first}, {cached, *first}, {uncached, *first}}, rounds);
    figures.staticViewer = times[0];
    figures.cached = times[1];
    figures.uncached = times[2];
    return figures;
}

}  // namespace selfdoc::bench
