// The popup atlas: the boards, titles, buttons, cards and thumbnails of every popup.
#include <cmath>
#include <string>

#include "catalogue/PlantShop.h"

#include "atlases/Common.h"
#include "atlases/Furniture.h"
#include "atlases/Goods.h"
#include "atlases/Widgets.h"
#include "characters/Cast.h"
#include "core/Caption.h"

namespace assetgen::art {
namespace {

using namespace palette;

// A popup's header: one picture shown whatever the language, so it carries both.
void title(AtlasBuilder& atlas, const std::string& name, const Bilingual& text, Rgb fill) {
    atlas.picture(name, 340, 64, [&](Canvas& c) { ribbon(c, std::string(text.korean) + " · " + text.english, fill); },
                  Pivot{170, 32});
}

// A tab of two frames: 0 selected in its own colour, 1 not selected in grey.
void tab(AtlasBuilder& atlas, const std::string& prefix, const std::string& text, Rgb fill, int w, double textSize) {
    atlas.clip(prefix, 2, w, 42, [&](Canvas& c, int f) { button(c, f == 0 ? fill : kGrey, text, false, textSize); });
}

void addBoards(AtlasBuilder& atlas) {
    atlas.picture("panImg0000", 800, 480, [](Canvas& c) {
        cairo_rectangle(c.cr(), 0, 0, 800, 480);
        c.fill(hex(0xfbe9d7));
        for (int y = 0; y < 480; y += 40)
            for (int x = (y / 40 % 2) * 40; x < 800; x += 80) heart(c, x + 20, y + 20, 6, mix(hex(0xfbe9d7), kPink, 0.35));
        // The frame ends above the band that a banner advertisement takes at the bottom.
        panel(c, 14, 12, 772, 396, kCream, kWood);
    });
    atlas.picture("popImage0000", 440, 300, [](Canvas& c) { panel(c, 0, 0, 440, 300, kCream, kWood); },
                  Pivot{220, 150});
    // The flowery frame laid over a box.
    atlas.picture("commonImg0000", 440, 300, [](Canvas& c) {
        const Rgb colors[] = {kPink, kButter, kLavender, kPeach};
        for (int k = 0; k < 6; ++k) {
            const double x = k < 3 ? 14 + k * 16 : 426 - (k - 3) * 16;
            c.circle(x, 16 + (k % 3) * 6, 9);
            c.fillOutlined(colors[k % 4]);
            c.circle(x, 16 + (k % 3) * 6, 3);
            c.fill(kButter);
        }
        leaf(c, 30, 40, 18, 0.8, kLeaf);
        leaf(c, 410, 40, 18, M_PI - 0.8, kLeaf);
    }, Pivot{220, 150});
    // The tab a message's title is written on, at the top of that frame; only the message
    // popup has a title, so the other boxes with the frame show no empty tab.
    atlas.picture("msgTab0000", 202, 32, [](Canvas& c) {
        c.roundedRect(1, 1, 200, 30, 15);
        c.fillOutlined(kRose);
        c.roundedRect(9, 4, 184, 9, 4.5);
        c.fill(kWhite, 0.3);
    }, Pivot{101, 16});
    atlas.picture("shopImage0000", 440, 300, [](Canvas& c) {
        for (double x : {40.0, 270.0}) {
            c.roundedRect(x, 50, 130, 170, 14);
            c.fillOutlined(kWhite, 0.8);
        }
        cairo_move_to(c.cr(), 190, 120);
        cairo_line_to(c.cr(), 250, 120);
        cairo_line_to(c.cr(), 240, 108);
        cairo_move_to(c.cr(), 250, 120);
        cairo_line_to(c.cr(), 240, 132);
        c.stroke(kRose, 6);
        c.roundedRect(130, 14, 180, 28, 14);
        c.fillOutlined(kButter);
        caption(c, "업그레이드 · UPGRADE", 134, 14, 172, 28, {15, true, kWoodDark});
    }, Pivot{220, 150});
}

void addResultAndPause(AtlasBuilder& atlas) {
    title(atlas, "resultTxt0000", {"결과", "RESULT"}, kRose);
    title(atlas, "pauseTxt0000", {"일시정지", "PAUSE"}, kSky);
    atlas.clip("RetMis", 2, 200, 170, [](Canvas& c, int f) {
        c.circle(100, 88, 78);
        c.fill(f == 0 ? kButter : kSky, 0.5);
        {
            // The shopkeeper from her skeleton, from the waist up, inside the circle.
            SavedState keep(c.cr());
            c.circle(100, 88, 78);
            cairo_clip(c.cr());
            characters::drawCastMember(c.cr(), "lumi", f == 0 ? "good" : "df", 6, "i1", f == 0 ? "g1" : "d", 100, 230, 2.6);
        }
        for (int k = 0; k < 4; ++k) star(c, 30 + k * 46, 20 + (k % 2) * 130, 10, f == 0 ? kGold : kWhite);
    });
    atlas.picture("resultImage0000", 520, 220, [](Canvas& c) {
        panel(c, 0, 0, 520, 220, kWhite, kPink);
        const double rows[] = {50, 110, 170};
        coin(c, 60, rows[0], 18);
        star(c, 60, rows[1], 20, kButter);
        caption(c, "EXP", 40, rows[1] - 10, 40, 20, {12, true, kWoodDark});
        for (int k = 0; k < 2; ++k) {
            c.roundedRect(100, rows[k] - 20, 380, 40, 14);
            c.fillOutlined(kCream, 0.7);
        }
        coin(c, 70, rows[2], 14);
        star(c, 290, rows[2], 15, kButter);
        // The signs of the bonuses ("+13%", "+3") are written by the popup around its numbers.
    }, Pivot{260, 110});
    atlas.picture("levelup0000", 620, 150, [](Canvas& c) {
        for (int k = 0; k < 12; ++k) {
            const double a = k * M_PI / 6;
            // The rays stop short of the frame's edges, so none is cut flat.
            c.polygon({{310, 75},
                       {310 + std::cos(a) * 290, 75 + std::sin(a) * 68},
                       {310 + std::cos(a + 0.2) * 290, 75 + std::sin(a + 0.2) * 68}});
            c.fill(kButter, 0.6);
        }
        Canvas band(560, 110);
        ribbon(band, "레벨 업! LEVEL UP!", kRose);
        cairo_set_source_surface(c.cr(), band.surface(), 30, 20);
        cairo_paint(c.cr());
        star(c, 60, 30, 20, kGold);
        star(c, 560, 30, 20, kGold);
    }, Pivot{310, 75});
    atlas.picture("boardTip0000", 320, 300, [](Canvas& c) {
        panel(c, 0, 0, 320, 300, kWhite, kMint);
        c.roundedRect(90, 8, 140, 30, 15);
        c.fillOutlined(kLeaf);
        caption(c, "도움말 · TIP", 94, 8, 132, 30, {18, true, kWhite});
    });
    atlas.picture("lumi0000", 220, 280, [](Canvas& c) {
        c.ellipse(110, 270, 64, 7);
        c.fill(kShadow, 0.2);
        characters::drawCastMember(c.cr(), "lumi", "df", 0, "i1", "g1", 110, 270, 3.1);
    });
    for (int pressed = 0; pressed < 2; ++pressed)
        atlas.picture(frameName("homeBtn", pressed), 52, 52, [&](Canvas& c) {
            roundButton(c, kLeaf, pressed, [&](double cx, double cy, double r) {
                c.polygon({{cx - r * 0.5, cy}, {cx, cy - r * 0.5}, {cx + r * 0.5, cy}});
                c.fill(kWhite);
                c.roundedRect(cx - r * 0.35, cy - 1, r * 0.7, r * 0.5, 2);
                c.fill(kWhite);
            });
        });
}

// The 80 upgrade thumbnails, item after item in catalogue order; the nine buckets share four.
void addShopItems(AtlasBuilder& atlas) {
    struct Thumb {
        const char* texture;  // a floor piece, or a special drawing below
        int looks;
    };
    const Thumb items[] = {{"floor", 4},    {"oTable", 4},    {"sTable", 4}, {"pTable", 4},   {"fTable", 4},
                           {"counter", 4},  {"window", 4},    {"mat", 4},    {"trash", 4},    {"phone", 3},
                           {"candle", 3},   {"seed", 3},      {"etc", 3},    {"watering", 3}, {"tonic", 3},
                           {"sprayer", 3},  {"pesticide", 3}, {"bucket", 4}, {"basket", 4},   {"wrapper", 4},
                           {"lumi", 3},     {"alba1", 2},     {"alba2", 2},  {"alba3", 1}};
    std::vector<std::pair<const Thumb*, int>> frames;
    for (const auto& item : items)
        for (int look = 0; look < item.looks; ++look) frames.push_back({&item, look});
    atlas.clip("shopItem", static_cast<int>(frames.size()), 96, 96, [&](Canvas& c, int f) {
        const std::string texture = frames[f].first->texture;
        const int look = frames[f].second;
        c.roundedRect(3, 3, 90, 90, 16);
        c.fillOutlined(mix(kCream, kLooks[std::min(look, 3)].main, 0.35));
        const auto fit = [&](int w, int h, const std::function<void()>& draw) {
            SavedState keep(c.cr());
            const double s = std::min(76.0 / w, 76.0 / h);
            cairo_translate(c.cr(), 48 - w * s / 2, 48 - h * s / 2);
            cairo_scale(c.cr(), s, s);
            draw();
        };
        if (texture == "floor") {
            fit(800, 480, [&] { furnishedShop(c, look); });
        } else if (texture == "bucket" || texture == "basket" || texture == "wrapper") {
            const Wrap wrap = texture == "bucket" ? Wrap::Bucket : texture == "basket" ? Wrap::Basket : Wrap::Wrapper;
            fit(kGoodsW, kGoodsH, [&] {
                wrapLayer(c, wrap, look, false);
                if (wrap == Wrap::Bucket) flowerFrame(c, 5);
                wrapLayer(c, wrap, look, true);
            });
        } else if (texture == "lumi") {
            characters::drawCastMember(c.cr(), "lumi", "df", 0, "i" + std::to_string(look + 1), "d", 48, 88, 1.05);
        } else if (texture.rfind("alba", 0) == 0) {
            characters::drawCastMember(c.cr(), texture, "d", 0, "i" + std::to_string(look + 1), "d", 48, 88, 1.05);
        } else {
            const FloorPiece& p = floorPiece(texture);
            fit(p.width, p.height, [&] { p.draw(c, look); });
        }
    });
    atlas.picture("shopLevelBg0000", 56, 28, [](Canvas& c) {
        c.roundedRect(1, 1, 54, 26, 13);
        c.fillOutlined(kRose);
        caption(c, "Lv", 4, 2, 20, 24, {12, true, kWhite});
    });
    // Effect icons: word of mouth, gold, sunlight time, phone patience, pot patience, flower patience,
    // pest delay, bloom, revenue percent, working speed, walking speed, customer patience, experience.
    atlas.clip("shopIcon", 13, 34, 34, [](Canvas& c, int f) {
        c.circle(17, 17, 15);
        c.fillOutlined(kCream, 0.8);
        switch (f) {
            case 0: heart(c, 17, 18, 8, kPink); break;
            case 1: coin(c, 17, 17, 9); break;
            case 2: sun(c, 17, 17, 6); break;
            case 3: {
                SavedState keep(c.cr());
                cairo_translate(c.cr(), 5, 4);
                cairo_scale(c.cr(), 0.5, 0.55);
                floorPiece("phone").draw(c, 1);
                break;
            }
            case 4: {
                SavedState keep(c.cr());
                cairo_translate(c.cr(), 5, -1 - kPotHeadroom * 0.42);
                cairo_scale(c.cr(), 0.42, 0.42);
                fpotFrame(c, 10);
                break;
            }
            case 5: {
                SavedState keep(c.cr());
                cairo_translate(c.cr(), 4, 2);
                cairo_scale(c.cr(), 0.45, 0.45);
                flowerFrame(c, 16);
                break;
            }
            case 6: bug(c, 17, 19, 7, 0); break;
            case 7: star(c, 17, 17, 10, kPink, 6); break;
            case 8: caption(c, "%", 2, 2, 30, 30, {20, true, kRose}); break;
            case 9: caption(c, "⚙", 2, 2, 30, 30, {20, true, kWoodDark}); break;
            case 10: caption(c, "»", 2, 0, 30, 30, {24, true, kNavy}); break;
            case 11: clockFace(c, 17, 17, 9); break;
            default: caption(c, "EXP", 2, 2, 30, 30, {11, true, kLeafDark}); break;
        }
    }, Pivot{17, 17});
}

void addManagement(AtlasBuilder& atlas) {
    atlas.picture("manageImg0000", 730, 390, [](Canvas& c) { panel(c, 0, 0, 730, 390, kWhite, kLeaf); },
                  Pivot{365, 195});
    title(atlas, "manageTxt0000", {"내 식물", "MY PLANTS"}, kLeaf);
    const Bilingual tabs[3] = {{"꽃", "Flower"}, {"화분", "Pot"}, {"관엽/화환", "Foliage/Wreath"}};
    for (int t = 0; t < 3; ++t)
        atlas.clip("flower" + std::to_string(t + 1) + "Btn", 4, 160, 44, [&](Canvas& c, int f) {
            const bool selected = f % 2 == 1;
            button(c, selected ? kRose : kGrey, f < 2 ? tabs[t].korean : tabs[t].english, false, 18);
        }, Pivot{80, 22});
    atlas.picture("slash0000", 14, 20, [](Canvas& c) { caption(c, "/", 0, 0, 14, 20, {18, true, kWhite, 2, kWoodDark}); });
    addBilingualButton(atlas, "strongBtn", {"강화", "Strengthen"}, kGold, 150, 46, 19);
    addBilingualButton(atlas, "dumpBtn", {"버리기", "Throw away"}, kGrey, 150, 46, 19);
    for (int pressed = 0; pressed < 2; ++pressed)
        atlas.picture(frameName("pagingArrow", pressed), 44, 52, [&](Canvas& c) {
            c.polygon({{8, 6.0 + pressed * 2}, {38, 26.0 + pressed * 2}, {8, 46.0 + pressed * 2}});
            c.fillOutlined(pressed ? mix(kRose, kOutline, 0.2) : kRose, 1.3);
        }, Pivot{22, 26});
    const Bilingual empty{"빈 슬롯", "Empty"}, add{"슬롯 추가", "Add slot"};
    atlas.clip("slotPlant", 6, 130, 150, [&](Canvas& c, int f) {
        c.roundedRect(3, 3, 124, 144, 14);
        c.fillOutlined(f == 1 ? hex(0xffe3ec) : f >= 2 ? mix(kCream, kGrey, 0.25) : kCream, f == 1 ? 1.8 : 1);
        if (f == 1) {
            c.roundedRect(7, 7, 116, 136, 11);
            c.stroke(kRose, 3);
        }
        if (f >= 2) {
            const bool adding = f % 2 == 1;
            const bool english = f >= 4;
            if (adding) {
                c.circle(65, 62, 22);
                c.fillOutlined(kLeaf);
                caption(c, "+", 43, 38, 44, 44, {36, true, kWhite});
            }
            caption(c, english ? (adding ? add.english : empty.english) : (adding ? add.korean : empty.korean), 8, 100,
                    114, 30, {16, true, kWoodDark});
        }
    });
    atlas.picture("plantCover0000", 116, 24, [](Canvas& c) {
        c.roundedRect(1, 1, 114, 22, 11);
        c.fillOutlined(kWood);
    }, Pivot{58, 12});
    atlas.clip("grade", 5, 34, 34, [](Canvas& c, int f) {
        const Rgb colors[] = {kGrey, kLeaf, kSky, kLavender, kGold};
        star(c, 17, 18, 15, colors[f]);
        caption(c, std::to_string(f + 1), 7, 9, 20, 18, {12, true, kWhite, 1.5, kOutline});
    }, Pivot{17, 17});
    atlas.clip("gage", 3, 12, 12, [](Canvas& c, int f) {
        c.circle(6, 6, 4.5);
        c.fillOutlined(f == 0 ? kRose : f == 1 ? kWhite : kGrey, 0.6);
        if (f == 2) {
            cairo_move_to(c.cr(), 3.5, 3.5);
            cairo_line_to(c.cr(), 8.5, 8.5);
            c.stroke(kOutline, 1.2);
        }
    });
    const Bilingual inUse{"사용중", "In use"};
    atlas.clip("useText", 2, 64, 22, [&](Canvas& c, int f) {
        c.roundedRect(1, 1, 62, 20, 10);
        c.fillOutlined(kLeaf);
        caption(c, f == 0 ? inUse.korean : inUse.english, 3, 1, 58, 20, {12, true, kWhite});
    });
    atlas.picture("plantImg0000", 800, 200, [](Canvas& c) { panel(c, 0, 0, 800, 200, kCream, kLeaf); });
    addPlantButton(atlas);
}

// The adoption pictures: a closed box on a round backdrop, its contents a surprise.
void surpriseBox(const Canvas& c, Rgb backdrop, Rgb box, Rgb lid) {
    c.circle(75, 75, 70);
    c.fill(backdrop, 0.6);
    c.roundedRect(35, 60, 80, 70, 10);
    c.fillOutlined(box);
    c.roundedRect(30, 50, 90, 20, 6);
    c.fillOutlined(lid);
}

void addAdoptionAndStrengthening(AtlasBuilder& atlas) {
    atlas.picture("nRandImg0000", 150, 150, [](Canvas& c) {
        surpriseBox(c, kMint, kWood, kWoodDark);
        caption(c, "?", 35, 68, 80, 60, {44, true, kCream});
        leaf(c, 75, 52, 26, -M_PI / 2 - 0.5, kLeaf);
        leaf(c, 75, 52, 26, -M_PI / 2 + 0.5, kLeaf);
    }, Pivot{75, 75});
    atlas.picture("pRandImg0000", 150, 150, [](Canvas& c) {
        surpriseBox(c, kLavender, kPink, kRose);
        c.roundedRect(70, 50, 10, 80, 2);
        c.fill(kGold);
        gem(c, 75, 38, 16);
        sparkle(c, 30, 30, 8, kButter);
        sparkle(c, 122, 44, 7, kButter);
    }, Pivot{75, 75});
    addBilingualButton(atlas, "nBtn", {"일반 분양", "Normal"}, kLeaf, 140, 48);
    addBilingualButton(atlas, "pBtn", {"고급 분양", "Premium"}, kBerry, 140, 48);
    atlas.clip("loadingAni", 8, 80, 80, [](Canvas& c, int f) {
        SavedState keep(c.cr());
        cairo_translate(c.cr(), 40, 40);
        cairo_rotate(c.cr(), f * M_PI / 4 / 5);
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            c.circle(std::cos(a) * 18, std::sin(a) * 18, 12);
            c.fillOutlined(k == f % 5 ? kRose : kPink);
        }
        c.circle(0, 0, 9);
        c.fillOutlined(kButter);
    }, Pivot{40, 40});
    atlas.picture("descBg0000", 420, 38, [](Canvas& c) {
        c.roundedRect(1, 1, 418, 36, 18);
        c.fillOutlined(kWhite, 0.8);
    }, Pivot{210, 19});
    const Bilingual gold{"골드 강화", "Gold"};
    for (int f = 0; f < 2; ++f)
        atlas.picture(frameName("gStrong", f), 150, 52, [&](Canvas& c) {
            button(c, kGold, std::string("   ") + (f == 0 ? gold.korean : gold.english), false, 20);
            coin(c, 24, 24, 13);
        }, Pivot{75, 26});
    atlas.picture("rStrong0000", 150, 52, [](Canvas& c) {
        button(c, kBerry, "", false);
        SavedState keep(c.cr());
        {
            SavedState tool(c.cr());
            cairo_translate(c.cr(), 30, 2);
            floorPiece("tonic").draw(c, 2);
        }
        gem(c, 96, 26, 13);
        // The rubies the tonic costs on top of the gold.
        caption(c, "×" + std::to_string(petalia::catalogue::kTonicRubies), 104, 10, 40, 30,
                {18, true, kWhite, 2, kOutline});
    }, Pivot{75, 26});
    const Bilingual ok{"성공!", "Success!"}, fail{"실패...", "Failed..."};
    atlas.clip("success", 4, 220, 90, [&](Canvas& c, int f) {
        const bool success = f % 2 == 0;
        const bool english = f >= 2;
        if (success)
            for (int k = 0; k < 6; ++k) star(c, 20 + k * 36, 14 + (k % 2) * 62, 9, kGold);
        caption(c, success ? (english ? ok.english : ok.korean) : (english ? fail.english : fail.korean), 0, 0, 220, 90,
                {50, true, success ? kRose : kNavy, 4, kWhite});
    }, Pivot{110, 45});
}

void addSettings(AtlasBuilder& atlas) {
    atlas.picture("optionImg0000", 730, 400, [](Canvas& c) { panel(c, 0, 0, 730, 400, kWhite, kLavender); },
                  Pivot{365, 200});
    title(atlas, "optionTxt0000", {"설정", "OPTION"}, kLavender);
    atlas.picture("defaultThumb0000", 80, 80, [](Canvas& c) {
        c.roundedRect(2, 2, 76, 76, 14);
        c.fillOutlined(kSky);
        c.circle(40, 32, 15);
        c.fill(kWhite, 0.9);
        c.ellipse(40, 72, 26, 20);
        c.fill(kWhite, 0.9);
    });
    const Bilingual nick{"닉네임", "Nickname"};
    atlas.clip("txtEdit", 2, 90, 28, [&](Canvas& c, int f) {
        caption(c, f == 0 ? nick.korean : nick.english, 0, 0, 90, 28, {17, true, kWhite, 2, kLavender});
    });
    atlas.picture("saveBtn0000", 90, 40, [](Canvas& c) { button(c, kLeaf, "저장\nSAVE", false, 13); }, Pivot{45, 20});
    for (int off = 0; off < 2; ++off)
        atlas.picture(frameName("onoffBtn", off), 96, 40, [&](Canvas& c) {
            c.roundedRect(2, 4, 92, 32, 16);
            c.fillOutlined(off ? kGrey : kLeaf);
            c.circle(off ? 22 : 74, 20, 13);
            c.fillOutlined(kWhite);
            caption(c, off ? "OFF" : "ON", off ? 38 : 8, 4, 50, 32, {15, true, kWhite});
        }, Pivot{48, 20});
    atlas.picture("resetBtn0000", 120, 44, [](Canvas& c) { button(c, kRose, "초기화\nRESET", false, 14); }, Pivot{60, 22});
    atlas.picture("howtoBtn0000", 120, 44, [](Canvas& c) { button(c, kSky, "도움말\nHOW TO", false, 14); }, Pivot{60, 22});
}

void addRankings(AtlasBuilder& atlas) {
    atlas.picture("rankImg0000", 390, 340, [](Canvas& c) { panel(c, 0, 0, 390, 340, kWhite, kSky); });
    atlas.picture("myRankImg0000", 390, 70, [](Canvas& c) {
        c.roundedRect(2, 2, 386, 66, 16);
        c.fillOutlined(kButter);
        star(c, 30, 35, 16, kGold);
    });
    title(atlas, "rankingTxt0000", {"랭킹", "RANKING"}, kSky);
    tab(atlas, "totalBtn", "전체 TOTAL", kSky, 120, 15);
    tab(atlas, "weekBtn", "주간 WEEKLY", kSky, 120, 15);
    // A row stands 17 points into the 350-point list, so the slot leaves room on both sides.
    atlas.picture("slotRank0000", 316, 70, [](Canvas& c) {
        c.roundedRect(2, 2, 312, 66, 14);
        c.fillOutlined(kCream);
        c.roundedRect(62, 8, 56, 56, 8);
        c.fillOutlined(kWhite, 0.7);
    });
    atlas.picture("imagePic0000", 56, 56, [](Canvas& c) {
        c.roundedRect(1, 1, 54, 54, 8);
        c.fillOutlined(kMint);
        c.circle(28, 22, 10);
        c.fill(kWhite);
        c.ellipse(28, 50, 17, 13);
        c.fill(kWhite);
    });
}

void addCharge(AtlasBuilder& atlas) {
    // 0 and 1 are the small gold and ruby heaps, 2 the gold, 3 the ruby.
    atlas.clip("chargeIcon", 4, 36, 36, [](Canvas& c, int f) {
        if (f % 2 == 0) {
            if (f == 0) coin(c, 12, 22, 8);
            coin(c, 20, 18, f == 0 ? 9 : 12);
        } else {
            if (f == 1) gem(c, 12, 22, 8);
            gem(c, 20, 18, f == 1 ? 9 : 12);
        }
    }, Pivot{18, 18});
    atlas.picture("chargeArrow0000", 32, 20, [](Canvas& c) {
        cairo_move_to(c.cr(), 3, 10);
        cairo_line_to(c.cr(), 24, 10);
        cairo_move_to(c.cr(), 18, 4);
        cairo_line_to(c.cr(), 26, 10);
        cairo_line_to(c.cr(), 18, 16);
        c.stroke(kRose, 4);
    }, Pivot{16, 10});
    atlas.clip("chargeBox", 2, 320, 34, [](Canvas& c, int f) {
        c.roundedRect(2, 2, 316, 30, 10);
        c.fillOutlined(f == 1 ? hex(0xffe3ec) : kCream);
        if (f == 1) {
            c.roundedRect(5, 5, 310, 24, 8);
            c.stroke(kRose, 2.5);
        }
    }, Pivot{160, 17});
    tab(atlas, "chargeGold", "골드 GOLD", kGold, 140, 17);
    tab(atlas, "chargeFree", "무료 FREE", kMint, 140, 17);
    atlas.clip("freeBanner", 8, 180, 54, [](Canvas& c, int f) {
        const int wall = f / 2 + 1;
        const Rgb colors[] = {kSky, kPeach, kLavender, kMint};
        c.roundedRect(2, 2, 176, 50, 12);
        c.fillOutlined(colors[wall - 1]);
        gem(c, 28, 27, 14);
        const std::string text = f % 2 == 0 ? "무료 루비 " + std::to_string(wall) : "Free Rubies " + std::to_string(wall);
        caption(c, text, 48, 4, 126, 46, {18, true, kWhite, 2, kOutline});
    });
}

void writePopupAtlas(const Run& run) {
    AtlasBuilder atlas("popup", run);
    addBoards(atlas);
    addCommonButtons(atlas, true);
    addResultAndPause(atlas);
    addShopItems(atlas);
    addManagement(atlas);
    addAdoptionAndStrengthening(atlas);
    addSettings(atlas);
    addRankings(atlas);
    addCharge(atlas);
    addPlantSequences(atlas);
    addDigitSets(atlas);
    atlas.write();
}

const FamilyRegistration reg{"popup", &writePopupAtlas};

}  // namespace
}  // namespace assetgen::art
