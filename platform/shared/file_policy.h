// How T writes on every face with files: what a name may take, and an old file kept whole until
// the new content is whole, over a few primitives each system gives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console.h"

namespace selfdoc {

// Failures the policy tells in its own words; a system's own failures are minus its error codes.
namespace file_refusal {
inline constexpr int16_t printer = -0x7000;  // the printer's problem, in the system's words
inline constexpr int16_t runningViewer = -0x7001;
inline constexpr int16_t noReader = -0x7002;
inline constexpr int16_t socket = -0x7003;
inline constexpr int16_t directory = -0x7004;
inline constexpr int16_t blockDevice = -0x7005;
inline constexpr int16_t tooManyOpen = -0x7006;
inline constexpr int16_t notOpen = -0x7007;
inline constexpr int16_t terminal = -0x7009;
inline constexpr int16_t tooLongInPlace = -0x700A;
// Said by a system's createNew when the name is taken; never reaches the viewer.
inline constexpr int16_t exists = -0x7008;
}  // namespace file_refusal

// The policy's words for one of its own failures, or nullptr for a system's.
const char* describeRefusal(int16_t failure);

// 1 or 2 when name is LPT1 or LPT2 in any letter case, else 0.
int printerPortNumber(const char* name);

// How an open name is written, and what closing it does.
enum class WriteKind : uint8_t {
    created,    // made by this create: removed unless written completely
    replacing,  // a temporary that takes the name's place once complete
    inPlace,    // an existing regular file, rewritten at the close from the whole text, its room reserved first
    device,     // a character device or a pipe with a reader: written as it is
    printer,
};

// The text of the one file written in place, held until the close, when its whole length is
// known: the viewer's text (at most 64 KB) with each byte as up to three bytes of UTF-8. Plain
// zeroed data, so that it takes no room in any viewer's file.
inline constexpr uint32_t inPlaceRoom = 3 * 0x10000;
extern uint8_t inPlaceText[inPlaceRoom];

// What a system's openExisting found.
struct ExistingFile {
    bool regular = false;
    uint32_t links = 1;
};

// The primitives the policy writes through, declared once here and defined by each face for its
// Native state (Native::File: what one open name needs, its handle, names and printer job).
// Every failure is negative, 0 is done.
template <typename Native>
class FileSystem {
public:
    using File = typename Native::File;

    template <typename... Arguments>
    explicit FileSystem(Arguments... arguments) : native(arguments...) {}

    // The name is this program's own file.
    bool isRunningViewer(const char* name);
    // A new file, or file_refusal::exists.
    int16_t createNew(const char* name, File& file);
    // An existing name for writing; creating: as a create does it, through a link to a missing file.
    int16_t openExisting(const char* name, bool creating, File& file, ExistingFile& found);
    // True when file is now a new temporary that takes the place of the file it was (now closed)
    // at commit; false leaves file as it was.
    bool replaceThroughTemporary(const char* name, File& file);
    // Room for length bytes from the file's start, failing before anything of its content changes.
    int16_t reserve(File& file, uint64_t length);
    int16_t write(File& file, const uint8_t* bytes, uint16_t count);
    void cut(File& file, uint64_t length);
    int16_t close(File& file);
    // After close: the name createNew made is removed.
    void removeCreated(File& file);
    // The temporary, on disk and closed, takes the file's place; on a failure it is removed.
    int16_t commitReplacement(File& file);
    // The temporary is closed and removed.
    void dropReplacement(File& file);
    int16_t startPrinter(int port, File& file);
    int16_t writePrinter(File& file, const uint8_t* bytes, uint16_t count);
    // Ends the job: taken by the printer, or, failed, given up.
    int16_t finishPrinter(File& file, bool failed);
    // One of the system's own failures, or file_refusal::printer, in words.
    const char* describe(int16_t failure);

    Native native;
};

// The file services: the name's kind of write chosen once, for every face with files.
template <typename Native>
class FilePolicy final : public FileService {
public:
    template <typename... Arguments>
    explicit FilePolicy(Arguments... arguments) : system_(arguments...) {}
    ~FilePolicy() {
        for (Slot& slot : open_)
            if (slot.used) finish(slot);
    }
    FilePolicy(const FilePolicy&) = delete;
    FilePolicy& operator=(const FilePolicy&) = delete;

    static constexpr int16_t printerFailure = file_refusal::printer;

    int16_t createFile(const char* name) override { return open(name, true); }
    int16_t openFile(const char* name) override { return open(name, false); }
    int16_t writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override;
    int16_t closeFile(int16_t handle) override;
    const char* describeFailure(int16_t failure) override {
        const char* words = describeRefusal(failure);
        return words != nullptr ? words : system_.describe(failure);
    }

    FileSystem<Native>& system() { return system_; }

private:
    struct Slot {
        bool used = false;
        WriteKind kind = WriteKind::device;
        int16_t failure = 0;  // of the first write that failed; nothing more goes out after it
        uint64_t written = 0;
        typename FileSystem<Native>::File file{};
    };
    // The viewer writes one file at a time; a few more may be open while one is tried.
    static constexpr int mostOpen = 4;

    int16_t open(const char* name, bool creating);
    int16_t openName(Slot& slot, const char* name, bool creating);
    int16_t finish(Slot& slot);
    int16_t rewriteInPlace(Slot& slot);
    Slot* find(int16_t handle) { return handle >= 0 && handle < mostOpen && open_[handle].used ? &open_[handle] : nullptr; }

    FileSystem<Native> system_;
    Slot open_[mostOpen];
    bool inPlaceHeld_ = false;
};

template <typename Native>
int16_t FilePolicy<Native>::open(const char* name, bool creating) {
    int16_t handle = 0;
    while (handle < mostOpen && open_[handle].used) ++handle;
    if (handle == mostOpen) return file_refusal::tooManyOpen;
    // The system's part of the slot is set by the primitive that opens it.
    Slot& slot = open_[handle];
    slot.failure = 0;
    slot.written = 0;
    const int16_t opened = openName(slot, name, creating);
    if (opened < 0) return opened;
    slot.used = true;
    return handle;
}

// The kind of write the name gets, and its file open in the slot.
template <typename Native>
int16_t FilePolicy<Native>::openName(Slot& slot, const char* name, bool creating) {
    if (const int port = printerPortNumber(name); port != 0) {
        slot.kind = WriteKind::printer;
        return system_.startPrinter(port, slot.file);
    }
    if (system_.isRunningViewer(name)) return file_refusal::runningViewer;
    if (creating) {
        slot.kind = WriteKind::created;
        const int16_t made = system_.createNew(name, slot.file);
        if (made != file_refusal::exists) return made;
    }
    ExistingFile found;
    if (const int16_t opened = system_.openExisting(name, creating, slot.file, found); opened < 0) return opened;
    slot.kind = WriteKind::device;
    if (!found.regular) return 0;
    // A file with further hard links is written in place, so that every name sees the new content.
    if (found.links == 1 && system_.replaceThroughTemporary(name, slot.file)) {
        slot.kind = WriteKind::replacing;
        return 0;
    }
    // One file at a time is written in place: its text is held until the close.
    if (inPlaceHeld_) {
        system_.close(slot.file);
        return file_refusal::tooManyOpen;
    }
    inPlaceHeld_ = true;
    slot.kind = WriteKind::inPlace;
    return 0;
}

template <typename Native>
int16_t FilePolicy<Native>::writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) {
    Slot* slot = find(handle);
    if (slot == nullptr) return file_refusal::notOpen;
    // After a failed write nothing more goes out, so the output never has a hole.
    if (slot->failure < 0) return slot->failure;
    int16_t result = 0;
    if (slot->kind == WriteKind::printer) {
        result = system_.writePrinter(slot->file, bytes, count);
    } else if (slot->kind == WriteKind::inPlace) {
        if (slot->written + count > inPlaceRoom) result = file_refusal::tooLongInPlace;
        for (uint16_t k = 0; result == 0 && k < count; ++k) inPlaceText[slot->written + k] = bytes[k];
    } else {
        result = system_.write(slot->file, bytes, count);
    }
    if (result < 0) slot->failure = result;
    else slot->written += count;
    return result;
}

template <typename Native>
int16_t FilePolicy<Native>::closeFile(int16_t handle) {
    Slot* slot = find(handle);
    if (slot == nullptr) return file_refusal::notOpen;
    const int16_t result = finish(*slot);
    slot->used = false;
    return result;
}

// Closes the file, completing it; a failure of the close itself or of what completes the file.
// A failed write was told already: what it leaves is removed, or, in place, never written.
template <typename Native>
int16_t FilePolicy<Native>::finish(Slot& slot) {
    typename FileSystem<Native>::File& file = slot.file;
    const bool failed = slot.failure < 0;
    switch (slot.kind) {
    case WriteKind::created: {
        const int16_t closed = system_.close(file);
        if (closed < 0 || failed) system_.removeCreated(file);
        return closed;
    }
    case WriteKind::replacing:
        if (!failed) return system_.commitReplacement(file);
        system_.dropReplacement(file);
        return 0;
    case WriteKind::inPlace: {
        inPlaceHeld_ = false;
        const int16_t rewritten = failed ? 0 : rewriteInPlace(slot);
        const int16_t closed = system_.close(file);
        return rewritten < 0 ? rewritten : closed;
    }
    case WriteKind::device:
        return system_.close(file);
    case WriteKind::printer:
        return system_.finishPrinter(file, failed);
    }
    return 0;
}

// The held text over the old content: its room reserved first, so that a full disk leaves the
// old content whole; a write failing after that leaves the file empty rather than half new.
template <typename Native>
int16_t FilePolicy<Native>::rewriteInPlace(Slot& slot) {
    if (const int16_t reserved = system_.reserve(slot.file, slot.written); reserved < 0) return reserved;
    for (uint64_t done = 0; done < slot.written;) {
        const uint16_t part = uint16_t(slot.written - done < 0xFFFF ? slot.written - done : 0xFFFF);
        if (const int16_t failure = system_.write(slot.file, inPlaceText + done, part); failure < 0) {
            system_.cut(slot.file, 0);
            return failure;
        }
        done += part;
    }
    system_.cut(slot.file, slot.written);
    return 0;
}

}  // namespace selfdoc
