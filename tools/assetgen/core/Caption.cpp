#include "core/Caption.h"

#include <pango/pangocairo.h>

#include <memory>
#include <mutex>

namespace assetgen {

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct FontFree {
    void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
};

// One font map and one context serve every caption of a run, and both are released at exit with
// the fonts and font sets they cache. A layout made with pango_cairo_create_layout() would bring a
// context of its own for each caption, and the process-wide default font map keeps caching for
// those contexts until the process ends.
class CaptionFonts {
public:
    CaptionFonts() : fontMap_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(fontMap_.get())) {
        // Fixed font options keep the output identical from run to run and machine to machine.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_.get(), options);
        cairo_font_options_destroy(options);
    }

    /// A fresh layout on the shared context, set up for drawing on `cr`.
    std::unique_ptr<PangoLayout, ObjectUnref> layoutFor(cairo_t* cr) const {
        pango_cairo_update_context(cr, context_.get());
        return std::unique_ptr<PangoLayout, ObjectUnref>(pango_layout_new(context_.get()));
    }

private:
    std::unique_ptr<PangoFontMap, ObjectUnref> fontMap_;
    std::unique_ptr<PangoContext, ObjectUnref> context_;
};

const CaptionFonts& captionFonts() {
    // Pango contexts are not shared between threads.
    thread_local const CaptionFonts fonts;
    return fonts;
}

std::mutex recordsLock;
std::vector<CaptionRecord>& records() {
    static std::vector<CaptionRecord> all;
    return all;
}

}  // namespace

std::vector<CaptionRecord> captionRecords() {
    const std::lock_guard<std::mutex> hold(recordsLock);
    return records();
}

void caption(const Canvas& canvas, const std::string& text, double x, double y, double w, double h,
             const CaptionStyle& style) {
    cairo_t* cr = canvas.cr();
    SavedState keep(cr);
    const auto layout = captionFonts().layoutFor(cr);

    std::unique_ptr<PangoFontDescription, FontFree> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), style.family);
    pango_font_description_set_weight(font.get(), style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout.get(), text.c_str(), -1);

    // Shrink in half points until the text and its halo fit the box (6 points at the least).
    double size = style.size;
    PangoRectangle ink{}, logical{};
    for (;;) {
        pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
        pango_layout_set_font_description(layout.get(), font.get());
        pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
        const double margin = 2 * style.haloWidth;
        if ((logical.width + margin <= w && logical.height + margin <= h) || size <= 6) break;
        size -= 0.5;
    }
    {
        const double margin = 2 * style.haloWidth;
        const std::lock_guard<std::mutex> hold(recordsLock);
        records().push_back({text, w, h, style.size, size, logical.width + margin <= w && logical.height + margin <= h});
    }
    const double left = x + (w - logical.width) / 2.0 - logical.x;
    const double top = y + (h - logical.height) / 2.0 - logical.y;
    cairo_move_to(cr, left, top);
    pango_cairo_layout_path(cr, layout.get());
    if (style.haloWidth > 0) {
        canvas.setColor(style.halo);
        cairo_set_line_width(cr, 2 * style.haloWidth);
        cairo_stroke_preserve(cr);
    }
    canvas.setColor(style.color);
    if (style.embolden > 0) {
        cairo_set_line_width(cr, style.embolden);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
}

}  // namespace assetgen
