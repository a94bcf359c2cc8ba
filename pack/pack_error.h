// Why the pack tool cannot do something: one error type, returned in a Result in place of the
// value that could not be made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace selfdoc {

// A place in the input: 1-based line and column. Columns count characters, which are
// also the bytes of the packed line, since every character becomes one byte. Line 0: no place.
struct SourcePlace {
    size_t line = 0;
    size_t column = 0;
    friend bool operator==(const SourcePlace&, const SourcePlace&) = default;
};

// Whose fault it is, which sets the exit status.
enum class Fault : uint8_t {
    badFile,   // a document, viewer or output that does not do: exit status 1
    badUsage,  // the command line: exit status 2
};

// A message about a file, at a place in it where there is one, or about the command line.
// `more` is what is said after it: further problems, a hint.
struct PackError {
    PackError() = default;
    explicit PackError(std::string text, SourcePlace at = {}) : message(std::move(text)), place(at) {}

    std::string message;
    SourcePlace place;
    std::string file;  // as messages show it; empty: none
    Fault fault = Fault::badFile;
    std::vector<PackError> more;
};

PackError usageError(std::string message);

// The error, and what is said after it, said about `file` where they name no file yet.
PackError about(const std::string& file, PackError error);

// "FILE:LINE:COLUMN: message", "FILE: message", or the message alone when it names no file.
std::string formatPackError(const PackError& error);

// A value, or the error that kept it from being made.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(PackError error) : state_(std::move(error)) {}

    explicit operator bool() const { return state_.index() == 0; }
    const T& operator*() const { return std::get<0>(state_); }
    T& operator*() { return std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    const PackError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, PackError> state_;
};

// What a step that makes no value gives back when it is done.
struct Done {};
using Status = Result<Done>;

}  // namespace selfdoc
