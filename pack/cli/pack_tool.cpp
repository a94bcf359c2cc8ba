// What each mode of selfdoc-pack does with its files: pack, check, extract and info.
#include "pack/cli/pack_tool.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "pack/checks/document_check.h"
#include "pack/cli/file_io.h"
#include "pack/cli/viewer_info.h"
#include "pack/image/document_packer.h"
#include "pack/image/image_builder.h"
#include "pack/reading/input_kind.h"
#include "pack/reading/markup_scan.h"
#include "pack/reading/utf8_transcoder.h"
#include "pack/targets/any_target.h"
#include "pack/targets/dos_target.h"
#include "pack/targets/viewer_binary.h"

namespace selfdoc {

namespace {

using Bytes = std::vector<uint8_t>;

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string_view asText(const Bytes& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The -t title in code page 437, or the default: INPUT's file name, cut to fit and with
// '?' (or the replacement) for what code page 437 cannot show.
Result<std::string> titleFor(const Options& options, DecodeSettings settings) {
    if (options.title) {
        const Result<std::string> encoded = encodeTitle(*options.title, settings);
        if (!encoded)
            return usageError("the title, character " + std::to_string(encoded.error().place.column) + ": " +
                              encoded.error().message);
        if (encoded->size() > titleLength)
            return usageError("the title is " + std::to_string(encoded->size()) + " characters; at most " +
                              std::to_string(titleLength) + " fit on the title row");
        return encoded;
    }
    if (!settings.replacement) settings.replacement = uint8_t('?');
    const std::string name = options.input == "-" ? "" : withoutGzipEnding(baseName(options.input));
    const Result<std::string> encoded = encodeTitle(name, settings);
    std::string title = encoded ? *encoded : std::string();
    if (title.size() > titleLength) title.resize(titleLength);
    return title;
}

// A file's bytes, read up to one past `limit`; its errors are said about it.
Result<std::string> readFile(const std::string& path, size_t limit) {
    Result<std::string> bytes = readInput(path, limit);
    if (!bytes) return about(displayName(path), bytes.error());
    return bytes;
}

// INPUT's text: gzip read through, a binary file refused unless an encoding asks for its bytes.
Result<std::string> readDocumentInput(const Options& options, const DecodeSettings& settings) {
    const size_t limit = inputLimitFor(settings);
    Result<std::string> bytes = readFile(options.input, limit);
    if (!bytes) return bytes;
    // Too large to fit whatever it holds: said before anything about what it holds.
    if (bytes->size() > limit) return about(displayName(options.input), PackError(tooLargeToRead(settings)));
    Result<std::string> text = textOfInput(std::move(*bytes), limit, options.encoding != Encoding::automatic);
    if (!text) return about(displayName(options.input), text.error());
    return text;
}

Result<Bytes> readViewer(const std::string& path) {
    const Result<std::string> bytes = readFile(path, viewerSizeLimit);
    if (!bytes) return bytes.error();
    if (bytes->size() > viewerSizeLimit) return about(displayName(path), PackError("too large to be a selfdoc viewer"));
    return Bytes(bytes->begin(), bytes->end());
}

Status writeFile(const std::string& path, std::string_view bytes, unsigned mode) {
    const Status written = writeFileWhole(path, bytes, mode);
    if (!written) return about(displayName(path), written.error());
    return written;
}

Status writeToStandardOutput(std::string_view bytes) {
    const Status written = writeStandardOutput(bytes);
    if (!written) return about("standard output", written.error());
    return written;
}

// The viewer to copy: the one named, else the target's stub in the build tree beside this
// tool, else the installed one.
std::string stubPath(const ViewerTarget& target, const std::string& toolFolder) {
    const std::string_view stub = target.stubName;
    const std::string beside = toolFolder + std::string(stub);
    if (access(beside.c_str(), F_OK) == 0) return beside;
    const std::string_view file = stub.substr(stub.rfind('/') + 1);
    return toolFolder + "../libexec/selfdoc/" + std::string(target.name) + "/" + std::string(file);
}

std::string viewerPath(const Options& options, const std::string& toolFolder) {
    if (!options.viewer.empty()) return options.viewer;
    return stubPath(*options.target, toolFolder);
}

// A viewer that cannot be read when none was named gets a hint after its error.
Result<Bytes> viewerToCopy(const Options& options, const std::string& path) {
    Result<Bytes> viewer = readViewer(path);
    if (viewer || !options.viewer.empty()) return viewer;
    PackError error = viewer.error();
    error.more.emplace_back("(name the viewer to copy with --viewer PATH)");
    return error;
}

Result<Bytes> viewerCarrying(const Bytes& viewer, const Bytes& image, const Options& options,
                             const std::string& viewerName) {
    if (const Status usable = options.target->usable(viewer); !usable) return about(viewerName, usable.error());
    Result<Bytes> program = options.target->carry(viewer, image);
    if (!program) return about(displayName(options.input), program.error());
    return program;
}

// A target that joins the viewers of others, made from their stubs.
Result<Bytes> joinedViewerCarrying(const Bytes& image, const Options& options, const std::string& toolFolder) {
    if (!options.viewer.empty())
        return usageError("--target " + std::string(options.target->name) +
                          " is made from the stubs of the targets it joins; --viewer names one viewer");
    std::vector<Bytes> viewers;
    for (const std::string_view name : options.target->joins) {
        const ViewerTarget& target = *findTarget(name);
        const std::string path = stubPath(target, toolFolder);
        Result<Bytes> viewer = viewerToCopy(options, path);
        if (!viewer) return viewer.error();
        if (const Status usable = target.usable(*viewer); !usable) return about(displayName(path), usable.error());
        viewers.push_back(std::move(*viewer));
    }
    Result<Bytes> program = options.target->join(viewers, image);
    if (!program) return about(displayName(options.input), program.error());
    return program;
}

Result<Bytes> readCarriedImage(const std::string& path) {
    const Result<Bytes> viewer = readViewer(path);
    if (!viewer) return viewer.error();
    // A file of no known target is read as a Unix viewer, whose reading says what it lacks.
    const ViewerTarget* target = targetOf(*viewer);
    Result<Bytes> space = (target != nullptr ? *target : defaultTarget()).carried(*viewer);
    if (!space) return about(displayName(path), space.error());
    return space;
}

Result<Bytes> programCarrying(const Bytes& image, const Options& options, const std::string& toolFolder) {
    if (options.target->join != nullptr) return joinedViewerCarrying(image, options, toolFolder);
    const std::string viewer = viewerPath(options, toolFolder);
    const Result<Bytes> binary = viewerToCopy(options, viewer);
    if (!binary) return binary.error();
    return viewerCarrying(*binary, image, options, displayName(viewer));
}

// Code page 437 text with CR LF line ends as UTF-8 glyphs with LF line ends.
std::string asUtf8WithLf(std::string_view text) {
    std::string out;
    for (const TextLine& line : textLines(text)) {
        // NUL stays NUL (the screen shows it blank), so that the text packs back the same.
        for (const char b : line.content) out += b == '\0' ? std::string(1, '\0') : cp437ToUtf8(std::string_view(&b, 1));
        out += '\n';
    }
    return out;
}

// What the author should know of a document that packs, on standard error.
void tellAuthor(const std::string& file, const DecodedDocument& document) {
    for (const Finding& finding : findingsToldWhenPacking(checkDocument(document)))
        std::fprintf(stderr, "selfdoc-pack: %s\n", formatFinding(file, finding).c_str());
}

}  // namespace

// The settings are worked out once, and the document decoded once, for the image and for
// what the author is told.
Status packViewer(const Options& options, const std::string& toolFolder) {
    const DecodeSettings settings = decodeSettingsFor(options);
    const Result<std::string> title = titleFor(options, settings);
    if (!title) return title.error();
    if (sameFile(options.input, options.output))
        return usageError("OUTPUT is INPUT itself (" + displayName(options.output) +
                          (options.input == "-" ? ", read as standard input" : "") + "); name another file");
    const Result<std::string> input = readDocumentInput(options, settings);
    if (!input) return input.error();
    const DecodedDocument document = decodeDocument(*input, settings);
    const Result<Bytes> image = packDecoded(document, *title, settings);
    if (!image) return about(displayName(options.input), image.error());

    const Result<Bytes> program = programCarrying(*image, options, toolFolder);
    if (!program) return program.error();
    if (const Status written = writeFile(options.output, asText(*program), options.target->fileMode); !written)
        return written;
    if (options.target->join != nullptr)
        std::printf("%s\n", anyNamingAdvice(displayName(options.output)).c_str());
    else if (isDosExe(*program))
        std::printf("%s: written as an MZ program (.EXE): the document is more than a .COM program holds\n",
                    displayName(options.output).c_str());
    tellAuthor(displayName(options.input), document);
    return Done{};
}

Result<Verdict> checkInput(const Options& options) {
    const DecodeSettings settings = decodeSettingsFor(options);
    if (const Result<std::string> title = titleFor(options, settings); !title) return title.error();
    const Result<std::string> input = readDocumentInput(options, settings);
    if (!input) return input.error();
    const std::string file = displayName(options.input);
    if (input->size() > inputLimitFor(settings)) {
        std::printf("%s\n", formatFinding(file, {{}, Severity::error, tooLargeToRead(settings)}).c_str());
        return Verdict::needsAttention;
    }
    const std::vector<Finding> findings = bySeverity(checkDocument(decodeDocument(*input, settings)));
    for (const Finding& finding : findings) std::printf("%s\n", formatFinding(file, finding).c_str());
    std::printf("%s\n", findingsSummary(findings).c_str());
    return needsAttention(findings) ? Verdict::needsAttention : Verdict::clean;
}

Status extractDocument(const Options& options) {
    const Result<Bytes> space = readCarriedImage(options.input);
    if (!space) return space.error();
    const std::string carried = extractText(*space);
    const std::string text = options.encoding == Encoding::utf8 ? asUtf8WithLf(carried) : carried;
    if (options.output.empty() || options.output == "-") return writeToStandardOutput(text);
    return writeFile(options.output, text, 0666);
}

Status showViewerInfo(const Options& options) {
    const Result<Bytes> space = readCarriedImage(options.input);
    if (!space) return space.error();
    return writeToStandardOutput(describeViewer(*space));
}

}  // namespace selfdoc
