// Why the pack tool cannot do something: one error type, returned in a Result in place of the
// value that could not be made.
#include "pack/pack_error.h"

namespace selfdoc {

PackError usageError(std::string message) {
    PackError error(std::move(message));
    error.fault = Fault::badUsage;
    return error;
}

PackError about(const std::string& file, PackError error) {
    if (error.file.empty()) error.file = file;
    for (PackError& next : error.more) next = about(file, std::move(next));
    return error;
}

std::string formatPackError(const PackError& error) {
    if (error.file.empty()) return error.message;
    std::string out = error.file;
    if (error.place.line > 0) out += ":" + std::to_string(error.place.line) + ":" + std::to_string(error.place.column);
    return out + ": " + error.message;
}

}  // namespace selfdoc
