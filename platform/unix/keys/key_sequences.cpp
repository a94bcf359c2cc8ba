// The bytes a terminal sends for its keys, told apart with the key strings of its terminfo entry.
#include "platform/unix/keys/key_sequences.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/shared/short_text.h"
#include "platform/unix/keys/extended_keys.h"
#include "platform/unix/keys/key_codes.h"
#include "platform/unix/keys/terminal_replies.h"
#include "platform/unix/terminfo/capability_lookup.h"

namespace selfdoc {

namespace {

// Names in place, not by address: fewer constants in the static viewer.
struct StandardKey {
    // Room for five characters and the NUL, which the longest names here, such as "kcuu1", fill
    // exactly.
    char name[6];
    int16_t code;
};

// The key strings of terminfo's own names, with the key codes the translation knows them by.
constexpr StandardKey standardKeys[] = {
    {"kcuu1", keyUp},       {"kcud1", keyDown},     {"kcub1", keyLeft},     {"kcuf1", keyRight},
    {"khome", keyHome},     {"kend", keyEnd},       {"kpp", keyPageUp},      {"knp", keyPageDown},
    {"kich1", keyInsert},       {"kdch1", keyDelete},       {"kbs", keyBackspace},  {"kent", keyEnter},
    {"kcbt", keyBackTab},      {"kri", keyScrollBack},         {"kind", keyScrollForward},        {"kLFT", keyShiftLeft},
    {"kRIT", keyShiftRight},    {"kHOM", keyShiftHome},     {"kEND", keyShiftEnd},      {"kPRV", keyShiftPageUp},
    {"kNXT", keyShiftPageDown},     {"kIC", keyShiftInsert},        {"kDC", keyShiftDelete},        {"kfnd", keyFind},
    {"kslt", keySelect},    {"ka1", keyA1},         {"ka3", keyA3},         {"kb2", keyB2},
    {"kc1", keyC1},         {"kc3", keyC3},         {"kbeg", keyBegin},       {"kmous", keyMouse},
};

// Callers pass whole answers only, having ruled out none and partial; what is left after the two
// tests is therefore a background answer.
int32_t answerCode(const TerminalReply& reply) {
    if (reply.kind == TerminalReply::Kind::keyboardProtocol) return keyProtocolAnswer;
    if (reply.kind == TerminalReply::Kind::deviceAttributes) return keyAttributesAnswer;
    return reply.black ? keyBlackBackgroundAnswer : keyOtherBackgroundAnswer;
}

}  // namespace

// The table keeps the pointer, not a copy, so the capability's bytes must stay in place as long as
// the table is used. A name the terminal has no string for is passed over, and once all 200 places
// are taken the earlier names stay.
void TerminalKeys::add(const char* name, int32_t code) {
    const char* text = capability(name);
    if (text == nullptr || keyCount_ == std::size(keys_)) return;
    const size_t length = std::strlen(text);
    if (length > 32) return;
    keys_[keyCount_] = {text, uint8_t(length), uint8_t(keyCount_), code};
    ++keyCount_;
}

void TerminalKeys::setUp(int fd, int escapeDelayMs) {
    fd_ = fd;
    escapeDelayMs_ = escapeDelayMs;
    keyCount_ = 0;
    // The order of adding decides between equal strings: these names win over kf0 ... kf63, and
    // those over the extended ones.
    for (const StandardKey& key : standardKeys) add(key.name, key.code);
    char name[8];
    for (int n = 0; n <= 63; ++n) {
        ShortText(name, sizeof name).add("kf").addNumber(uint32_t(n));
        add(name, keyF(n));
    }
    for (size_t k = 0; !extendedKeyName(k).empty(); ++k) add(extendedKeyName(k).data(), extendedKeyCode(k));
    // Sorted by their bytes, a string before those it begins; of equal strings the first added is kept.
    // An insertion sort: a few hundred strings once, in less code than std::sort's.
    const auto before = [](const KeyString& a, const KeyString& b) {
        // memcmp compares bytes as unsigned, and read() searches with the same unsigned order; the
        // two must agree, or its halving would miss strings.
        const int order = std::memcmp(a.text, b.text, std::min(a.length, b.length));
        if (order != 0) return order < 0;
        return a.length != b.length ? a.length < b.length : a.added < b.added;
    };
    for (size_t k = 1; k < keyCount_; ++k) {
        const KeyString key = keys_[k];
        // Its place among the sorted ones found by halving, then the rest moved up.
        size_t low = 0, high = k;
        while (low < high) {
            const size_t middle = (low + high) / 2;
            if (before(key, keys_[middle]))
                high = middle;
            else
                low = middle + 1;
        }
        for (size_t at = k; at > low; --at) keys_[at] = keys_[at - 1];
        keys_[low] = key;
    }
    // Equal strings now stand side by side with the first added in front, the one std::unique
    // keeps. read() relies on this: at most one string ends at any given length.
    keyCount_ = size_t(std::unique(keys_, keys_ + keyCount_, [](const KeyString& a, const KeyString& b) {
                           return a.length == b.length && std::memcmp(a.text, b.text, a.length) == 0;
                       }) - keys_);
}

// A stack: what was put back last is read first, and all of it before the pending bytes.
void TerminalKeys::putBack(TerminalInput input) {
    if (putBackCount_ < std::size(putBack_)) putBack_[putBackCount_++] = input;
}

// Appends what has arrived to the pending bytes; a timeout of -1 blocks, 0 only looks. Call it
// only with room left in pending_: a read of zero bytes would return 0 and pass for the end of the
// input.
TerminalKeys::Status TerminalKeys::fill(int timeoutMs) {
    pollfd terminal{fd_, POLLIN, 0};
    const int ready = poll(&terminal, 1, timeoutMs);
    if (ready < 0) return errno == EINTR ? Status::interrupted : Status::gone;
    if (ready == 0) return Status::nothing;
    // Tested by POLLIN rather than by the hang-up bit, so bytes sent before a hang-up are still
    // read first.
    if ((terminal.revents & POLLIN) == 0) return Status::gone;  // hung up, closed
    const ssize_t n = ::read(fd_, pending_ + pendingLength_, sizeof pending_ - pendingLength_);
    if (n < 0) return errno == EINTR || errno == EAGAIN ? Status::interrupted : Status::gone;
    if (n == 0) return Status::gone;
    pendingLength_ += size_t(n);
    return Status::input;
}

std::optional<int32_t> TerminalKeys::readAnswer() {
    // Input put back comes before the pending bytes, so an answer among those is not at the head
    // yet.
    if (putBackCount_ > 0) return std::nullopt;
    // The status is left aside: bytes that were already pending may hold an answer even if nothing
    // new came.
    if (pendingLength_ < sizeof pending_) fill(0);
    const TerminalReply reply = readTerminalReply(pending_, pendingLength_);
    if (reply.kind == TerminalReply::Kind::none || reply.kind == TerminalReply::Kind::partial) return std::nullopt;
    pendingLength_ -= reply.length;
    std::memmove(pending_, pending_ + reply.length, pendingLength_);
    return answerCode(reply);
}

TerminalKeys::Result TerminalKeys::read(bool wait) {
    if (putBackCount_ > 0) return {Status::input, putBack_[--putBackCount_]};
    if (pendingLength_ == 0) {
        const Status status = fill(wait ? -1 : 0);
        if (status != Status::input) return {status, {}};
    }
    // Each time more bytes arrive, the decision starts again from the first pending byte; it ends
    // when the delay passes without input or the buffer is full.
    for (;;) {
        const TerminalReply reply = readTerminalReply(pending_, pendingLength_);
        // An answer that stays unfinished past the delay falls through to the key strings below,
        // and its bytes are then taken as keys.
        if (reply.kind == TerminalReply::Kind::partial && pendingLength_ < sizeof pending_ &&
            fill(escapeDelayMs_) == Status::input)
            continue;
        if (reply.kind != TerminalReply::Kind::none && reply.kind != TerminalReply::Kind::partial) {
            pendingLength_ -= reply.length;
            std::memmove(pending_, pending_ + reply.length, pendingLength_);
            return {Status::input, {TerminalInput::Kind::keyCode, answerCode(reply)}};
        }
        size_t matched = 0;
        int32_t code = 0;
        // The key strings are sorted: those that begin with the first n pending bytes lie
        // together, and the shortest of them comes first.
        const KeyString* first = keys_;
        const KeyString* last = keys_ + keyCount_;
        // Each round narrows the range by one byte. With only Esc O A and Esc O B in the table,
        // pending Esc O B keeps both for two rounds, then the second alone, and matched becomes 3.
        for (size_t n = 0; n < pendingLength_ && first != last; ++n) {
            const unsigned char byte = pending_[n];
            const auto byteAt = [n](const KeyString& key) { return (unsigned char)key.text[n]; };
            // The length test passes over an empty key string, which sorts first; after round 0
            // every string left is longer than n.
            first = std::partition_point(first, last,
                                         [&](const KeyString& key) { return key.length <= n || byteAt(key) < byte; });
            last = std::partition_point(first, last, [&](const KeyString& key) { return byteAt(key) == byte; });
            // A longer match overwrites a shorter one, so the longest wins. Stepping past the
            // match leaves in the range only strings that need more bytes.
            if (first != last && first->length == n + 1) {
                matched = n + 1;
                code = first->code;
                ++first;
            }
        }
        const bool partial = first != last;
        // Even a whole match waits here if a longer string begins with it. If nothing follows, the
        // match stands; a lone Esc without one goes out as a character.
        if (partial && pendingLength_ < sizeof pending_ && fill(escapeDelayMs_) == Status::input) continue;
        TerminalInput input{TerminalInput::Kind::character, pending_[0]};
        // Without a match only the first byte is taken; the rest stay pending for later reads,
        // where decodeKey can follow up an Esc.
        size_t used = 1;
        if (matched > 0) {
            input = {TerminalInput::Kind::keyCode, code};
            used = matched;
        }
        pendingLength_ -= used;
        std::memmove(pending_, pending_ + used, pendingLength_);
        return {Status::input, input};
    }
}

}  // namespace selfdoc
