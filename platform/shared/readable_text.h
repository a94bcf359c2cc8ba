// The text a viewer carries, written out for the reader's own system: each code page 437 byte
// as its glyph in UTF-8 (NUL stays NUL, so that the text packs back the same), each CR LF as
// the system's line end. It is what selfdoc-pack --extract --encoding utf-8 gives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console.h"

namespace selfdoc {

class ReadableText {
public:
    explicit ReadableText(bool crlf) : crlf_(crlf) {}

    // Converts bytes from `in` into `out` (room for at least 4 bytes) until one of them runs
    // out; `used` says how many of `in` were taken, the result how many of `out` were made.
    // A CR at the end of `in` is held until the next call tells whether LF follows.
    size_t convert(const uint8_t* in, size_t count, size_t& used, uint8_t* out, size_t room);
    // What a held CR becomes when nothing follows it; up to 3 bytes into out.
    size_t finish(uint8_t* out);

private:
    bool crlf_;
    bool heldCarriageReturn_ = false;
};

// The file services with T's text written as ReadableText for the names `readable` picks
// (the others, printer ports for one, get the carried bytes exactly). Over the face's own file
// services by their type, so that the calls to them stay direct.
template <class Files>
class ReadableTextFiles final : public FileService {
public:
    ReadableTextFiles(Files& files, bool crlf, bool (*readable)(const char* name))
        : files_(files), crlf_(crlf), readable_(readable) {}

    int16_t createFile(const char* name) override { return opened(name, files_.createFile(name)); }
    int16_t openFile(const char* name) override { return opened(name, files_.openFile(name)); }
    const char* describeFailure(int16_t failure) override { return files_.describeFailure(failure); }

    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override {
        if (handle != textHandle_) return files_.writeFile(handle, bytes, count);
        uint8_t converted[1024];
        for (size_t done = 0; done < count;) {
            size_t used = 0;
            const size_t made = text_.convert(bytes + done, count - done, used, converted, sizeof converted);
            done += used;
            if (made == 0) continue;
            if (const int16_t failed = files_.writeFile(handle, converted, uint16_t(made)); failed != 0) return failed;
        }
        return 0;
    }

    int16_t closeFile(int16_t handle) override {
        if (handle == textHandle_) {
            textHandle_ = -1;
            uint8_t rest[4];
            if (const size_t made = text_.finish(rest); made > 0) {
                if (const int16_t failed = files_.writeFile(handle, rest, uint16_t(made)); failed != 0) {
                    files_.closeFile(handle);
                    return failed;
                }
            }
        }
        return files_.closeFile(handle);
    }

private:
    int16_t opened(const char* name, int16_t handle) {
        if (handle >= 0 && readable_(name)) {
            textHandle_ = handle;
            text_ = ReadableText(crlf_);
        }
        return handle;
    }

    Files& files_;
    bool crlf_;
    bool (*readable_)(const char* name);
    int16_t textHandle_ = -1;  // the file being written as readable text
    ReadableText text_{false};
};

}  // namespace selfdoc
