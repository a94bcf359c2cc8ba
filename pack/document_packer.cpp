// The whole pack path for one document: input bytes and a title in, a data space image out.
#include "pack/document_packer.h"

#include "pack/image_builder.h"

namespace selfdoc {

// A line of 0 stands for no place, since places found in the input count from 1.
std::string formatPackError(std::string_view file, const PackError& error) {
    std::string out(file);
    if (error.place.line > 0) out += ":" + std::to_string(error.place.line) + ":" + std::to_string(error.place.column);
    return out + ": " + error.message;
}

std::vector<uint8_t> packDocument(std::string_view input, std::string_view title, const DecodeSettings& settings,
                                  PackError& error) {
    // Checked before decoding, so an input that cannot fit costs no decoding work.
    if (input.size() > inputLimitFor(settings.encoding)) {
        error = {{}, "the document is too large: more than " + std::to_string(inputLimitFor(settings.encoding)) +
                         " bytes cannot fit the " + std::to_string(documentCapacity) +
                         " bytes the data space holds for text and line table"};
        return {};
    }
    const DecodedDocument document = decodeDocument(input, settings);
    // The decoder leaves '?' where a character could not be packed, so the text would still build;
    // testing the problems first keeps such a text out of an image.
    if (!document.problems.empty()) {
        error = {document.problems.front().place, describeProblem(document.problems.front())};
        return {};
    }
    ImageError imageError;
    std::vector<uint8_t> space = buildImage(document.text, title, imageError);
    // error is written only on failure, so callers must judge success by whether the returned
    // vector is empty.
    if (space.empty()) error = {{}, imageError.message};
    return space;
}

}  // namespace selfdoc
