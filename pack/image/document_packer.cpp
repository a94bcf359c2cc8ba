// The whole pack path for one document: input bytes and a title in, a data space image out.
#include "pack/image/document_packer.h"

#include "pack/image/document_size.h"
#include "pack/image/image_builder.h"

namespace selfdoc {

namespace {

// Problems named one by one; the rest are counted.
constexpr size_t problemsShown = 20;

PackError unpackable(const std::vector<SourceProblem>& problems) {
    const auto errorFor = [](const SourceProblem& problem) {
        return PackError(describeProblem(problem), problem.place);
    };
    PackError error = errorFor(problems.front());
    for (size_t k = 1; k < problems.size() && k < problemsShown; ++k) error.more.push_back(errorFor(problems[k]));
    if (problems.size() > problemsShown)
        error.more.emplace_back("and " + std::to_string(problems.size() - problemsShown) + " more");
    if (problems.front().kind != SourceProblemKind::notUtf8)
        error.more.emplace_back("--replace CHAR puts CHAR in their place");
    return error;
}

}  // namespace

std::string tooLargeToRead(const DecodeSettings& settings) {
    return "the document is too large: it holds more than " + std::to_string(inputLimitFor(settings)) +
           " bytes as written, which cannot fit the " + std::to_string(documentCapacity) +
           " bytes the data space holds for text and line table, whatever --tabs 0 and --wrap do";
}

Result<std::vector<uint8_t>> packDocument(std::string_view input, std::string_view title,
                                          const DecodeSettings& settings) {
    if (input.size() > inputLimitFor(settings)) return PackError{tooLargeToRead(settings)};
    return packDecoded(decodeDocument(input, settings), title, settings);
}

Result<std::vector<uint8_t>> packDecoded(const DecodedDocument& document, std::string_view title,
                                         const DecodeSettings& settings) {
    // Size first: no character needs mending in a text that cannot fit anyway.
    if (const std::optional<std::string> tooLarge = tooLargeMessage(document)) return PackError(*tooLarge);
    if (!document.problems.empty()) return unpackable(document.problems);
    Result<std::vector<uint8_t>> image = buildImage(document.text, title);
    if (!image && settings.format == InputFormat::markdown)
        return PackError("rendered from Markdown, " + image.error().message);
    return image;
}

}  // namespace selfdoc
