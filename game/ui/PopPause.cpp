#include "game/ui/PopPause.h"

#include <memory>
#include <utility>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/platform/Random.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"

namespace petalia {

const std::array<std::string, PopPause::TIP_COUNT> PopPause::KOREAN_TIPS = {
    "루미를 업그레이드 하면 이동속도와 작업 속도가 올라가요.",
    "각 아이템을 업그레이드하면 고유의 능력치가 향상되요.",
    "알바를 고용하면 수월하게 게임을 진행할 수 있어요.",
    "골드는 루비를 이용하여 충전 가능해요.",
    "입소문이 높으면 플라워 가든을 방문하는 손님이 많아져요",
    "매일 매일 출석해서 루비 받아가세요.",
    "최고의 매출 기록을 세워 랭킹에 내 이름을 올려보세요~",
    "데이터를 지우거나 어플을 삭제하면 게임 진행상황이 초기화 될 수 있어요.",
    "인내심이 증가하면 말풍선 기다리는 시간이 증가해요",
    "전화기를 사면 꽃배달을 할 수 있어요",
    "꽃이 핀 식물은 고가에 팔 수 있어요",
    "영양제를 업그레이드 하면 꽃이 필 확률이 증가해요",
};

const std::array<std::string, PopPause::TIP_COUNT> PopPause::ENGLISH_TIPS = {
    "If you upgrade Lumi\n, she will move more fast and work more fast.",
    "If you upgrade the item, it improve.",
    "If you employ the worker,\nyou can work more easy.",
    "You can pay the Ruby to get the Gold.",
    "There are more customer as many as more word-of-mouth.",
    "Everyday you can get ruby by the attendance.",
    "You can update your name in ranking by making more sales.",
    "If you delete your data or your app, your game is initialized.",
    "If the patience is increased, it make increasing the waiting time.",
    "If you buy the phone, you can get phone order.",
    "You can sell the bloomed flowers at a high price.",
    "If you upgrade nutritional supplements, increase the blooming probability of flower.",
};

namespace {

constexpr float kWidth = 800;
// Everything ends above the band that a banner advertisement takes at the bottom (y 416).
constexpr float kTitleY = 52;
constexpr float kLumiX = 90, kLumiY = 104;
constexpr float kBoardX = 330, kBoardY = 86;
constexpr float kTipX = 360, kTipY = 136, kTipWidth = 260, kTipHeight = 250, kTipSize = 15;
// Beside the board rather than under it: the bottom strip is the banner's while paused.
constexpr float kButtonX = 688, kBackY = 252, kHomeY = 318;
constexpr std::uint32_t kTipColour = 0x5a3b2e;

}  // namespace

PopPause::PopPause(PopPauseActions actions) : _actions(std::move(actions)) {
    setVisible(false);
    engine::TextureAtlas& atlas = Assets::getPopup();
    const auto image = [&](const char* name, float x, float y) {
        engine::Image* picture = addChild(std::make_unique<engine::Image>(Assets::picture(atlas, name)));
        picture->setPosition(x, y);
        picture->setTouchable(false);
    };
    image("panImg0000", 0, 0);
    image("pauseTxt0000", kWidth / 2, kTitleY);
    image("boardTip0000", kBoardX, kBoardY);
    image("lumi0000", kLumiX, kLumiY);
    const auto button = [&](const char* name, const char* up, const char* down, float y) {
        auto made = std::make_unique<engine::Button>(Assets::picture(atlas, up), "", Assets::picture(atlas, down));
        made->setName(name);
        made->setPosition(kButtonX, y);
        return addChild(std::move(made));
    };
    _backBtn = button("pauseBackBtn", "backBtn0000", "backBtn0001", kBackY);
    _backBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        if (_active && _actions.continueGame) _actions.continueGame();
    });
    _homeBtn = button("homeBtn", "homeBtn0000", "homeBtn0001", kHomeY);
    _homeBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        if (_active && _actions.homeGame) _actions.homeGame();
    });
    auto tip = std::make_unique<engine::TextField>(kTipWidth, kTipHeight, "", "Nanum", kTipSize, engine::Color(kTipColour), true);
    tip->setHAlign(engine::HAlign::LEFT);
    tip->setVAlign(engine::VAlign::TOP);
    tip->setPosition(kTipX, kTipY);
    tip->setTouchable(false);
    _tip = addChild(std::move(tip));
}

void PopPause::init() {
    setVisible(true);
    const auto& tips = Main::isKorean() ? KOREAN_TIPS : ENGLISH_TIPS;
    // Every start from which three tips fit.
    const int start = runtime().random.wholeFrom1(TIP_COUNT - TIPS_SHOWN + 1);
    std::string text;
    for (int k = 0; k < TIPS_SHOWN; ++k) {
        if (k > 0) text += "\n\n";
        text += tips[static_cast<std::size_t>(start - 1 + k)];
    }
    _tip->setText(std::move(text));
    _active = true;
}

void PopPause::destroy() {
    setVisible(false);
    _active = false;
}

const std::string& PopPause::tipText() const { return _tip->text(); }

}  // namespace petalia
