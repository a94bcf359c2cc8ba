// selfdoc-pack: turns a text file into a standalone viewer of it.
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pack/image_builder.h"
#include "pack/viewer_binary.h"

namespace {

constexpr int exitBadDocument = 1;
constexpr int exitUsage = 2;

const char* const usageText =
    "Usage: selfdoc-pack [OPTIONS] INPUT -o OUTPUT\n"
    "Makes OUTPUT, a standalone viewer that shows the text file INPUT (- reads standard input).\n"
    "\n"
    "  -t, --title TEXT       banner on the top row, at most 80 characters (default: INPUT's name)\n"
    "      --encoding cp437   take INPUT's bytes as code page 437 text, as they are\n"
    "  -o, --output OUTPUT    the viewer to write (replaced only once it is complete)\n"
    "      --viewer PATH      the viewer to copy (default: the selfdoc beside this tool)\n"
    "  -h, --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "Line ends CR LF, LF and CR all become CR LF. Exit status: 0 done, 1 bad document or\n"
    "file, 2 bad usage.\n";

struct Options {
    std::string input;
    std::string output;
    std::string title;
    bool haveTitle = false;
    std::string encoding = "cp437";
    std::string viewer;
};

int fail(int status, const std::string& place, const std::string& message) {
    if (place.empty())
        std::fprintf(stderr, "selfdoc-pack: %s\n", message.c_str());
    else
        std::fprintf(stderr, "selfdoc-pack: %s: %s\n", place.c_str(), message.c_str());
    return status;
}

int usageError(const std::string& message) {
    fail(exitUsage, "", message);
    std::fprintf(stderr, "Try 'selfdoc-pack --help' for more information.\n");
    return exitUsage;
}

bool readAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, size_t(n));
    }
}

// Reads a whole regular file or stream; on failure says why in `error`.
bool readFile(const std::string& path, std::string& out, std::string& error) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? 0 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        if (!standardInput) close(fd);
        error = "is a directory";
        return false;
    }
    const bool ok = readAll(fd, out);
    if (!ok) error = std::strerror(errno);
    if (!standardInput) close(fd);
    return ok;
}

std::string defaultViewer() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "selfdoc";
    std::string path(self, size_t(n));
    const size_t slash = path.rfind('/');
    return path.substr(0, slash + 1) + "selfdoc";
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Writes a temporary file beside `path` and renames it over `path` once complete.
bool writeExecutable(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string temporary = directory + ".selfdoc-pack.XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = writeAll(fd, bytes) && fchmod(fd, 0777 & ~mask) == 0 && fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    if (close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

// Returns 0 when options were read, else the exit status to end with (-1: done, exit 0).
int parseOptions(int argc, char** argv, Options& options) {
    enum { optionEncoding = 256, optionViewer, optionVersion };
    static const option longOptions[] = {
        {"title", required_argument, nullptr, 't'},
        {"output", required_argument, nullptr, 'o'},
        {"encoding", required_argument, nullptr, optionEncoding},
        {"viewer", required_argument, nullptr, optionViewer},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, optionVersion},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, ":t:o:h", longOptions, nullptr)) != -1) {
        switch (c) {
        case 't': options.title = optarg; options.haveTitle = true; break;
        case 'o': options.output = optarg; break;
        case optionEncoding: options.encoding = optarg; break;
        case optionViewer: options.viewer = optarg; break;
        case 'h': std::fputs(usageText, stdout); return -1;
        case optionVersion: std::printf("selfdoc-pack %s\n", SELFDOC_VERSION); return -1;
        case ':': return usageError(std::string("option '") + argv[optind - 1] + "' needs a value");
        default: return usageError(std::string("unknown option '") + argv[optind - 1] + "'");
        }
    }
    if (options.encoding != "cp437")
        return usageError("unknown encoding '" + options.encoding + "' (this build knows cp437)");
    if (optind == argc) return usageError("no INPUT given");
    if (argc - optind > 1) return usageError("more than one INPUT given");
    options.input = argv[optind];
    if (options.output.empty()) return usageError("no OUTPUT given (use -o OUTPUT)");
    if (options.viewer.empty()) options.viewer = defaultViewer();
    if (!options.haveTitle) options.title = options.input == "-" ? "" : baseName(options.input);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selfdoc;
    Options options;
    if (const int status = parseOptions(argc, argv, options); status != 0) return status < 0 ? 0 : status;

    std::string input, error;
    if (!readFile(options.input, input, error)) return fail(exitBadDocument, options.input, error);
    std::string viewerBytes;
    if (!readFile(options.viewer, viewerBytes, error)) return fail(exitBadDocument, options.viewer, error);
    std::vector<uint8_t> binary(viewerBytes.begin(), viewerBytes.end());
    const DataSpaceLocation location = findDataSpace(binary);
    if (!location.error.empty()) return fail(exitBadDocument, options.viewer, location.error);

    ImageError imageError;
    const std::vector<uint8_t> image = buildImage(normaliseLineEnds(input), options.title, imageError);
    if (image.empty()) return fail(exitBadDocument, options.input, imageError.message);
    placeImage(binary, location.offset, image);
    if (!writeExecutable(options.output, binary, error)) return fail(exitBadDocument, options.output, error);
    return 0;
}
