#include "core/Caption.h"

#include <pango/pangocairo.h>

#include <memory>

namespace assetgen {

namespace {

struct LayoutFree {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
struct FontFree {
    void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
};

}  // namespace

void caption(const Canvas& canvas, const std::string& text, double x, double y, double w, double h,
             const CaptionStyle& style) {
    cairo_t* cr = canvas.cr();
    SavedState keep(cr);
    std::unique_ptr<PangoLayout, LayoutFree> layout(pango_cairo_create_layout(cr));
    // Fixed font options keep the output identical from run to run and machine to machine.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout.get());

    std::unique_ptr<PangoFontDescription, FontFree> font(pango_font_description_new());
    pango_font_description_set_family(font.get(), kCaptionFontFamily);
    pango_font_description_set_weight(font.get(), style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout.get(), text.c_str(), -1);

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
    cairo_fill(cr);
}

}  // namespace assetgen
