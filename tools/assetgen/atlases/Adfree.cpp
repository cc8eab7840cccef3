// The cross-promotion atlas: the close button of the promotion picture popups.
#include "core/Atlas.h"
#include "core/Caption.h"

namespace assetgen {
namespace {

void writeAdfree(const Run& run) {
    AtlasBuilder atlas("adfree", run);
    atlas.picture("xBtnA0000", 56, 56, [](Canvas& c) {
        c.circle(28, 28, 24);
        c.fillOutlined(palette::kRose, 1.5);
        c.circle(28, 28, 18);
        c.stroke(palette::kWhite, 2, 0.5);
        cairo_t* cr = c.cr();
        cairo_move_to(cr, 19, 19);
        cairo_line_to(cr, 37, 37);
        cairo_move_to(cr, 37, 19);
        cairo_line_to(cr, 19, 37);
        c.stroke(palette::kWhite, 5);
    });
    atlas.write();
}

const FamilyRegistration reg{"adfree", &writeAdfree};

}  // namespace
}  // namespace assetgen
