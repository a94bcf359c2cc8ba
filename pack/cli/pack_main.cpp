// selfdoc-pack: turns a text file into a standalone viewer of it, checks a document, and
// reads back what a packed viewer carries.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pack/cli/options.h"
#include "pack/cli/pack_tool.h"
#include "pack/pack_error.h"

namespace {

using namespace selfdoc;

constexpr int exitBadFile = 1;
constexpr int exitUsage = 2;

void say(const std::string& message) { std::fprintf(stderr, "selfdoc-pack: %s\n", message.c_str()); }

// Says the error and what follows it; returns the exit status it calls for.
int report(const PackError& error) {
    say(formatPackError(error));
    for (const PackError& next : error.more) say(formatPackError(next));
    if (error.fault == Fault::badFile) return exitBadFile;
    std::fputs("Try 'selfdoc-pack --help' for more information.\n", stderr);
    return exitUsage;
}

int statusOf(const Status& done) { return done ? 0 : report(done.error()); }

// The folder this tool runs from, with its final slash, where the viewers it copies lie.
std::string toolFolder(const char* programPath) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path = n > 0 ? std::string(self, size_t(n)) : std::string(programPath);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int check(const Options& options) {
    const Result<Verdict> verdict = checkInput(options);
    const int status = !verdict ? report(verdict.error()) : *verdict == Verdict::clean ? 0 : exitBadFile;
    return std::fflush(stdout) != 0 ? exitBadFile : status;
}

int writeToStandardOutput(const char* text) {
    return std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0 ? exitBadFile : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* programPath = argc > 0 ? argv[0] : "selfdoc-pack";
    const Result<Options> options = parseOptions(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    if (!options) return report(options.error());
    switch (options->mode) {
    case Mode::help: return writeToStandardOutput(usageText);
    case Mode::version: return writeToStandardOutput(("selfdoc-pack " SELFDOC_VERSION "\n"));
    case Mode::pack: return statusOf(packViewer(*options, toolFolder(programPath)));
    case Mode::check: return check(*options);
    case Mode::extract: return statusOf(extractDocument(*options));
    case Mode::info: return statusOf(showViewerInfo(*options));
    }
    return exitUsage;
}
