#include "game/ui/PopMsgCatalogue.h"

#include <algorithm>

#include "game/manager/EvtData.h"

namespace petalia {
namespace {

struct FixedText {
    std::string_view key;
    std::string_view korean;
    std::string_view english;
};

// The messages whose text does not depend on their data.
constexpr FixedText kFixedTexts[] = {
    {"non_special", "특수문자는 사용하실 수 없습니다.\n\n한글, 숫자 , 알파벳만 사용 가능합니다.",
     "Special characters can not be used."},
    {"inputNick", "닉네임을 입력해 주세요.", "Input Nickname."},
    {"conn_err", "네트워크 접속이 원할하지 않습니다.\n잠시후에 다시 실행해주세요.", "Network connection error."},
    {"conn_err2", "네트워크 접속이 원할하지 않습니다.\n다시 시도해 주세요.", "Network connection error."},
    {"ver_err", "새로운 버전으로 업데이트가 필요합니다.\n\"OK\"를 눌러서 확인해보세요.",
     "New version released.\n Press the OK button to update."},
    {"reset",
     "모든 데이터를 초기화 합니다!\n 초기화시 레벨, 골드, 아이템 정보가 \n모두 사라지며 복구할 수 없습니다.\n 초기화 하시겠습니까?",
     "Erase all data!!\n Are you sure you want to erase\nall data?"},
    {"reset_confirm", "정말 모든 데이터를 초기화 하시겠습니까?\n 초기화 후 데이터는 복구할 수 없습니다.",
     "REALLY ERASE ALL DATA?"},
    {"link_charge", "골드가 부족합니다.\n골드를 충전할까요?", "NOT ENOUGH GOLD\nDo you need more gold?"},
    {"link_rubycharge", "루비가 부족합니다.\n루비를 충전할까요?", "NOT ENOUGH RUBY\nDo you need more ruby?"},
    {"conn_resave", "네트워크 접속이 원할하지 않습니다.\n다시 저장하시려면 OK를 눌러주세요.",
     "Network connection error. press \"OK\" to save again."},
    {"end_charge", "충전이 완료되었습니다.", "Charging complete."},
    {"noStrong", "더이상 강화가 불가능합니다.", "It can not more strengthen."},
};

struct TitleText {
    std::string_view keys;  // the keys of one kind, separated by spaces
    std::string_view korean;
    std::string_view english;
};

// The tab over the message names its kind, so a short message reads at a glance.
constexpr TitleText kTitles[] = {
    {"conn_err conn_err2 conn_resave", "네트워크", "Network"},
    {"ver_err", "업데이트", "Update"},
    {"non_special inputNick", "닉네임", "Nickname"},
    {"reset reset_confirm", "데이터 초기화", "Erase data"},
    {"link_charge link_rubycharge end_charge", "충전", "Charge"},
    {"attend", "출석 체크", "Attendance"},
    {"addSlot", "슬롯 추가", "More slots"},
    {"ruby_strongPlant noStrong", "강화", "Strengthen"},
    {"notice", "공지", "Notice"},
    {"check", "점검", "Maintenance"},
};

bool listsKey(std::string_view keys, std::string_view key) {
    std::size_t start = 0;
    while (start <= keys.size()) {
        const std::size_t end = std::min(keys.find(' ', start), keys.size());
        if (keys.substr(start, end - start) == key) return true;
        start = end + 1;
    }
    return false;
}

template <typename T>
T dataAs(const std::any& data, T fallback) {
    if (const T* held = std::any_cast<T>(&data)) return *held;
    return fallback;
}

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

}  // namespace

const std::vector<MsgEntry>& msgCatalogue() {
    static const std::vector<MsgEntry> catalogue{
        {"non_special", MsgButtons::One},    {"inputNick", MsgButtons::One},
        {"conn_err", MsgButtons::One},       {"conn_err2", MsgButtons::One},
        {"ver_err", MsgButtons::One},        {"reset", MsgButtons::Two},
        {"reset_confirm", MsgButtons::Two},  {"link_charge", MsgButtons::Two},
        {"link_rubycharge", MsgButtons::Two}, {"conn_resave", MsgButtons::One},
        {"end_charge", MsgButtons::One},     {"attend", MsgButtons::One},
        {"addSlot", MsgButtons::Two},        {"ruby_strongPlant", MsgButtons::Two},
        {"noStrong", MsgButtons::One},       {"notice", MsgButtons::One},
        {"check", MsgButtons::One},
    };
    return catalogue;
}

std::optional<MsgEntry> findMsg(std::string_view key) {
    const auto& catalogue = msgCatalogue();
    const auto found = std::find_if(catalogue.begin(), catalogue.end(), [&](const MsgEntry& e) { return e.key == key; });
    if (found == catalogue.end()) return std::nullopt;
    return *found;
}

std::string msgTitle(std::string_view key, bool korean) {
    for (const TitleText& title : kTitles) {
        if (listsKey(title.keys, key)) return std::string(korean ? title.korean : title.english);
    }
    return {};
}

std::string msgText(std::string_view key, const std::any& data, bool korean) {
    for (const FixedText& fixed : kFixedTexts) {
        if (fixed.key == key) return std::string(korean ? fixed.korean : fixed.english);
    }
    if (key == "attend") {
        const std::string n = std::to_string(dataAs<int>(data, 0));
        return korean ? "출석체크!\n매일매일 출석시 " + n + "루비를 드려요~" : "Every day Event!\n" + n + " RUBY present.";
    }
    if (key == "addSlot") {
        const SlotOffer offer = dataAs<SlotOffer>(data, {});
        const std::string n = std::to_string(offer.cost);
        return korean ? "더 많은 " + offer.name + "을 보관하기 위해서\n슬롯을 추가하 실 수 있습니다.\n\n" + n +
                            " 루비의 비용이 듭니다.\n슬롯을 추가하시겠습니까?"
                      : n + " ruby cost. Would you like to add slot?";
    }
    if (key == "ruby_strongPlant") {
        const std::string n = std::to_string(dataAs<RubyStrengthen>(data, {}).cost);
        return korean ? "영양제 아이템을 " + n + "루비를 이용해 사용하시겠습니까?" : n + "Ruby is consumed. Will you strengthen?";
    }
    if (key == "notice" || key == "check") return withoutCarriageReturns(dataAs<EvtData>(data, {}).desc);
    return {};
}

}  // namespace petalia
