// selfdoc-pack: turns a text file into a standalone viewer of it, checks a document, and
// reads back what a packed viewer carries.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pack/document_check.h"
#include "pack/document_packer.h"
#include "pack/dos_target.h"
#include "pack/file_io.h"
#include "pack/image_builder.h"
#include "pack/options.h"
#include "pack/utf8_transcoder.h"
#include "pack/viewer_binary.h"
#include "pack/viewer_info.h"

namespace {

using namespace selfdoc;

constexpr int exitBadDocument = 1;
constexpr int exitUsage = 2;
// Keeps a file read in the wrong encoding from flooding the terminal; pack counts the remainder in
// one line.
constexpr size_t problemsShown = 20;

// Stands in for the tool's own path when /proc/self/exe cannot be read; main sets it from argv[0].
const char* programPath = "selfdoc-pack";

// Messages go to standard error, so they never mix with text or reports sent to standard output.
void say(const std::string& message) { std::fprintf(stderr, "selfdoc-pack: %s\n", message.c_str()); }

int fail(const std::string& file, const std::string& message) {
    say(displayName(file) + ": " + message);
    return exitBadDocument;
}

int usageError(const std::string& message) {
    say(message);
    std::fputs("Try 'selfdoc-pack --help' for more information.\n", stderr);
    return exitUsage;
}

// The file `name` in the folder this tool runs from.
std::string besideThisTool(const char* name) {
    char self[4096];
    // readlink adds no NUL, so the string is built from the length n; a result of 0 or less falls
    // back to programPath. From "/opt/bin/selfdoc-pack" the name "selfdoc" gives
    // "/opt/bin/selfdoc". A path without a slash gives the bare name, which is then relative to
    // the current folder.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = n > 0 ? std::string(self, size_t(n)) : std::string(programPath);
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The -t title in code page 437, or the default: INPUT's file name, cut to fit and with
// '?' (or the replacement) for what code page 437 cannot show.
bool titleFor(const Options& options, std::string& title) {
    DecodeSettings settings{options.encoding, options.replacement};
    SourceProblem problem;
    if (options.title) {
        // A title given on the command line is never altered quietly: what cannot be encoded or
        // does not fit is a usage error, unlike the default title below.
        const std::optional<std::string> encoded = encodeTitle(*options.title, settings, problem);
        if (!encoded) {
            usageError("the title, character " + std::to_string(problem.place.column) + ": " + describeProblem(problem));
            return false;
        }
        // Measured after encoding, since the title row holds code page 437 bytes and a UTF-8
        // character may take several bytes before it becomes one.
        if (encoded->size() > titleLength) {
            usageError("the title is " + std::to_string(encoded->size()) + " characters; at most " +
                       std::to_string(titleLength) + " fit on the title row");
            return false;
        }
        title = *encoded;
        return true;
    }
    // Changes only this local copy, so the '?' applies to the file name and the document's own
    // characters are still reported.
    if (!settings.replacement) settings.replacement = uint8_t('?');
    // "-" names no file, so its title is empty; "docs/notes.txt" gives "notes.txt".
    const std::string name = options.input == "-" ? "" : baseName(options.input);
    title = encodeTitle(name, settings, problem).value_or("");
    if (title.size() > titleLength) title.resize(titleLength);
    return true;
}

// Reads INPUT as far as it can still fit; false (after saying why) when it cannot be read.
bool readDocument(const Options& options, std::string& input, bool& overLimit) {
    std::string error;
    // Too much input still counts as read, with overLimit set. The callers decide what that means:
    // pack fails, while check prints it as a finding.
    if (readInput(options.input, inputLimitFor(options.encoding), input, overLimit, error)) return true;
    fail(options.input, error);
    return false;
}

std::string tooLargeToRead(const Options& options) {
    return "the document is too large: it holds more than " + std::to_string(inputLimitFor(options.encoding)) +
           " bytes, which cannot fit the " + std::to_string(documentCapacity) +
           " bytes the data space holds for text and line table";
}

// Unlike readDocument, treats an input over the limit as a failure. On false the reason has been
// said already and binary is left as it was.
bool readViewer(const std::string& path, std::vector<uint8_t>& binary) {
    std::string bytes, error;
    bool overLimit = false;
    if (!readInput(path, viewerSizeLimit, bytes, overLimit, error)) {
        fail(path, error);
        return false;
    }
    if (overLimit) {
        fail(path, "too large to be a selfdoc viewer");
        return false;
    }
    binary.assign(bytes.begin(), bytes.end());
    return true;
}

// A DOS viewer carries the same image as the tail of its .COM program.
int writeDosViewer(const Options& options, const std::string& viewer, const std::vector<uint8_t>& binary,
                   const std::vector<uint8_t>& image) {
    // Looked at before packing so that a fault in the viewer is reported against the viewer; what
    // packDosViewer refuses is reported against INPUT.
    if (const DosLayout layout = findDosLayout(binary); !layout.error.empty()) return fail(viewer, layout.error);
    std::string error;
    const std::vector<uint8_t> program = packDosViewer(binary, image, error);
    if (program.empty()) return fail(options.input, error);
    const std::string_view bytes(reinterpret_cast<const char*>(program.data()), program.size());
    if (!writeFileWhole(options.output, bytes, 0666, error)) return fail(options.output, error);
    return 0;
}

// Settles title, document and image before it touches the viewer, and writes OUTPUT last, so a
// failure in an earlier step leaves an existing OUTPUT alone.
int pack(const Options& options) {
    std::string title;
    if (!titleFor(options, title)) return exitUsage;
    // Writing the viewer would otherwise replace the author's source text.
    if (sameFile(options.input, options.output))
        return usageError("OUTPUT is INPUT itself (" + displayName(options.output) + "); name another file");
    std::string input;
    bool overLimit = false;
    if (!readDocument(options, input, overLimit)) return exitBadDocument;
    if (overLimit) return fail(options.input, tooLargeToRead(options));

    const DecodedDocument document = decodeDocument(input, {options.encoding, options.replacement});
    const std::string file = displayName(options.input);
    // With 23 problems this prints 20, and the line after says "and 3 more".
    for (size_t k = 0; k < document.problems.size() && k < problemsShown; ++k)
        say(formatPackError(file, {document.problems[k].place, describeProblem(document.problems[k])}));
    if (document.problems.size() > problemsShown)
        say(file + ": and " + std::to_string(document.problems.size() - problemsShown) + " more");
    // One problem is enough to stop, because the decoded text then holds placeholders where
    // characters could not be packed.
    if (!document.problems.empty()) {
        // The first problem alone picks the hint. For bytes that are not UTF-8 the encoding is the
        // likelier cause, and describeProblem already suggests --encoding.
        if (document.problems.front().kind != SourceProblemKind::notUtf8)
            say(file + ": --replace CHAR puts CHAR in their place");
        return exitBadDocument;
    }
    ImageError imageError;
    const std::vector<uint8_t> image = buildImage(document.text, title, imageError);
    // An empty vector can only mean failure, since a finished image is always dataSpaceSize bytes.
    if (image.empty()) return fail(options.input, imageError.message);

    const bool dos = options.target == Target::dos;
    const std::string viewer =
        !options.viewer.empty() ? options.viewer : besideThisTool(dos ? "SELFDOC.COM" : "selfdoc");
    std::vector<uint8_t> binary;
    if (!readViewer(viewer, binary)) {
        // Said only when the default viewer was tried; a path the user gave needs no such hint.
        if (options.viewer.empty()) say("(name the viewer to copy with --viewer PATH)");
        return exitBadDocument;
    }
    if (dos) return writeDosViewer(options, viewer, binary, image);
    const DataSpaceLocation location = findDataSpace(binary);
    if (!location.error.empty()) return fail(viewer, location.error);
    // Changes the copy in memory, not the viewer file. The offset may be used only once
    // location.error is known to be empty.
    placeImage(binary, location.offset, image);
    std::string error;
    const std::string_view bytes(reinterpret_cast<const char*>(binary.data()), binary.size());
    // Asks for execute permission, as the result is a program to run here; the DOS program and
    // extracted text ask for 0666.
    if (!writeFileWhole(options.output, bytes, 0777, error)) return fail(options.output, error);
    return 0;
}

int check(const Options& options) {
    std::string title;
    // The title is not used further, but a bad one must fail here with the same status as in pack.
    if (!titleFor(options, title)) return exitUsage;
    std::string input;
    bool overLimit = false;
    if (!readDocument(options, input, overLimit)) return exitBadDocument;
    const std::string file = displayName(options.input);
    if (overLimit) {
        std::printf("%s\n", formatFinding(file, {{}, Severity::error, tooLargeToRead(options)}).c_str());
        return exitBadDocument;
    }
    const std::vector<Finding> findings = checkDocument(decodeDocument(input, {options.encoding, options.replacement}));
    for (const Finding& finding : findings) std::printf("%s\n", formatFinding(file, finding).c_str());
    // Printing findings does not by itself make the status 1; needsAttention decides that.
    return needsAttention(findings) ? exitBadDocument : 0;
}

// Shared by extract and info. False means the reason has been said, so callers just return the
// status.
bool readCarriedImage(const std::string& path, std::vector<uint8_t>& space) {
    std::vector<uint8_t> binary;
    if (!readViewer(path, binary)) return false;
    std::string error;
    space = carriedImage(binary, error);
    if (space.empty()) fail(path, error);
    return !space.empty();
}

// Writes the carried bytes unconverted: code page 437 with CR LF, whatever the encoding of the
// original input.
int extract(const Options& options) {
    std::vector<uint8_t> space;
    if (!readCarriedImage(options.input, space)) return exitBadDocument;
    const std::string text = extractText(space);
    std::string error;
    if (options.output.empty() || options.output == "-") {
        if (!writeStandardOutput(text, error)) return fail("standard output", error);
    } else if (!writeFileWhole(options.output, text, 0666, error)) {
        return fail(options.output, error);
    }
    return 0;
}

int info(const Options& options) {
    std::vector<uint8_t> space;
    if (!readCarriedImage(options.input, space)) return exitBadDocument;
    const std::string report = describeViewer(space);
    std::string error;
    if (!writeStandardOutput(report, error)) return fail("standard output", error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 0) programPath = argv[0];
    std::string error;
    const std::optional<Options> options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return usageError(error);
    switch (options->mode) {
    // Flushes because output is buffered: a full disk may show only then, and the status would
    // otherwise be 0.
    case Mode::help: return std::fputs(usageText, stdout) < 0 || std::fflush(stdout) != 0 ? exitBadDocument : 0;
    case Mode::version:
        return std::printf("selfdoc-pack %s\n", SELFDOC_VERSION) < 0 || std::fflush(stdout) != 0 ? exitBadDocument : 0;
    case Mode::pack: return pack(*options);
    case Mode::check: {
        const int status = check(*options);
        // A failed flush overrides even a status of 0, since the findings may not have reached the
        // reader.
        return std::fflush(stdout) != 0 ? exitBadDocument : status;
    }
    case Mode::extract: return extract(*options);
    case Mode::info: return info(*options);
    }
    // Reached only by a value outside Mode, as each enumerator returns above.
    return exitUsage;
}
