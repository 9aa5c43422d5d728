// Line text over Pango and Cairo: one font map and layout context for the program, with
// unhinted metrics and glyph positions left unrounded, so a line's width grows exactly with
// its size and the fit rule's measure holds at every size it is drawn at.
#include "platform/line_text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace LineText {

namespace {

// The handwriting face first, so Latin parts of a mixed line look like the show's own text;
// fontconfig adds its defaults behind these for every other script and Noto Color Emoji for
// emoji. Naming the emoji face here would make it the face of the spaces between emoji too,
// a whole emoji wide.
// Arabic and Hebrew are named too: fontconfig would otherwise take DejaVu Sans before Noto.
constexpr const char* faceFamilies =
    "Kaushan Script,Yanone Kaffeesatz,GFS Neohellenic,Noto Sans,Noto Sans Arabic,Noto Sans Hebrew";
constexpr double emUnits = 22.5;   // the handwriting face's em in text units, as its atlas has it
constexpr double measurePixelsPerUnit = 8.0;   // any size measures alike; this one keeps Pango's units fine

struct State {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
} state;

bool ready(std::string* error)
{
    if (state.context)
        return true;
    state.fontMap = pango_cairo_font_map_new();
    if (!state.fontMap) {
        *error = "the text stack has no font map (fontconfig found no fonts)";
        return false;
    }
    state.context = pango_font_map_create_context(state.fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(state.context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(state.context, FALSE);
    return true;
}

// A layout of the line at the size; the caller unrefs it.
PangoLayout* layoutOf(const std::string& line, double pixelsPerUnit)
{
    PangoLayout* layout = pango_layout_new(state.context);
    PangoFontDescription* font = pango_font_description_from_string(faceFamilies);
    pango_font_description_set_absolute_size(font, emUnits * pixelsPerUnit * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, line.c_str(), static_cast<int>(line.size()));
    return layout;
}

// The first glyph no face has, in logical order: Pango writes the character into such a glyph.
char32_t firstUnknownOf(PangoLayout* layout)
{
    char32_t first = 0;
    int firstIndex = -1;
    for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run; run = run->next) {
        const PangoGlyphItem* item = static_cast<const PangoGlyphItem*>(run->data);
        for (int i = 0; i < item->glyphs->num_glyphs; ++i) {
            const PangoGlyph glyph = item->glyphs->glyphs[i].glyph;
            const int index = item->item->offset + item->glyphs->log_clusters[i];
            if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) && (firstIndex < 0 || index < firstIndex)) {
                firstIndex = index;
                first = static_cast<char32_t>(glyph & ~PANGO_GLYPH_UNKNOWN_FLAG);
            }
        }
    }
    return first;
}

}

bool measure(const std::string& line, Measure* out, std::string* error)
{
    *out = Measure();
    if (!ready(error))
        return false;
    PangoLayout* layout = layoutOf(line, measurePixelsPerUnit);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    out->width = static_cast<float>(logical.width / (PANGO_SCALE * measurePixelsPerUnit));
    out->unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout);
    if (out->unknownGlyphs > 0)
        out->firstUnknown = firstUnknownOf(layout);
    // The paragraph's direction as the bidirectional algorithm resolved it.
    out->rightToLeft = pango_layout_get_line_readonly(layout, 0)->resolved_dir == PANGO_DIRECTION_RTL;
    g_object_unref(layout);
    return true;
}

bool draw(const std::string& line, float pixelsPerUnit, float offsetX, float offsetY, Picture* out,
          std::string* error)
{
    *out = Picture();
    if (!ready(error))
        return false;
    PangoLayout* layout = layoutOf(line, pixelsPerUnit);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const double scale = 1.0 / PANGO_SCALE;
    const double penX = logical.x * scale;
    const double baseline = pango_layout_get_baseline(layout) * scale;
    const double inkLeft = ink.x * scale, inkTop = ink.y * scale;
    const double inkRight = inkLeft + ink.width * scale, inkBottom = inkTop + ink.height * scale;
    // A pixel of margin round the ink, so filtering at the edges reads transparent texels.
    out->originX = static_cast<int>(std::ceil(std::max(0.0, penX - inkLeft))) + 1;
    out->originY = static_cast<int>(std::ceil(std::max(0.0, baseline - inkTop))) + 1;
    const double shiftX = out->originX + offsetX - penX;
    const double shiftY = out->originY + offsetY - baseline;
    out->width = std::max(out->originX + 1, static_cast<int>(std::ceil(shiftX + inkRight)) + 1);
    out->height = std::max(out->originY + 1, static_cast<int>(std::ceil(shiftY + inkBottom)) + 1);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out->width, out->height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        g_object_unref(layout);
        *error = "the text stack cannot draw a line " + std::to_string(out->width) + " x " +
                 std::to_string(out->height) + " pixels large";
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, shiftX, shiftY);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // Cairo's texels are premultiplied ARGB in a native-endian 32-bit word each.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    out->rgba.resize(static_cast<size_t>(out->width) * out->height * 4);
    for (int y = 0; y < out->height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        unsigned char* to = &out->rgba[static_cast<size_t>(y) * out->width * 4];
        for (int x = 0; x < out->width; ++x) {
            const uint32_t argb = row[x];
            to[x * 4 + 0] = static_cast<unsigned char>(argb >> 16);
            to[x * 4 + 1] = static_cast<unsigned char>(argb >> 8);
            to[x * 4 + 2] = static_cast<unsigned char>(argb);
            to[x * 4 + 3] = static_cast<unsigned char>(argb >> 24);
        }
    }
    cairo_surface_destroy(surface);
    g_object_unref(layout);
    return true;
}

void release()
{
    if (state.context)
        g_object_unref(state.context);
    if (state.fontMap)
        g_object_unref(state.fontMap);
    state = State();
}

}
