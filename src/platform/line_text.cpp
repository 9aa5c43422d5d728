// Line text over Pango and Cairo: one font map and layout context for the program, with
// unhinted metrics and glyph positions left unrounded, so a line's width grows exactly with
// its size and the fit rule's measure holds at every size it is drawn at. The libraries are
// loaded (dlopen) only when a first line is measured: the show's own texts never need them,
// and loading them costs every run about 3.5 MiB.
#include "platform/line_text.h"

#include <pango/pangocairo.h>

#include <dlfcn.h>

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
// The font's absolute size is emUnits × pixelsPerUnit pixels, so at the measuring size of 8 the em
// is 22.5 × 8 = 180 pixels, or 180 × PANGO_SCALE (1024) = 184320 Pango units.
constexpr double emUnits = 22.5;   // the handwriting face's em in text units, as its atlas has it
// measure divides Pango's widths by PANGO_SCALE × this value, so the widths it returns are in text
// units whatever size is used here.
constexpr double measurePixelsPerUnit = 8.0;   // any size measures alike; this one keeps Pango's units fine

// The entry points the stack uses, looked up in libpangocairo and the libraries it loads.
struct Calls {
    // Each pointer has the exact type of the header's declaration, so calls through it are checked
    // as if linked directly; all stay null until lookUpAll has found every one of them.
    decltype(&::pango_cairo_font_map_new) pango_cairo_font_map_new = nullptr;
    decltype(&::pango_font_map_create_context) pango_font_map_create_context = nullptr;
    decltype(&::pango_cairo_context_set_font_options) pango_cairo_context_set_font_options = nullptr;
    decltype(&::pango_context_set_round_glyph_positions) pango_context_set_round_glyph_positions = nullptr;
    decltype(&::pango_layout_new) pango_layout_new = nullptr;
    decltype(&::pango_font_description_from_string) pango_font_description_from_string = nullptr;
    decltype(&::pango_font_description_set_absolute_size) pango_font_description_set_absolute_size = nullptr;
    decltype(&::pango_layout_set_font_description) pango_layout_set_font_description = nullptr;
    decltype(&::pango_font_description_free) pango_font_description_free = nullptr;
    decltype(&::pango_layout_set_single_paragraph_mode) pango_layout_set_single_paragraph_mode = nullptr;
    decltype(&::pango_layout_set_text) pango_layout_set_text = nullptr;
    decltype(&::pango_layout_get_line_readonly) pango_layout_get_line_readonly = nullptr;
    decltype(&::pango_layout_get_extents) pango_layout_get_extents = nullptr;
    decltype(&::pango_layout_get_unknown_glyphs_count) pango_layout_get_unknown_glyphs_count = nullptr;
    decltype(&::pango_layout_get_baseline) pango_layout_get_baseline = nullptr;
    decltype(&::pango_cairo_show_layout) pango_cairo_show_layout = nullptr;
    decltype(&::g_object_unref) g_object_unref = nullptr;
    decltype(&::cairo_font_options_create) cairo_font_options_create = nullptr;
    decltype(&::cairo_font_options_set_hint_metrics) cairo_font_options_set_hint_metrics = nullptr;
    decltype(&::cairo_font_options_set_hint_style) cairo_font_options_set_hint_style = nullptr;
    decltype(&::cairo_font_options_set_antialias) cairo_font_options_set_antialias = nullptr;
    decltype(&::cairo_font_options_destroy) cairo_font_options_destroy = nullptr;
    decltype(&::cairo_image_surface_create) cairo_image_surface_create = nullptr;
    decltype(&::cairo_surface_status) cairo_surface_status = nullptr;
    decltype(&::cairo_surface_destroy) cairo_surface_destroy = nullptr;
    decltype(&::cairo_create) cairo_create = nullptr;
    decltype(&::cairo_translate) cairo_translate = nullptr;
    decltype(&::cairo_set_source_rgb) cairo_set_source_rgb = nullptr;
    decltype(&::cairo_destroy) cairo_destroy = nullptr;
    decltype(&::cairo_surface_flush) cairo_surface_flush = nullptr;
    decltype(&::cairo_image_surface_get_data) cairo_image_surface_get_data = nullptr;
    decltype(&::cairo_image_surface_get_stride) cairo_image_surface_get_stride = nullptr;
};

// library is non-null only once every entry in call is set; context is non-null only once ready
// has built the font map and context; both then last until release.
struct State {
    void* library = nullptr;
    Calls call;
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
} state;

// Only this library is opened; the cairo and GLib symbols are found through its handle, since
// dlsym on a handle also searches the libraries it depends on.
constexpr const char* libraryName = "libpangocairo-1.0.so.0";

// One entry point into *to; false with the reason when the library lacks it.
template <typename Call>
bool lookUp(void* library, const char* name, Call* to, std::string* error)
{
    *to = reinterpret_cast<Call>(dlsym(library, name));
    // On failure the pointer is left null and error names the missing symbol.
    if (!*to)
        *error = std::string("the text stack cannot be loaded: ") + libraryName + " has no " + name;
    return *to != nullptr;
}

bool lookUpAll(void* library, Calls* c, std::string* error)
{
    // The && chain stops at the first symbol that is missing, so error names only that one; the
    // partly filled Calls is thrown away by loaded.
    return lookUp(library, "pango_cairo_font_map_new", &c->pango_cairo_font_map_new, error) &&
           lookUp(library, "pango_font_map_create_context", &c->pango_font_map_create_context, error) &&
           lookUp(library, "pango_cairo_context_set_font_options", &c->pango_cairo_context_set_font_options, error) &&
           lookUp(library, "pango_context_set_round_glyph_positions", &c->pango_context_set_round_glyph_positions, error) &&
           lookUp(library, "pango_layout_new", &c->pango_layout_new, error) &&
           lookUp(library, "pango_font_description_from_string", &c->pango_font_description_from_string, error) &&
           lookUp(library, "pango_font_description_set_absolute_size", &c->pango_font_description_set_absolute_size, error) &&
           lookUp(library, "pango_layout_set_font_description", &c->pango_layout_set_font_description, error) &&
           lookUp(library, "pango_font_description_free", &c->pango_font_description_free, error) &&
           lookUp(library, "pango_layout_set_single_paragraph_mode", &c->pango_layout_set_single_paragraph_mode, error) &&
           lookUp(library, "pango_layout_set_text", &c->pango_layout_set_text, error) &&
           lookUp(library, "pango_layout_get_line_readonly", &c->pango_layout_get_line_readonly, error) &&
           lookUp(library, "pango_layout_get_extents", &c->pango_layout_get_extents, error) &&
           lookUp(library, "pango_layout_get_unknown_glyphs_count", &c->pango_layout_get_unknown_glyphs_count, error) &&
           lookUp(library, "pango_layout_get_baseline", &c->pango_layout_get_baseline, error) &&
           lookUp(library, "pango_cairo_show_layout", &c->pango_cairo_show_layout, error) &&
           lookUp(library, "g_object_unref", &c->g_object_unref, error) &&
           lookUp(library, "cairo_font_options_create", &c->cairo_font_options_create, error) &&
           lookUp(library, "cairo_font_options_set_hint_metrics", &c->cairo_font_options_set_hint_metrics, error) &&
           lookUp(library, "cairo_font_options_set_hint_style", &c->cairo_font_options_set_hint_style, error) &&
           lookUp(library, "cairo_font_options_set_antialias", &c->cairo_font_options_set_antialias, error) &&
           lookUp(library, "cairo_font_options_destroy", &c->cairo_font_options_destroy, error) &&
           lookUp(library, "cairo_image_surface_create", &c->cairo_image_surface_create, error) &&
           lookUp(library, "cairo_surface_status", &c->cairo_surface_status, error) &&
           lookUp(library, "cairo_surface_destroy", &c->cairo_surface_destroy, error) &&
           lookUp(library, "cairo_create", &c->cairo_create, error) &&
           lookUp(library, "cairo_translate", &c->cairo_translate, error) &&
           lookUp(library, "cairo_set_source_rgb", &c->cairo_set_source_rgb, error) &&
           lookUp(library, "cairo_destroy", &c->cairo_destroy, error) &&
           lookUp(library, "cairo_surface_flush", &c->cairo_surface_flush, error) &&
           lookUp(library, "cairo_image_surface_get_data", &c->cairo_image_surface_get_data, error) &&
           lookUp(library, "cairo_image_surface_get_stride", &c->cairo_image_surface_get_stride, error);
}

bool loaded(std::string* error)
{
    // A loaded library implies a complete set of calls, so later calls skip dlopen entirely.
    if (state.library)
        return true;
    // RTLD_NOW resolves the library's own symbols at open time, so a broken stack fails here
    // rather than partway through a draw; RTLD_LOCAL keeps its symbols out of the global
    // namespace.
    void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *error = std::string("the text stack cannot be loaded: ") + dlerror();
        return false;
    }
    // The calls are filled into a local copy, so a failed lookup leaves state untouched and the
    // next measure or draw tries the whole load again.
    Calls call;
    if (!lookUpAll(library, &call, error)) {
        dlclose(library);
        return false;
    }
    state.library = library;
    state.call = call;
    return true;
}

bool ready(std::string* error)
{
    // The context marks readiness; while it is null, every call comes back here, and loaded
    // returns at once once the library is in.
    if (state.context)
        return true;
    if (!loaded(error))
        return false;
    // If this fails, context stays null, so a later call tries again with a new font map.
    state.fontMap = state.call.pango_cairo_font_map_new();
    if (!state.fontMap) {
        *error = "the text stack has no font map (fontconfig found no fonts)";
        return false;
    }
    state.context = state.call.pango_font_map_create_context(state.fontMap);
    cairo_font_options_t* options = state.call.cairo_font_options_create();
    // With metrics unhinted and glyph positions unrounded (below), a line measured at size 8 and
    // drawn at any other size keeps the same width in text units; gray antialiasing gives one
    // coverage value per pixel, carried by draw's alpha.
    state.call.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    state.call.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    state.call.cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    state.call.pango_cairo_context_set_font_options(state.context, options);
    // The context keeps its own copy of the options, so they are freed at once.
    state.call.cairo_font_options_destroy(options);
    state.call.pango_context_set_round_glyph_positions(state.context, FALSE);
    return true;
}

// A layout of the line at the size; the caller unrefs it.
PangoLayout* layoutOf(const std::string& line, double pixelsPerUnit)
{
    // Each call makes a fresh layout on the shared context, so layouts never share text or font
    // settings.
    PangoLayout* layout = state.call.pango_layout_new(state.context);
    // The comma-separated list is read by Pango as family fallbacks, tried in this order for each
    // character.
    PangoFontDescription* font = state.call.pango_font_description_from_string(faceFamilies);
    // At draw's pixelsPerUnit of 2, for example, the em is 45 pixels, set as 45 × 1024 = 46080
    // Pango units.
    state.call.pango_font_description_set_absolute_size(font, emUnits * pixelsPerUnit * PANGO_SCALE);
    state.call.pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description.
    state.call.pango_font_description_free(font);
    // Newlines then show as glyphs instead of breaking, so the layout always has exactly one line,
    // which the line-0 lookups in this file rely on.
    state.call.pango_layout_set_single_paragraph_mode(layout, TRUE);
    state.call.pango_layout_set_text(layout, line.c_str(), static_cast<int>(line.size()));
    return layout;
}

// The first glyph no face has, in logical order: Pango writes the character into such a glyph.
char32_t firstUnknownOf(PangoLayout* layout)
{
    // Stays 0 when no glyph carries the unknown flag; measure only asks when Pango counted at
    // least one.
    char32_t first = 0;
    int firstIndex = -1;
    for (GSList* run = state.call.pango_layout_get_line_readonly(layout, 0)->runs; run; run = run->next) {
        const PangoGlyphItem* item = static_cast<const PangoGlyphItem*>(run->data);
        for (int i = 0; i < item->glyphs->num_glyphs; ++i) {
            const PangoGlyph glyph = item->glyphs->glyphs[i].glyph;
            // log_clusters gives the glyph's byte offset within its item; adding the item's offset
            // gives its byte position in the line, so the smallest position is the first in
            // logical order even inside a right-to-left run, whose glyphs are stored in visual
            // order.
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
    // out is cleared first, so a failure hands back an empty Measure.
    if (!ready(error))
        return false;
    PangoLayout* layout = layoutOf(line, measurePixelsPerUnit);
    PangoRectangle logical;
    state.call.pango_layout_get_extents(layout, nullptr, &logical);
    // Example: a logical width of 3686400 Pango units gives 3686400 / (1024 × 8) = 450 text units.
    out->width = static_cast<float>(logical.width / (PANGO_SCALE * measurePixelsPerUnit));
    out->unknownGlyphs = state.call.pango_layout_get_unknown_glyphs_count(layout);
    if (out->unknownGlyphs > 0)
        out->firstUnknown = firstUnknownOf(layout);
    // The paragraph's direction as the bidirectional algorithm resolved it.
    out->rightToLeft = state.call.pango_layout_get_line_readonly(layout, 0)->resolved_dir == PANGO_DIRECTION_RTL;
    // Only the layout is freed; the font map and context stay for the next line.
    state.call.g_object_unref(layout);
    return true;
}

bool draw(const std::string& line, float pixelsPerUnit, float offsetX, float offsetY, Picture* out,
          std::string* error)
{
    *out = Picture();
    if (!ready(error))
        return false;
    // Unlike measure, the layout is built at the size to be drawn, so the picture's pixels come
    // out at that size.
    PangoLayout* layout = layoutOf(line, pixelsPerUnit);
    PangoRectangle ink;
    PangoRectangle logical;
    // Ink bounds the pixels actually painted, which may reach left of the pen or above the line
    // box; logical.x is where the pen starts.
    state.call.pango_layout_get_extents(layout, &ink, &logical);
    const double scale = 1.0 / PANGO_SCALE;
    const double penX = logical.x * scale;
    const double baseline = state.call.pango_layout_get_baseline(layout) * scale;
    const double inkLeft = ink.x * scale, inkTop = ink.y * scale;
    const double inkRight = inkLeft + ink.width * scale, inkBottom = inkTop + ink.height * scale;
    // A pixel of margin round the ink, so filtering at the edges reads transparent texels.
    out->originX = static_cast<int>(std::ceil(std::max(0.0, penX - inkLeft))) + 1;
    out->originY = static_cast<int>(std::ceil(std::max(0.0, baseline - inkTop))) + 1;
    // The shift moves layout coordinates into the picture so the pen lands at originX + offsetX.
    // Example: penX 0, origin 4 and offset 0.25 give a shift of 4.25.
    const double shiftX = out->originX + offsetX - penX;
    const double shiftY = out->originY + offsetY - baseline;
    // The size covers the shifted ink plus a margin pixel, and is at least one past the origin, so
    // a line with no ink still gives a picture. Example: ink right at 100.5 with shift 4.25 gives
    // ceil(104.75) + 1 = 106.
    out->width = std::max(out->originX + 1, static_cast<int>(std::ceil(shiftX + inkRight)) + 1);
    out->height = std::max(out->originY + 1, static_cast<int>(std::ceil(shiftY + inkBottom)) + 1);

    cairo_surface_t* surface = state.call.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out->width, out->height);
    // A failed image surface is still an object to destroy, and the layout is freed as well before
    // returning.
    if (state.call.cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        state.call.cairo_surface_destroy(surface);
        state.call.g_object_unref(layout);
        *error = "the text stack cannot draw a line " + std::to_string(out->width) + " x " +
                 std::to_string(out->height) + " pixels large";
        return false;
    }
    cairo_t* cr = state.call.cairo_create(surface);
    state.call.cairo_translate(cr, shiftX, shiftY);
    // Drawn in white, so with premultiplied texels the colour channels equal the alpha, which
    // holds the coverage.
    state.call.cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    state.call.pango_cairo_show_layout(cr, layout);
    state.call.cairo_destroy(cr);
    // Flushed so every pending drawing is in the surface's memory before it is read directly.
    state.call.cairo_surface_flush(surface);

    // Cairo's texels are premultiplied ARGB in a native-endian 32-bit word each.
    const unsigned char* data = state.call.cairo_image_surface_get_data(surface);
    // A row may hold more bytes than width × 4, so each row is addressed through the stride, while
    // the output rows are packed tightly.
    const int stride = state.call.cairo_image_surface_get_stride(surface);
    out->rgba.resize(static_cast<size_t>(out->width) * out->height * 4);
    for (int y = 0; y < out->height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        unsigned char* to = &out->rgba[static_cast<size_t>(y) * out->width * 4];
        for (int x = 0; x < out->width; ++x) {
            const uint32_t argb = row[x];
            // The shifts read the word's value rather than its bytes, so the channel order comes
            // out R, G, B, A on either endianness; the values stay premultiplied.
            to[x * 4 + 0] = static_cast<unsigned char>(argb >> 16);
            to[x * 4 + 1] = static_cast<unsigned char>(argb >> 8);
            to[x * 4 + 2] = static_cast<unsigned char>(argb);
            to[x * 4 + 3] = static_cast<unsigned char>(argb >> 24);
        }
    }
    // Only the rgba copy outlives the call.
    state.call.cairo_surface_destroy(surface);
    state.call.g_object_unref(layout);
    return true;
}

void release()
{
    // The library stays loaded and its calls set, so a later measure or draw builds a new font map
    // and context through ready without another dlopen.
    if (state.context)
        state.call.g_object_unref(state.context);
    if (state.fontMap)
        state.call.g_object_unref(state.fontMap);
    // The libraries stay loaded: GLib cannot be unloaded safely.
    state.context = nullptr;
    // Clearing both pointers is what makes ready build them again.
    state.fontMap = nullptr;
}

}
