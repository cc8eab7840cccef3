#include "composite/Composite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "atlases/HudLayout.h"
#include "characters/Cast.h"
#include "composite/AtlasReader.h"
#include "core/Atlas.h"
#include "core/Caption.h"

namespace assetgen::composite {

namespace {

using characters::Skeleton;

struct Atlases {
    AtlasReader game, popup, bg;
    Skeleton cast;
};

// One screen: what it draws, at 1× on an 800 × 480 canvas.
struct Screen {
    std::string name;
    std::function<void(cairo_t*)> draw;
};

// ---- the shop floor ---------------------------------------------------------------------------

// The walk grid's cell points.
constexpr double kMapX[18] = {35, 85, 140, 200, 260, 320, 370, 430, 470, 490, 520, 550, 590, 660, 675, 725, 755, 770};
constexpr double kMapY[9] = {160, 200, 245, 295, 325, 340, 405, 430, 550};

struct Cell {
    int x, y;
};
double cellX(Cell c) { return kMapX[c.x]; }
double cellY(Cell c) { return kMapY[c.y]; }

constexpr double kPotAt[21][2] = {{29, 51},  {88, 51},  {147, 51}, {29, 103}, {88, 103}, {147, 103}, {201, 51},
                                  {260, 51}, {319, 51}, {201, 103}, {260, 103}, {319, 103}, {372, 51}, {431, 51},
                                  {490, 51}, {372, 103}, {431, 103}, {490, 103}, {678, 91}, {725, 91}, {772, 91}};
constexpr double kBucketAt[9][2] = {{40, 170}, {90, 171}, {140, 172}, {40, 250}, {90, 251},
                                    {140, 252}, {40, 330}, {90, 331}, {140, 332}};

// What a floor shows: the floor's look, every furniture look, and how much of the shop is open.
struct FloorState {
    int floor = 1;   // 1..4
    int look = 0;    // furniture look, capped per item
    int pots = 21;   // how many of the 21 pot places hold a pot
    int buckets = 9;
    int wreaths = 2;
    bool phone = true, candle = true, workers = true, customers = true;
    bool shopMode = false;
};

// A thing of the depth list: drawn back to front by its point, the left one in front at equal height.
struct DepthItem {
    double x, y;
    std::function<void(cairo_t*)> draw;
};

std::string frame(const std::string& prefix, int f) { return frameName(prefix, f); }

// What the nested armatures play: the carried goods and costume numbers of one character.
struct Dressing {
    std::string costume = "i1";
    std::string face = "d";
    std::string carried;   // a plant or held item on the goods bone, "" for none
    std::string wrapping;  // "b2", "w1"... around a carried bunch
    std::string bug = "empty";
    std::string rightHand = "empty";
};

Dressing dressed(const std::string& costume, const std::string& carried = "", const std::string& bug = "empty") {
    Dressing d;
    d.costume = costume;
    d.carried = carried;
    d.bug = bug;
    return d;
}

characters::ChildAnimationChooser chooser(const Dressing& d) {
    return [d](const std::string& path) -> std::string {
        if (path == "face") return d.face;
        if (path.find('/') == std::string::npos) return d.costume;
        const std::string leaf = path.substr(path.rfind('/') + 1);
        const bool left = path.rfind("item1/", 0) == 0 || path.rfind("item/", 0) == 0;
        if (!left) return leaf == "flower" ? d.rightHand : "empty";
        if (leaf == "flower") return d.carried.empty() ? "empty" : d.carried;
        if (leaf == "bug") return d.bug;
        return d.wrapping.empty() ? "empty" : d.wrapping;
    };
}

// A character stands 35 points below its armature's origin (customers 3 points to the right too).
void drawCharacter(cairo_t* cr, const Atlases& a, const std::string& armature, const std::string& animation,
                   double frameNumber, double x, double y, const Dressing& dressing) {
    cairo_save(cr);
    cairo_translate(cr, x + (armature == "cus" ? 3 : 0), y - 35);
    characters::drawPose(cr, a.cast, *a.cast.find(armature), animation, frameNumber, chooser(dressing));
    cairo_restore(cr);
}

// The order bubble of the customer at the counter, up and to the right of the head as the game
// shows it (at 0.8, its tail leaning to the cheek), with the goods inside it.
void customerBubble(cairo_t* cr, const Atlases& a, double x, double y, int stage, const std::string& goods) {
    const double tailX = x + 24, tailY = y - 56, scale = 0.8;
    cairo_save(cr);
    cairo_translate(cr, tailX, tailY);
    cairo_scale(cr, scale, scale);
    a.game.draw(cr, frame("cusPop", stage), 0, 0);
    // The bubble is 90 wide with its tail 10 from the left: its middle is 35 right of the tip.
    cairo_translate(cr, 35, -46);
    if (goods.rfind("fpot", 0) == 0) {
        a.game.draw(cr, goods, 0, 4, 0.62);
    } else {
        a.game.draw(cr, "basket0001", 0, 4, 0.62);
        a.game.draw(cr, goods, 0, 4, 0.62);
        a.game.draw(cr, "basket_cover0001", 0, 4, 0.62);
    }
    cairo_restore(cr);
}

void number(cairo_t* cr, const AtlasReader& atlas, const std::string& digits, int value, int places, bool zeros,
            double x, double y, double placeWidth) {
    for (int k = 0; k < places; ++k) {
        const int power = static_cast<int>(std::pow(10, k));
        if (!zeros && k > 0 && value < power) continue;
        atlas.drawTopLeft(cr, frame(digits, value / power % 10), x + (places - 1 - k) * placeWidth, y);
    }
}

void headsUpBar(cairo_t* cr, const Atlases& a, bool shopMode) {
    using namespace art::hud;
    constexpr double kTop = 440;
    // The two bars slide under the bar's windows.
    a.game.draw(cr, "bigBar10000", 55 - 120 * (1 - 0.62), kTop + 13);
    a.game.draw(cr, "bigBar20000", 55 - 120 * (1 - 0.35), kTop + 29);
    a.game.drawTopLeft(cr, "interLow0000", 0, kTop);
    number(cr, a.game, "numILv", 12, 2, false, kLevel.x, kTop + kLevel.y, kLevelDigitW);
    a.game.draw(cr, frame("iconGold", shopMode ? 0 : 1), kGoldIcon.x, kTop + kGoldIcon.y);
    number(cr, a.game, "numTxt", 1234567, 7, false, kGold.x, kTop + kGold.y, kDigitW);
    if (shopMode) {
        a.game.drawTopLeft(cr, "rubyBox0000", kRubyBox[0] - 2, kTop + 4);
        a.game.draw(cr, "iconRuby0000", kRubyIcon.x, kTop + kRubyIcon.y);
        number(cr, a.game, "numTxt", 345, 5, false, kRuby.x, kTop + kRuby.y, kDigitW);
        a.game.drawMiddle(cr, "playBtn0001", 690, kTop + 12);
        a.game.drawMiddle(cr, "setupBtn0000", kRightButton.x, kTop + 10);
        // The icon board slides up from below the bar.
        // The slim icon board rests over the floor's lower right corner.
        a.game.drawTopLeft(cr, "iconPan0000", 628, kTop - 25 - 27);
        const char* icons[] = {"rankIcon0001", "inviteIcon0002", "freeIcon0001", "plantBtn0001"};
        for (int k = 0; k < 4; ++k) a.game.drawTopLeft(cr, icons[k], 628 + 2 + k * 42, kTop - 25 - 24);
    } else {
        a.game.drawTopLeft(cr, "clockBox0000", kClockBox[0] - 2, kTop + 4);
        a.game.draw(cr, "iconClock0000", kClockIcon.x, kTop + kClockIcon.y);
        number(cr, a.game, "numTxt", 1, 1, false, kMinutes.x, kTop + kMinutes.y, kDigitW);
        number(cr, a.game, "numTxt", 5, 2, true, kSeconds.x, kTop + kSeconds.y, kDigitW);
        a.game.drawMiddle(cr, "pauseBtn0000", kRightButton.x, kTop + 10);
    }
}

void floorScreen(cairo_t* cr, const Atlases& a, const FloorState& s) {
    const AtlasReader& g = a.game;
    const auto look = [&](const std::string& texture, int looks) { return frame(texture, std::min(s.look, looks - 1)); };
    a.bg.drawTopLeft(cr, frame("game" + std::to_string(s.floor), 0), 0, 0);
    for (double x : {2.0, 174.0, 346.0}) g.draw(cr, look("pTable", 4), x, 50);
    g.draw(cr, look("window", 4), 533, 0);
    g.draw(cr, look("sTable", 4), 542, 69);
    g.draw(cr, look("mat", 4), 349, 396);
    g.draw(cr, look("oTable", 4), 315, 171);
    g.draw(cr, look("oTable", 4), 315, 267);
    g.draw(cr, look("oTableS", 4), 685, 171);
    g.draw(cr, look("oTableS", 4), 685, 267);
    for (double y : {168.0, 249.0, 329.0}) g.draw(cr, look("fTable", 4), 11, y);

    std::vector<DepthItem> items;
    const auto add = [&](double x, double y, std::function<void(cairo_t*)> draw) { items.push_back({x, y, std::move(draw)}); };
    if (s.candle) add(302, 440, [&](cairo_t* c) { g.draw(c, look("candle", 3), 302, 440); });
    add(173, 440, [&](cairo_t* c) { g.draw(c, look("trash", 4), 173, 440); });
    if (s.phone) add(497, 440, [&](cairo_t* c) { g.draw(c, look("phone", 3), 497, 440); });
    add(550, 440, [&](cairo_t* c) { g.draw(c, look("counter", 4), 550, 440); });
    const char* tools[] = {"watering", "tonic", "sprayer", "pesticide", "seed", "etc", "basket", "wrapper"};
    const double toolAt[8][2] = {{345, 175}, {405, 175}, {455, 175}, {345, 270}, {405, 270}, {455, 270}, {730, 180}, {730, 275}};
    for (int k = 0; k < 8; ++k) {
        const std::string texture = look(tools[k], k < 6 ? 3 : 4);
        add(toolAt[k][0], toolAt[k][1], [&g, texture, k, toolAt](cairo_t* c) { g.draw(c, texture, toolAt[k][0], toolAt[k][1]); });
    }
    for (int k = 0; k < s.buckets; ++k) {
        const double x = kBucketAt[k][0], y = kBucketAt[k][1];
        const std::string bucket = look("bouquet", 4), cover = look("bouquet_cover", 4);
        const std::string bunch = frame("flower", (k * 7 + s.floor) % 32);
        add(x, y, [&g, x, y, bucket, cover, bunch, k](cairo_t* c) {
            g.draw(c, bucket, x, y);
            g.draw(c, bunch, x, y);
            g.draw(c, cover, x, y);
            if (k == 4) g.draw(c, "bug0002", x, y - 14);
        });
    }
    for (int k = 0; k < s.pots; ++k) {
        const double x = kPotAt[k][0], y = kPotAt[k][1];
        const bool large = k >= 18;
        const int plant = large ? 21 + (k - 18) * 3 + s.floor % 3 : (k * 5 + s.floor) % 21;
        const bool bloom = k % 3 == 1;
        const std::string picture = frame("fpot", plant * 2 + (bloom ? 1 : 0));
        add(x, y, [&g, x, y, picture, k, large](cairo_t* c) {
            g.draw(c, picture, x, y);
            if (k == 7) g.draw(c, "fly0001", x, y - 20);
            if (k == 2) g.draw(c, "bug0001", x, y - 8);
            if (k == 13 || k == 19) {
                const double bubbleY = y - (large ? 48 : 36);
                g.draw(c, "plantPop0002", x, bubbleY);
                g.draw(c, frame("cusPopIn", k == 13 ? 0 : 4), x, bubbleY - 33);
            }
        });
    }
    for (int k = 0; k < s.wreaths; ++k) {
        const double x = k ? 128 : 53;
        const std::string picture = frame("wreath", k == 1 && s.wreaths == 2 ? 7 : 2 + s.floor);
        add(x, 440, [&g, x, picture](cairo_t* c) { g.draw(c, picture, x, 440); });
    }
    // The shopkeeper at the counter, or carrying a plant across the floor.
    if (!s.shopMode) {
        const Dressing lumi = dressed("i" + std::to_string(1 + s.look % 3));
        add(cellX({12, 6}), cellY({12, 6}), [&a, lumi](cairo_t* c) { drawCharacter(c, a, "lumi", "df", 6, cellX({12, 6}), cellY({12, 6}), lumi); });
    }
    if (!s.shopMode && s.workers) {
        const Dressing carrying = dressed("i2", "B44", "fly");
        add(cellX({8, 4}), cellY({8, 4}), [&a, carrying](cairo_t* c) { drawCharacter(c, a, "lumi", "df1", 3, 470, 325, carrying); });
        const Dressing worker = dressed("i1");
        add(cellX({4, 2}), cellY({4, 2}), [&a, worker](cairo_t* c) { drawCharacter(c, a, "alba1", "d", 4, 260, 245, worker); });
        add(cellX({11, 2}), cellY({11, 2}), [&a, worker](cairo_t* c) { drawCharacter(c, a, "alba2", "work", 8, 550, 245, worker); });
        add(cellX({4, 7}), cellY({4, 7}), [&a, worker](cairo_t* c) { drawCharacter(c, a, "alba3", "d", 4, 260, 430, worker); });
        const Dressing courier = dressed("i0", "H4");
        add(cellX({8, 7}), cellY({8, 7}), [&a, courier](cairo_t* c) { drawCharacter(c, a, "alba4", "walk", 5, 470, 430, courier); });
    }
    if (!s.shopMode && s.customers) {
        const Cell line[3] = {{12, 5}, {12, 3}, {12, 2}};
        const char* goods[3] = {"flower0005", "fpot0025", "flower0017"};
        for (int k = 0; k < 3; ++k) {
            const double x = cellX(line[k]), y = cellY(line[k]);
            const Dressing guest = dressed("i" + std::to_string(1 + (k + s.floor) % 4));
            const std::string order = goods[k];
            add(x, y, [&a, x, y, guest, k](cairo_t* c) { drawCharacter(c, a, "cus", k == 0 ? "d" : "ang1", 3 + k * 5, x, y, guest); });
            // Only the customer at the counter orders; the others wait behind it.
            if (k == 0) add(x, y + 0.01, [&a, x, y, order](cairo_t* c) { customerBubble(c, a, x, y, 3, order); });
        }
    }
    // Back to front; at one height the item further left is drawn in front.
    std::stable_sort(items.begin(), items.end(), [](const DepthItem& l, const DepthItem& r) {
        return l.y != r.y ? l.y < r.y : l.x > r.x;
    });
    for (const auto& item : items) item.draw(cr);
    headsUpBar(cr, a, s.shopMode);
}

// ---- the title screen and the popups ------------------------------------------------------

void titleScreen(cairo_t* cr, const Atlases& a, int language) {
    a.bg.drawTopLeft(cr, "intro0000", 0, 0);
    a.game.drawTopLeft(cr, frame("title", language), 300, 60);
    a.game.drawTopLeft(cr, "moreGamesM0000", 0, 20);
    a.game.draw(cr, "touchStart0000", 400, 400);
    Canvas version(100, 18);
    caption(version, "Ver. 1.0.0", 0, 0, 100, 18, {12, true, palette::kText});
    cairo_set_source_surface(cr, version.surface(), 690, 456);
    cairo_paint(cr);
}

// The shop floor dimmed under a popup.
void veil(cairo_t* cr, const Atlases& a) {
    floorScreen(cr, a, FloorState{.floor = 2, .look = 1});
    cairo_rectangle(cr, 0, 0, 800, 480);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
}

void resultPopup(cairo_t* cr, const Atlases& a) {
    const AtlasReader& p = a.popup;
    p.drawTopLeft(cr, "panImg0000", 0, 0);
    p.drawMiddle(cr, "resultTxt0000", 400, 58);
    p.drawTopLeft(cr, "RetMis0000", 40, 130);
    // As the game lays it out: the day's numbers right-aligned in the middle of their fields,
    // the bonuses as "+20%" and "+10" (signs written, digits from "numScore").
    p.drawMiddle(cr, "resultImage0000", 500, 240);
    number(cr, p, "numResult", 1520, 5, false, 600 - 5 * 24, 164, 24);
    number(cr, p, "numResult", 48, 3, false, 600 - 3 * 24, 224, 24);
    const auto sign = [cr](const char* text, double x) {
        Canvas mark(30, 30);
        caption(mark, text, 0, 0, 30, 30, {24, true, palette::hex(0xD0587A)});
        cairo_set_source_surface(cr, mark.surface(), x, 285);
        cairo_paint(cr);
    };
    sign("+", 330);
    number(cr, p, "numScore", 20, 3, false, 334 + 15 - 18, 287, 18);
    sign("%", 384);
    sign("+", 550);
    number(cr, p, "numScore", 10, 3, false, 554 + 15 - 18, 287, 18);
    p.drawTopLeft(cr, "backBtn0000", 708, 336);
}

void pausePopup(cairo_t* cr, const Atlases& a) {
    const AtlasReader& p = a.popup;
    p.drawTopLeft(cr, "panImg0000", 0, 0);
    p.drawMiddle(cr, "pauseTxt0000", 400, 52);
    p.drawTopLeft(cr, "lumi0000", 90, 104);
    p.drawTopLeft(cr, "boardTip0000", 330, 86);
    Canvas tip(260, 250);
    caption(tip, "손님이 기다리다 지치기 전에\n주문을 받아 주세요.\nServe customers before\nthey run out of patience.", 0, 0, 260, 120,
            {15, true, palette::kText});
    cairo_set_source_surface(cr, tip.surface(), 360, 136);
    cairo_paint(cr);
    p.drawTopLeft(cr, "backBtn0000", 688, 252);
    p.drawTopLeft(cr, "homeBtn0000", 688, 318);
}

void optionPopup(cairo_t* cr, const Atlases& a) {
    const AtlasReader& p = a.popup;
    veil(cr, a);
    p.drawMiddle(cr, "optionImg0000", 400, 240);
    p.drawMiddle(cr, "optionTxt0000", 400, 52);
    p.drawTopLeft(cr, "defaultThumb0000", 80, 100);
    p.drawTopLeft(cr, "txtEdit0000", 180, 110);
    p.draw(cr, "saveBtn0000", 330, 124);
    for (int k = 0; k < 2; ++k) p.drawMiddle(cr, frame("onoffBtn", k), 560, 130 + k * 60);
    p.draw(cr, "resetBtn0000", 300, 380);
    p.draw(cr, "howtoBtn0000", 500, 380);
    p.drawTopLeft(cr, "xBtn0000", 730, 40);
}

void shopPopup(cairo_t* cr, const Atlases& a) {
    const AtlasReader& p = a.popup;
    veil(cr, a);
    p.draw(cr, "popImage0000", 400, 220);
    p.draw(cr, "commonImg0000", 400, 220);
    p.draw(cr, "shopImage0000", 400, 220);
    p.drawMiddle(cr, "shopItem0004", 285, 205);
    p.drawMiddle(cr, "shopItem0005", 515, 205);
    p.drawTopLeft(cr, "shopLevelBg0000", 257, 255);
    p.drawTopLeft(cr, "shopLevelBg0000", 487, 255);
    for (int k = 0; k < 4; ++k) p.drawMiddle(cr, frame("shopIcon", k), 300 + k * 60, 320);
    p.drawTopLeft(cr, "okBtn0000", 270, 340);
    p.drawTopLeft(cr, "cancelBtn0000", 410, 340);
}

void managePopup(cairo_t* cr, const Atlases& a) {
    const AtlasReader& p = a.popup;
    veil(cr, a);
    p.drawMiddle(cr, "manageImg0000", 400, 240);
    p.drawMiddle(cr, "manageTxt0000", 400, 52);
    for (int k = 0; k < 3; ++k) p.drawTopLeft(cr, frame("flower" + std::to_string(k + 1) + "Btn", k == 0 ? 3 : 2), 60 + k * 170, 90);
    for (int k = 0; k < 5; ++k) {
        const int slot = k == 4 ? 5 : k == 1 ? 1 : 0;
        p.drawTopLeft(cr, frame("slotPlant", slot), 52 + k * 140, 150);
        if (slot <= 1) {
            p.draw(cr, frame("fpot", (k * 9 % 31) * 2), 117 + k * 140, 220);
            p.drawTopLeft(cr, frame("grade", k % 5), 60 + k * 140, 156);
        }
    }
    p.draw(cr, "strongBtn0001", 300, 390);
    p.draw(cr, "dumpBtn0001", 500, 390);
    p.drawTopLeft(cr, "xBtn0000", 730, 40);
}

void rankPopup(cairo_t* cr, const Atlases& a) {
    const AtlasReader& p = a.popup;
    p.drawTopLeft(cr, "panImg0000", 0, 0);
    p.drawMiddle(cr, "rankingTxt0000", 195, 60);
    p.drawTopLeft(cr, "lumi0000", 40, 120);
    p.drawTopLeft(cr, "rankImg0000", 380, 60);
    for (int k = 0; k < 4; ++k) {
        p.drawTopLeft(cr, "slotRank0000", 397, 70 + 75 * k);
        p.drawTopLeft(cr, "imagePic0000", 470, 77 + 75 * k);
        number(cr, p, "numRank", k + 1, 1, false, 410, 90 + 75 * k, 22);
    }
    p.drawTopLeft(cr, "myRankImg0000", 380, 400);
    p.drawTopLeft(cr, "totalBtn0000", 390, 20);
    p.drawTopLeft(cr, "weekBtn0001", 560, 20);
    p.drawTopLeft(cr, "backBtn0000", 720, 400);
}

void chargePopup(cairo_t* cr, const Atlases& a) {
    const AtlasReader& p = a.popup;
    veil(cr, a);
    p.draw(cr, "popImage0000", 400, 240);
    p.drawTopLeft(cr, "chargeGold0000", 190, 100);
    p.drawTopLeft(cr, "chargeFree0001", 400, 100);
    for (int k = 0; k < 4; ++k) {
        p.drawTopLeft(cr, frame("chargeBox", k == 1 ? 1 : 0), 240, 150 + k * 40);
        p.drawTopLeft(cr, "chargeIcon0002", 246, 149 + k * 40);
        p.drawTopLeft(cr, "chargeArrow0000", 420, 157 + k * 40);
    }
    p.drawTopLeft(cr, "xBtn0000", 600, 95);
}

void randomPopup(cairo_t* cr, const Atlases& a) {
    const AtlasReader& p = a.popup;
    veil(cr, a);
    p.drawTopLeft(cr, "plantImg0000", 0, 140);
    p.drawTopLeft(cr, "nRandImg0000", 220, 165);
    p.drawTopLeft(cr, "pRandImg0000", 430, 165);
    p.draw(cr, "nBtn0000", 295, 330);
    p.draw(cr, "pBtn0000", 505, 330);
    p.drawTopLeft(cr, "xBtn0000", 740, 150);
}

void strengthenPopup(cairo_t* cr, const Atlases& a) {
    const AtlasReader& p = a.popup;
    veil(cr, a);
    p.draw(cr, "popImage0000", 400, 240);
    p.drawTopLeft(cr, "slotPlant0000", 335, 110);
    p.draw(cr, "fpot0040", 400, 180);
    for (int k = 0; k < 5; ++k) p.drawTopLeft(cr, frame("gage", k < 2 ? 0 : k < 4 ? 1 : 2), 350 + k * 16, 240);
    p.drawMiddle(cr, "descBg0000", 400, 285);
    p.drawMiddle(cr, "gStrong0000", 320, 340);
    p.drawMiddle(cr, "rStrong0000", 480, 340);
    p.drawMiddle(cr, "success0000", 400, 200);
}

void howtoScreen(cairo_t* cr, const Atlases& a) { a.bg.drawTopLeft(cr, "howto0000", 0, 0); }

// ---- output -------------------------------------------------------------------------------

void writeScreen(const Screen& screen, const std::filesystem::path& dir) {
    for (int scale : {1, 2}) {
        Canvas canvas(800 * scale, 480 * scale);
        cairo_scale(canvas.cr(), scale, scale);
        screen.draw(canvas.cr());
        canvas.writePng(dir / (screen.name + (scale == 2 ? "@2x" : "") + ".png"));
    }
}

// A part of a screen at 3×, to judge small pictures as a player at 1× sees them in their place.
void writeDetail(const Screen& screen, const std::string& name, double x, double y, double w, double h,
                 const std::filesystem::path& dir) {
    constexpr int kZoom = 3;
    Canvas canvas(static_cast<int>(w * kZoom), static_cast<int>(h * kZoom));
    // Drawn at 1× first, then enlarged, so the detail shows the pixels of the 1× screen.
    Canvas screenAt1(800, 480);
    screen.draw(screenAt1.cr());
    cairo_scale(canvas.cr(), kZoom, kZoom);
    cairo_set_source_surface(canvas.cr(), screenAt1.surface(), -x, -y);
    cairo_pattern_set_filter(cairo_get_source(canvas.cr()), CAIRO_FILTER_NEAREST);
    cairo_paint(canvas.cr());
    canvas.writePng(dir / (name + ".png"));
}

}  // namespace

void writeComposites(const std::filesystem::path& assetDir, const std::filesystem::path& outDir) {
    std::filesystem::create_directories(outDir);
    const Atlases a{AtlasReader(assetDir, "atlas"), AtlasReader(assetDir, "popup"), AtlasReader(assetDir, "bg"),
                    characters::buildSkeleton()};
    std::vector<Screen> screens;
    for (int floor = 1; floor <= 4; ++floor) {
        const FloorState low{.floor = floor, .look = 0, .pots = 6, .buckets = 3, .wreaths = 1, .phone = false,
                             .candle = false, .workers = false};
        FloorState high{.floor = floor, .look = 3};
        screens.push_back({"floor" + std::to_string(floor) + "-low", [&a, low](cairo_t* cr) { floorScreen(cr, a, low); }});
        screens.push_back({"floor" + std::to_string(floor) + "-high", [&a, high](cairo_t* cr) { floorScreen(cr, a, high); }});
    }
    screens.push_back({"shop-mode", [&a](cairo_t* cr) { floorScreen(cr, a, FloorState{.floor = 3, .look = 2, .shopMode = true}); }});
    screens.push_back({"title-ko", [&a](cairo_t* cr) { titleScreen(cr, a, 0); }});
    screens.push_back({"title-en", [&a](cairo_t* cr) { titleScreen(cr, a, 1); }});
    screens.push_back({"howto", [&a](cairo_t* cr) { howtoScreen(cr, a); }});
    screens.push_back({"popup-result", [&a](cairo_t* cr) { resultPopup(cr, a); }});
    screens.push_back({"popup-pause", [&a](cairo_t* cr) { pausePopup(cr, a); }});
    screens.push_back({"popup-option", [&a](cairo_t* cr) { optionPopup(cr, a); }});
    screens.push_back({"popup-shop", [&a](cairo_t* cr) { shopPopup(cr, a); }});
    screens.push_back({"popup-manage", [&a](cairo_t* cr) { managePopup(cr, a); }});
    screens.push_back({"popup-rank", [&a](cairo_t* cr) { rankPopup(cr, a); }});
    screens.push_back({"popup-charge", [&a](cairo_t* cr) { chargePopup(cr, a); }});
    screens.push_back({"popup-random", [&a](cairo_t* cr) { randomPopup(cr, a); }});
    screens.push_back({"popup-strengthen", [&a](cairo_t* cr) { strengthenPopup(cr, a); }});
    for (const Screen& screen : screens) writeScreen(screen, outDir);
    writeDetail(screens[1], "detail-hud", 0, 410, 400, 70, outDir);
    writeDetail(screens[1], "detail-hud-right", 400, 410, 400, 70, outDir);
    writeDetail(screens[1], "detail-counter", 440, 200, 266, 240, outDir);
    writeDetail(screens[1], "detail-pots", 0, 0, 266, 160, outDir);
    writeDetail(screens[1], "detail-workers", 180, 150, 266, 160, outDir);
    writeDetail(screens[8], "detail-shop-icons", 370, 320, 430, 160, outDir);
}

}  // namespace assetgen::composite
