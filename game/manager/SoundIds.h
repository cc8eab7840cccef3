#pragma once

/// The effect sounds (`SoundMgr::playSound` ids, "sound0".."sound34"), named by what they mark.
/// The common sounds and the music are SoundMgr's own constants (C_..., BGM...).
namespace petalia::sfx {

inline constexpr int CUSTOMER_IN = 0;
inline constexpr int SHOP_CLOSES = 1;
/// An order bubble opens on a customer, the phone or a flowerpot.
inline constexpr int BUBBLE = 2;
/// With COINS.
inline constexpr int SOLD = 3;
inline constexpr int ANGRY = 4;
inline constexpr int HAND_OVER = 5;
/// A flower bucket's order bubble shares the hand-over sound.
inline constexpr int BUCKET_BUBBLE = HAND_OVER;
inline constexpr int TRASH = 6;
/// A plant taken from or put on a pot place, the sunlight table or a wreath stand.
inline constexpr int PLANT_MOVED = 7;
inline constexpr int WATERING = 8;
inline constexpr int PESTICIDE = 9;
inline constexpr int TONIC = 10;
inline constexpr int BLOOM = 11;
inline constexpr int SPRAY = 12;
inline constexpr int FLOWERS_TAKEN = 13;
inline constexpr int PESTS_GONE = 14;
inline constexpr int WILT = 15;
inline constexpr int GOODS_SET_DOWN = 16;
/// The phone's ring: FIRST_RING + (the phone's picture number - 1).
inline constexpr int FIRST_RING = 17;
inline constexpr int SUN_START = 22;
/// 0.5 s after SUN_START.
inline constexpr int SUN_SHINE = 23;
inline constexpr int PHONE_ANSWER = 24;
inline constexpr int COINS = 25;
/// A touch sends the shopkeeper to an object.
inline constexpr int QUEUED = 26;
/// A result or reward: the day's result, an adopted plant, a successful strengthening.
inline constexpr int REWARD = 27;
/// An upgrade bought or a charge completed.
inline constexpr int PURCHASE = 28;
/// Not enough gold or rubies, no higher level, a failed strengthening.
inline constexpr int REFUSED = 29;
/// The upgrade shop, placement list, adoption, strengthening or charge popup opens.
inline constexpr int POPUP_OPEN = 30;
/// One of those popups closes; a placement changes.
inline constexpr int POPUP_CLOSE = 31;
inline constexpr int DRAW_START = 32;
/// Wrapping work, every few frames while the shopkeeper wraps.
inline constexpr int PACKING = 33;
/// The level bonus counts up in the day's result.
inline constexpr int LEVEL_BONUS = 34;

}  // namespace petalia::sfx
