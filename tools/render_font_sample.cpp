// render_font_sample: draws text with the embedded font on the CPU, at the show's text scale
// (1 unit = 2 pixels, bilinear sampling like the font texture), white on a dark background, and
// writes it as a PNG so a person can judge the typeface without running the show.
//
// Usage: render_font_sample [output.png] [text ...]
// Without texts it draws the title "Pellum Christmas 2004" and every glyph. Texts are UTF-8. A text may hold
// "\n" for a line break. Each text's width is printed, in units of the 512-unit-wide text space. The default output is out/font_sample.png.
#include "gpu/font_layout.h"

#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int scale = 2;           // window pixels per text unit
constexpr int imageWidth = 1024;   // the show's window width
constexpr int lineStep = 28;       // units from one baseline to the next
constexpr int margin = 20;         // units around each text
constexpr unsigned char background[3] = {16, 20, 36};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    Image(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w * h * 3)) {
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = background[i % 3];
    }
};

// The small face's atlas, decoded once; all blank should its text be faulty.
const std::vector<unsigned char>& smallAtlas() {
    static const std::vector<unsigned char> atlas = [] {
        std::vector<unsigned char> bytes = decodeFontAtlas(smallFontFace());
        bytes.resize(static_cast<size_t>(fontAtlasWidth * fontAtlasHeight), 0);
        return bytes;
    }();
    return atlas;
}

float atlasTexel(int x, int y) {
    x = std::clamp(x, 0, fontAtlasWidth - 1);
    y = std::clamp(y, 0, fontAtlasHeight - 1);
    return smallAtlas()[static_cast<size_t>(y * fontAtlasWidth + x)] / 255.0f;
}

// Linear filtering with clamp-to-edge, as the font texture is sampled.
float sampleAtlas(float s, float t) {
    const float u = s * fontAtlasWidth - 0.5f, v = t * fontAtlasHeight - 0.5f;
    const int x = static_cast<int>(std::floor(u)), y = static_cast<int>(std::floor(v));
    const float fx = u - x, fy = v - y;
    const float top = atlasTexel(x, y) * (1 - fx) + atlasTexel(x + 1, y) * fx;
    const float bottom = atlasTexel(x, y + 1) * (1 - fx) + atlasTexel(x + 1, y + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

void drawQuad(Image& image, const GlyphQuad& q) {
    if (q.x1 <= q.x0 || q.y1 <= q.y0) return;
    const int px0 = std::max(0, static_cast<int>(q.x0 * scale)), px1 = std::min(image.width, static_cast<int>(q.x1 * scale));
    const int py0 = std::max(0, static_cast<int>(q.y0 * scale)), py1 = std::min(image.height, static_cast<int>(q.y1 * scale));
    for (int py = py0; py < py1; ++py)
        for (int px = px0; px < px1; ++px) {
            const float fx = ((px + 0.5f) / scale - q.x0) / (q.x1 - q.x0);
            const float fy = ((py + 0.5f) / scale - q.y0) / (q.y1 - q.y0);
            const float a = sampleAtlas(q.s0 + fx * (q.s1 - q.s0), q.t0 + fy * (q.t1 - q.t0));
            unsigned char* p = &image.rgb[static_cast<size_t>((py * image.width + px) * 3)];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>(std::lround(p[c] * (1 - a) + 255 * a));
        }
}

std::string unescapeNewlines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> defaultTexts() {
    std::string digits, lower, upper, punctuation;
    for (int c = 32; c < 127; ++c) {
        const char ch = static_cast<char>(c);
        if (ch >= '0' && ch <= '9') digits += ch;
        else if (ch >= 'a' && ch <= 'z') lower += ch;
        else if (ch >= 'A' && ch <= 'Z') upper += ch;
        else if (ch != ' ') punctuation += ch;
    }
    // Every glyph beyond ASCII, 40 to a line, as UTF-8.
    std::string beyond;
    for (int i = 95; i < fontGlyphCount; ++i) {
        const unsigned code = static_cast<unsigned>(fontGlyphCodes[i]);
        if (i > 95 && (i - 95) % 40 == 0) beyond += '\n';
        if (code < 0x800) {
            beyond += static_cast<char>(0xC0 | (code >> 6));
        } else {
            beyond += static_cast<char>(0xE0 | (code >> 12));
            beyond += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        beyond += static_cast<char>(0x80 | (code & 0x3F));
    }
    return {"Pellum Christmas 2004", lower + "\n" + upper + "\n" + digits + " " + punctuation, beyond};
}

bool writePng(const char* path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path, 0, image.rgb.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* output = argc > 1 ? argv[1] : "out/font_sample.png";
    if (argc <= 1) mkdir("out", 0777);
    std::vector<std::string> texts;
    for (int i = 2; i < argc; ++i) texts.push_back(unescapeNewlines(argv[i]));
    if (texts.empty()) texts = defaultTexts();

    int heightUnits = 0;
    for (const std::string& text : texts)
        heightUnits += margin * 2 + fontLineHeight + lineStep * static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    Image image(imageWidth, heightUnits * scale);

    int top = 0;
    for (const std::string& text : texts) {
        const int baseline = top + margin + fontLineHeight - 6;
        float right = 0;
        layoutText(text.c_str(), margin, baseline, [&](const GlyphQuad& q) {
            drawQuad(image, q);
            if (q.x1 > q.x0) right = std::max(right, q.x1);
        });
        std::printf("width %3.0f units: %s\n", right - margin, text.c_str());
        top += margin * 2 + fontLineHeight + lineStep * static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    if (!writePng(output, image)) {
        std::fprintf(stderr, "render_font_sample: cannot write %s\n", output);
        return 1;
    }
    std::printf("wrote %s (%d x %d)\n", output, image.width, image.height);
    return 0;
}
