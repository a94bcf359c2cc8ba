// The DOS viewer's files: a file is replaced only once its new content is whole on disk.
#include "platform/dos/dos_files.h"

#include <cstring>

#include "platform/dos/dos_calls.h"
#include "platform/dos/failure_words.h"
#include "platform/dos/own_program.h"

namespace selfdoc::dos {

namespace {

constexpr uint8_t fileNotFound = 0x02;
// The room DOS may take behind the directory for a new file's name: 8.3 letters and a zero.
constexpr uint16_t madeUpNameSize = 13;

// The file being replaced, by its full name, and the name of the new file beside it. Kept
// here rather than in the files object, which lives on the stack.
char target[pathBufferSize];
char madeUpName[madeUpNameSize];

constexpr int16_t failure(uint8_t code) { return int16_t(-code); }

// The length of the directory part of a full name, its last '\' included.
uint16_t directoryLength(const char* name) {
    uint16_t length = 0;
    for (uint16_t k = 0; name[k] != 0; ++k)
        if (name[k] == '\\' || name[k] == '/') length = uint16_t(k + 1);
    return length;
}

// The new file's full name into out (pathBufferSize bytes): the target's directory and its name.
void newFileName(char* out) {
    const uint16_t directory = directoryLength(target);
    std::memcpy(out, target, directory);
    std::memcpy(out + directory, madeUpName, madeUpNameSize);
}

bool hasWildcards(const char* name) {
    for (; *name != 0; ++name)
        if (*name == '*' || *name == '?') return true;
    return false;
}

// A handle open on a character device of that name, or a failure when the name is no device.
int16_t openDevice(const char* name) {
    const int16_t probe = openForReading(name);
    if (probe < 0) return probe;
    const bool device = isCharacterDevice(probe);
    closeHandle(probe);
    return device ? createFile(name) : failure(fileNotFound);
}

}  // namespace

int16_t DosFiles::createFile(const char* name) { return startWriting(name); }

int16_t DosFiles::openFile(const char* name) { return startWriting(name); }

int16_t DosFiles::startWriting(const char* name) {
    if (replacing_ >= 0) return failure(tooManyOpenFiles);
    const int16_t device = openDevice(name);
    return device >= 0 ? device : startReplacement(name);
}

int16_t DosFiles::startReplacement(const char* name) {
    // The full names of this program's file (in target until the name's own goes there) and
    // of the name, in DOS's one spelling of each: any other spelling of the program is refused.
    char scratch[pathBufferSize];
    const bool ownKnown = ownProgramName(scratch, pathBufferSize) && fullName(scratch, target) >= 0;
    if (const int16_t named = fullName(name, scratch); named < 0) return named;
    if (ownKnown && std::strcmp(target, scratch) == 0) return failure(runningViewer);
    // DOSBox would make a file called *.TXT of one, or take a file the pattern matches.
    if (hasWildcards(scratch)) return failure(wildcards);
    std::memcpy(target, scratch, pathBufferSize);
    const int16_t attributes = attributesOf(target);
    if (attributes < 0 && attributes != failure(fileNotFound)) return attributes;
    existed_ = attributes >= 0;
    if (existed_ && (attributes & directoryAttribute) != 0) return failure(aDirectory);
    if (existed_ && (attributes & readOnlyAttribute) != 0) return failure(readOnlyFile);
    const uint16_t directory = directoryLength(target);
    if (directory + madeUpNameSize > pathBufferSize) return failure(pathTooLong);
    std::memcpy(scratch, target, directory);
    scratch[directory] = 0;
    const int16_t handle = createUniqueFile(scratch);
    // A directory with no free entry, where DOSBox says a file was not found.
    if (handle == failure(fileNotFound)) return failure(directoryFull);
    if (handle < 0) return handle;
    std::memcpy(madeUpName, scratch + directory, madeUpNameSize);
    replacing_ = handle;
    failed_ = false;
    return handle;
}

int16_t DosFiles::writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) {
    const int16_t result = writeHandle(handle, bytes, count);
    if (result < 0 && handle == replacing_) failed_ = true;
    return result;
}

int16_t DosFiles::closeFile(int16_t handle) {
    if (handle != replacing_ || handle < 0) {
        const int16_t closed = closeHandle(handle);
        return closed < 0 ? closed : 0;
    }
    return completeReplacement();
}

// Closes the new file; once it is whole, the old one goes and the new one takes its name.
int16_t DosFiles::completeReplacement() {
    const int16_t closed = closeHandle(replacing_);
    replacing_ = -1;
    char made[pathBufferSize];
    newFileName(made);
    if (closed < 0 || failed_) {
        deleteFile(made);
        return closed < 0 ? closed : 0;
    }
    if (existed_) {
        if (const int16_t deleted = deleteFile(target); deleted < 0) {
            deleteFile(made);
            return deleted;
        }
    }
    const int16_t renamed = renameFile(made, target);
    if (renamed >= 0) return 0;
    // With the old file deleted, the new one holds the only copy of the text: it stays.
    if (!existed_) deleteFile(made);
    return renamed;
}

const char* DosFiles::describeFailure(int16_t failure) { return failureWords(uint8_t(-failure)); }

}  // namespace selfdoc::dos
