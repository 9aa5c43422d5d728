// Textures: the exact RGBA that loadTexture uploads from PNG and JPEG files written here,
// the table of bad files, and the unit and lifetime rules of Texture itself.
#include "gpu/texture_file.h"

#include "gl_test_window.h"
#include "image_fixtures.h"

#include <string>
#include <vector>

using namespace ImageFixtures;

namespace {

class TextureTest : public GLTest {};

// Reads mip level 0 back as tightly packed RGBA on unit 0, sized width × height × 4, so a 5 × 3
// texture gives 60 bytes. It uses glGetTexImage, which exists in desktop GL only.
Bytes readLevel0(const Texture& texture)
{
    texture.bind(0);
    Bytes pixels(static_cast<size_t>(texture.width) * texture.height * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    texture.unbind(0);
    return pixels;
}

// A PNG uploads exactly its RGBA; a JPEG exactly what djpeg, an independent decoder, makes of it.
TEST_F(TextureTest, ImagesLoadWithTheirExactRgba)
{
    // The expected width, height and bytes are known up front for the PNG. The JPEG's are filled
    // in by djpeg below.
    struct Case {
        const char* name;
        std::string path;
        int width, height;
        Bytes rgba;
    } cases[] = {
        {"png", scratchPath("exact.png"), 5, 3, pattern(5, 3, 4)},
        {"jpeg", scratchPath("exact.jpg"), 0, 0, {}},
    };
    writeFile(cases[0].path, encodePng(5, 3, PNG_FORMAT_RGBA, cases[0].rgba));
    // At 13 × 6, the image is no whole number of the 16 × 16 blocks that 4:2:0 codes in, so
    // partial blocks take part in the comparison.
    writeFile(cases[1].path, encodeJpeg(13, 6, pattern(13, 6, 3), TJSAMP_420, 90));
    // JPEG is lossy, so the expected RGBA comes from djpeg's decode of the same file. The equality
    // at the end then requires loadTexture to match djpeg byte for byte.
    ASSERT_TRUE(djpegDecode(cases[1].path, cases[1].width, cases[1].height, cases[1].rgba));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture texture;
        ASSERT_TRUE(loadTexture(texture, c.path.c_str()));
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_NE(texture.id, 0u);
        EXPECT_EQ(readLevel0(texture), c.rgba);
        std::remove(c.path.c_str());
    }
}

// Every bad file leaves the texture as it was; under the sanitizer build nothing may leak.
TEST_F(TextureTest, BadFiles)
{
    GLint maxSide = 0;
    // The upper bound on a side, read here so the "one wider" case tracks whatever this GL
    // reports.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    const Bytes png = encodePng(4, 2, PNG_FORMAT_RGBA, pattern(4, 2, 4));
    const Bytes jpeg = encodeJpeg(32, 32, pattern(32, 32, 3), TJSAMP_420, 90);
    Bytes randomBytes(4096);
    // A fixed-seed linear congruential generator makes the same 4096 bytes on every run.
    uint32_t seed = 12345;
    for (unsigned char& b : randomBytes) {
        seed = seed * 1664525u + 1013904223u;
        // Only the top byte is kept, because the low bits of a power-of-two-modulus generator
        // repeat quickly.
        b = static_cast<unsigned char>(seed >> 24);
    }
    struct Case {
        const char* name;
        const char* file;
        // When write is false, the file is never created at all.
        bool write;
        Bytes bytes;
        bool loads;
    } cases[] = {
        {"missing file", "missing.png", false, {}, false},
        {"empty file", "empty.png", true, {}, false},
        {"truncated png", "truncated.png", true, Bytes(png.begin(), png.begin() + png.size() / 2),
         false},
        {"truncated jpeg", "truncated.jpg", true,
         Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), false},
        {"random bytes", "random.png", true, randomBytes, false},
        {"png named .jpg loads by content", "really-a-png.jpg", true, png, true},
        {"png announcing 100000 x 100000", "huge.png", true, pngHeaderOnly(100000, 100000), false},
        {"png one wider than the GL allows", "wide.png", true, pngHeaderOnly(maxSide + 1, 1),
         false},
        {"jpeg announcing 60000 x 60000", "huge.jpg", true, jpegAnnouncing(60000, 60000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratchPath(c.file);
        if (c.write)
            writeFile(path, c.bytes);
        Texture texture;
        // The texture already holds a 2 × 1 image, so a failed load can be seen to leave its id,
        // size and pixels untouched.
        const Bytes before = {1, 2, 3, 4, 5, 6, 7, 8};
        texture.create(2, 1, before.data());
        const GLuint id = texture.id;
        EXPECT_EQ(loadTexture(texture, path.c_str()), c.loads);
        // The only loading case is the 4 × 2 PNG named .jpg, which shows that the format is chosen
        // from the content, not the name.
        if (c.loads) {
            EXPECT_EQ(texture.width, 4);
            EXPECT_EQ(readLevel0(texture), pattern(4, 2, 4));
        } else {
            EXPECT_EQ(texture.id, id);
            EXPECT_EQ(texture.width, 2);
            EXPECT_EQ(texture.height, 1);
            EXPECT_EQ(readLevel0(texture), before);
        }
        std::remove(path.c_str());
    }
}

TEST_F(TextureTest, CreateReplacesDestroyClears)
{
    Texture texture;
    // A null pixel pointer allocates storage without uploading anything.
    texture.create(8, 4, nullptr);
    EXPECT_EQ(texture.width, 8);
    const GLuint first = texture.id;
    ASSERT_TRUE(glIsTexture(first));
    const Bytes pixels = pattern(2, 2, 4);
    texture.create(2, 2, pixels.data());
    EXPECT_EQ(texture.width, 2);
    EXPECT_EQ(texture.height, 2);
    // The name may be reused, as with programs, so deletion is checked only when the id changed.
    if (texture.id != first) {
        EXPECT_FALSE(glIsTexture(first)) << "the first texture object was not deleted";
    }
    // The upload builds the mipmap chain: level 1 of a 2 x 2 image is its average.
    texture.bind(0);
    unsigned char level1[4];
    glGetTexImage(GL_TEXTURE_2D, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1);
    texture.unbind(0);
    for (int k = 0; k < 4; ++k) {
        // Pixel p's channel k sits at p × 4 + k. For channel 0 of pattern(2, 2, 4) the four values
        // are 0, 37, 91 and 135, giving a sum of 263 and an average of 65.75, so level 1 may read
        // 65 or 66.
        const int sum = pixels[k] + pixels[4 + k] + pixels[8 + k] + pixels[12 + k];
        EXPECT_NEAR(level1[k], sum / 4.0, 1.0) << "channel " << k;
    }
    const GLuint second = texture.id;
    // destroy deletes the object and zeroes id, width and height. A second call must do nothing.
    texture.destroy();
    EXPECT_EQ(texture.id, 0u);
    EXPECT_EQ(texture.width, 0);
    EXPECT_EQ(texture.height, 0);
    EXPECT_FALSE(glIsTexture(second));
    texture.destroy();
}

TEST_F(TextureTest, BindAndUnbindLeaveTheirUnitActive)
{
    Texture texture;
    texture.create(2, 2, nullptr);
    // bind selects the unit and leaves it active, so parameter calls that follow act on this
    // texture.
    texture.bind(1);
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE1_ARB);
    EXPECT_EQ(bound, static_cast<GLint>(texture.id));
    // A fresh texture repeats until setWrap says otherwise.
    GLint wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    // A newly created texture repeats, which is GL's own default.
    EXPECT_EQ(wrap, GL_REPEAT);
    texture.setWrap(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    // unbind(2) must make unit 2 active and clear it there without touching unit 1's binding.
    texture.unbind(2);
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE2_ARB);
    glActiveTextureARB(GL_TEXTURE1_ARB);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(texture.id)) << "unbind(2) touched unit 1";
    // This restores unit 0 as active with nothing bound on unit 1, so later tests start from the
    // same state.
    texture.unbind(1);
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

}
