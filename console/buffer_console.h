// A console whose screen is a video buffer, whose keys come from a key port and whose
// files go to a file service: the shape shared by the terminal build and the tests.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/video_buffer.h"

namespace selfdoc {

class KeyPort {
public:
    // Blocks until a key; a terminal port first shows the video buffer.
    virtual Key waitKey() = 0;

protected:
    ~KeyPort() = default;
};

class FileService {
public:
    virtual int16_t createFile(const char* name) = 0;
    virtual int16_t openFile(const char* name) = 0;
    virtual void writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) = 0;
    virtual void closeFile(int16_t handle) = 0;

protected:
    ~FileService() = default;
};

// A file service with nothing behind it: every create and open fails.
class NoFiles final : public FileService {
public:
    int16_t createFile(const char*) override { return -1; }
    int16_t openFile(const char*) override { return -1; }
    void writeFile(int16_t, const uint8_t*, uint16_t) override {}
    void closeFile(int16_t) override {}
};

class BufferConsole final : public Console {
public:
    BufferConsole(VideoBuffer& video, KeyPort& keys, FileService& files)
        : video_(video), keys_(keys), files_(files) {}

    void setCursor(uint8_t row, uint8_t column) override { video_.setCursor(row, column); }
    Position getCursor() const override { return video_.cursor(); }
    void writeCell(uint8_t character, uint8_t attribute, uint16_t count) override {
        video_.writeCell(character, attribute, count);
    }
    void teletype(uint8_t character) override { video_.teletype(character); }
    void scrollUp(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) override {
        video_.scrollUp(lines, attribute, topLeft, bottomRight);
    }
    void scrollDown(uint8_t lines, uint8_t attribute, Position topLeft, Position bottomRight) override {
        video_.scrollDown(lines, attribute, topLeft, bottomRight);
    }
    void printString(const char* text) override { video_.printString(text); }
    Key waitKey() override { return keys_.waitKey(); }

    int16_t createFile(const char* name) override { return files_.createFile(name); }
    int16_t openFile(const char* name) override { return files_.openFile(name); }
    void writeFile(int16_t handle, const uint8_t* bytes, uint16_t count) override {
        files_.writeFile(handle, bytes, count);
    }
    void closeFile(int16_t handle) override { files_.closeFile(handle); }

private:
    VideoBuffer& video_;
    KeyPort& keys_;
    FileService& files_;
};

}  // namespace selfdoc
