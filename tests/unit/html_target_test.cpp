// The browser viewer's page as the pack tool fills and reads it: base64, gzip, the image slot, the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/targets/base64.h"
#include "pack/targets/gzip.h"
#include "pack/targets/html_target.h"
#include "tests/support/test_rig.h"

namespace selfdoc {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }
std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The smallest page the packing tests need: a title to be replaced and one closed, empty image
// slot.
constexpr std::string_view page =
    "<!DOCTYPE html>\n<html><head><title>old</title></head><body>"
    R"(<script type="application/octet-stream" id="selfdoc-image"></script>)"
    "</body></html>\n";

// Input lengths 0 to 4 cover each remainder modulo 3: one byte left over gives two characters and
// "==", two give three and "=". The bytes 00 FF FE need an explicit length, since the literal
// would otherwise end at its zero, and their text AP/+ uses both symbols of the alphabet.
TEST(Base64, EncodesAndDecodesEveryTailLength) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {std::string("\x00\xFF\xFE", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(bytesOf(c.bytes)), c.text);
        EXPECT_EQ(base64Decode(c.text), bytesOf(c.bytes)) << c.text;
    }
    EXPECT_EQ(base64Decode("Zm9v\nYg"), bytesOf("foob")) << "line breaks and no padding, as atob takes them";
    // In turn: a lone last character holding only 6 bits, padding before data, a character outside
    // the alphabet, and one padding sign too many.
    for (const char* bad : {"Zm9vY", "Zm=v", "Zm9v!", "Zg==="})
        EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
}

TEST(HtmlTarget, PageCarriesTheImageAndItsTitle) {
    // The title has characters that HTML must escape and the code page 437 byte 0x81, which has to
    // arrive in the page as the UTF-8 bytes C3 BC.
    const Bytes image = test::packedSpace("first\nsecond\n", "Fish & <chips> \x81");
    const Result<Bytes> packed = packHtmlViewer(bytesOf(page), image);
    ASSERT_TRUE(packed) << packed.error().message;
    EXPECT_NE(textOf(*packed).find("<title>Fish &amp; &lt;chips&gt; \xC3\xBC</title>"), std::string::npos)
        << textOf(*packed);
    const Result<Bytes> carried = htmlCarriedSpace(*packed);
    ASSERT_TRUE(carried) << carried.error().message;
    EXPECT_EQ(*carried, image);
    // A packed page takes another document in place of its own.
    const Bytes other = test::packedSpace("other\n", "");
    // The input here is already packed, so its slot and title are full; both must be replaced, and
    // the empty title must clear the old one.
    const Result<Bytes> repacked = packHtmlViewer(*packed, other);
    ASSERT_TRUE(repacked);
    EXPECT_EQ(*htmlCarriedSpace(*repacked), other);
    EXPECT_NE(textOf(*repacked).find("<title></title>"), std::string::npos);
}

TEST(HtmlTarget, PagesThatCannotCarryADocumentSayWhy) {
    const std::string slot = R"(<script type="application/octet-stream" id="selfdoc-image">)";
    // Left open so that a case can repeat the slot, leave it unclosed or close it.
    const struct {
        std::string page;
        std::string message;
    } cases[] = {
        {"<html><title>t</title></html>", "not a selfdoc page: it has no image slot"},
        {"<title>t</title>" + slot + "</script>" + slot + "</script>", "not a selfdoc page: it has more than one image slot"},
        {"<title>t</title>" + slot, "not a selfdoc page: its image slot is not closed"},
        {slot + "</script>", "not a selfdoc page: it has no <title>"},
    };
    for (const auto& c : cases) {
        const Status usable = isHtmlViewer(bytesOf(c.page));
        // An ASSERT, because the next line reads the error, which exists only on failure.
        ASSERT_FALSE(usable) << c.page;
        EXPECT_EQ(usable.error().message, c.message);
        EXPECT_FALSE(packHtmlViewer(bytesOf(c.page), test::packedSpace("x\n")));
    }
    // The cases go inwards through the layers: bad base64, an empty slot, base64 of something that
    // is not gzip, and a valid gzip stream of 0x10001 bytes, one more than 64 KiB, which gets the
    // same message as no gzip at all.
    const struct {
        std::string slotText;
        std::string message;
    } carried[] = {
        {"not base64!", "its image slot holds something other than base64"},
        {"", "this viewer carries no document (make one with selfdoc-pack)"},
        {base64Encode(bytesOf("not gzipped")), "its image slot holds no gzip stream of a data space"},
        {base64Encode(gzipCompress(Bytes(0x10001, 0))), "its image slot holds no gzip stream of a data space"},
    };
    for (const auto& c : carried) {
        // The title and the slot tags are well formed, so only the slot's text can cause the
        // error.
        const Result<Bytes> space = htmlCarriedSpace(bytesOf("<title></title>" + slot + c.slotText + "</script>"));
        ASSERT_FALSE(space);
        EXPECT_EQ(space.error().message, c.message);
    }
}

}  // namespace
}  // namespace selfdoc
