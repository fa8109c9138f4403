#pragma once
// ItemID names every thing the game counts, stores, spawns, draws or sells. The numbers are written
// into the profile and into authored content, so they are fixed forever: never renumber a value and
// keep the gaps between ranges. A number read from a file may have no name (content from a newer
// build, or a damaged file); it must still pass through a load and a save unchanged, which is why
// ItemID is a plain 32-bit enum and no code here assumes that a value is named.
//
// Names are the bare enumerator names, used in logs, analytics and content files.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// X(name, number) for every named value, in value order.
// clang-format off
#define ML_ITEM_ID_LIST(X) \
    /* profile counters and currencies */ \
    X(None, 0) X(Music, 1) X(Sound, 2) X(Vibrate, 3) X(LoadingSprite, 4) X(Win, 5) X(WinStreak, 6) \
    X(Lose, 7) X(PlayingLevel, 8) X(Ads, 9) X(Gold, 10) \
    /* content keys and pictures */ \
    X(CardCellView, 11) X(Fx_Die, 12) X(Fx_Merge, 13) X(HpBar, 14) X(DmgItem, 15) X(RemoveAds, 16) \
    X(IAP_Count, 17) X(Merge_fx, 18) X(ConQua, 19) X(Evolve, 20) X(HP, 21) X(Damage, 22) \
    X(UI_HeroCell, 23) X(Star, 24) X(HeroBg, 25) X(HeroKhung, 26) X(Merge_fx_meele, 27) \
    X(Merge_fx_range, 28) X(Attack_fx_1, 29) X(Attack_fx_2, 30) X(Attack_fx_3, 31) \
    X(Bullet_Destroy_fx_1, 32) X(Bullet_Destroy_fx_2, 33) X(CanMerge_fx, 34) X(day_of_year, 35) \
    X(days_playing, 36) X(fx_hoa_giay, 37) X(mapBG_1, 38) X(mapBG_2, 39) X(mapBG_3, 40) X(A_Die_fx, 41) \
    X(B_Die_fx, 42) X(G_Die_fx, 43) X(SKillCellView, 44) X(IconImageCell, 45) X(AdsSkillWatched, 46) \
    X(mapBG_Noel, 47) X(PlayingBonusLevel, 48) X(MergeLineRenderer, 49) X(fireworks_fx1, 50) \
    X(fireworks_fx2, 51) X(fireworks_fx3, 52) X(fireworks_fx4, 53) X(fireworks_fx5, 54) X(fx_coin, 55) \
    X(collectionCellView, 56) X(wordImageCell, 57) X(itemShopCellView, 58) X(adsShopCellView, 59) \
    X(Lv10_Tay_fx, 60) X(Lv9_Tay_fx, 61) X(Lv8_Tay_fx, 62) X(Lv7_Tay_fx, 63) X(Lv6_Tay_fx, 64) \
    X(Lv5_Tay_fx, 65) X(Lv4_Tay_fx, 66) X(Lv3_Tay_fx, 67) X(Lv2_Tay_fx, 68) X(mapBG_4, 69) X(mapBg_5, 70) \
    X(mapBg_6, 71) \
    /* board slots */ \
    X(Slot_0, 100) X(Slot_1, 101) X(Slot_2, 102) X(Slot2D, 103) \
    /* characters */ \
    X(Zombie, 200) X(Mummy, 201) X(Frank, 202) X(Teddy, 203) X(Poppy, 204) X(Younghee, 205) X(Hunter, 206) \
    X(Saw, 207) X(IT, 208) X(Ghost_Mask, 209) X(Char_End, 210) \
    /* monsters */ \
    X(Chest_Monster, 300) X(Rock_Hurler, 301) X(Poison_Spider, 302) X(Spider_Lord, 303) X(Werewolf, 304) \
    X(Black_Knight, 305) X(Flying_Warrior, 306) X(Mad_Queen, 307) X(Fire_Demon, 308) X(Dark_Dragon, 309) \
    X(Khung_Long_End, 310) \
    /* projectiles and skill hits */ \
    X(Arrow, 400) X(Ki_Blast, 401) X(Rasengan, 402) X(I_Bullet, 403) X(New_I_Bullet, 404) \
    X(JokerBullet, 405) X(ThorBullet, 406) X(LokiBullet, 407) X(U_Bullet, 408) X(SpiderMan_Bullet, 409) \
    X(W_Bullet, 410) X(LaserBullet, 411) X(LaserLineRenderer, 412) X(GUN_Bullet, 413) \
    X(Skill_ICE_Hit, 414) X(StunTask, 415) X(GUN_Spread_Bullet, 416) X(Level10_Bullet, 417) \
    X(Level9_bullet, 418) X(Level8_bullet, 419) X(Level7_bullet, 420) X(Level6_bullet, 421) \
    X(Level5_bullet, 422) X(Level4_bullet, 423) X(Level3_bullet, 424) X(Level2_bullet, 425) \
    /* melee characters */ \
    X(Kabuto, 500) X(A, 501) X(B, 502) X(C, 503) X(D, 504) X(E, 505) X(F, 506) X(G, 507) X(M, 508) \
    X(N, 509) X(O, 510) X(P, 511) X(Melee_End, 512) \
    /* ranged characters */ \
    X(Enemy_Cung, 600) X(I, 601) X(J, 602) X(H, 603) X(K, 604) X(L, 605) X(S, 606) X(T, 607) X(U, 608) \
    X(V, 609) X(W, 610) X(Range_End, 611) \
    /* map and hero markers */ \
    X(Map_1, 700) X(Map_End, 701) X(Hero_1, 702) X(Hero_End, 703) \
    /* purchasable packs */ \
    X(pack_remove_ads, 800) X(pack_buy_unit, 801) X(pack_gold_1, 802) X(pack_gold_2, 803) \
    X(pack_gold_3, 804) X(Iapp_End, 805) \
    /* hero hit effects */ \
    X(Loki_Bullet_Destroy, 900) X(I_Bullet_Destroy, 901) X(SpiderMan_Bullet_Destroy, 902) X(V_Hit_fx, 903) \
    /* hero charge-up effects */ \
    X(Thor_Tu_fx, 1000) X(Vision_Tu_fx, 1001) X(SpiderMan_Tu_fx, 1002) \
    /* battle skills */ \
    X(CAB, 1100) X(GUN, 1101) X(ICE, 1102) X(BALL, 1103) X(Collection_Skill_End, 1104) \
    /* skill content */ \
    X(CAB_Skill, 1200) X(GUN_Skill, 1201) X(Skill_None, 1202) \
    /* word items */ \
    X(KICK, 1300) X(CALL, 1301) X(EGG, 1302) X(MATH, 1303) X(MANGO, 1304) X(NINE, 1305) X(APPLE, 1306) \
    /* melee tiers */ \
    X(Danh_Gan_1, 1400) X(Danh_Gan_2, 1401) X(Danh_Gan_3, 1402) X(Danh_Gan_4, 1403) X(Danh_Gan_5, 1404) \
    X(Danh_Gan_6, 1405) X(Danh_Gan_7, 1406) X(Danh_Gan_8, 1407) X(Danh_Gan_9, 1408) X(Danh_Gan_10, 1409) \
    X(Danh_Gan_End, 1410) \
    /* ranged tiers */ \
    X(Danh_Xa_1, 1450) X(Danh_Xa_2, 1451) X(Danh_Xa_3, 1452) X(Danh_Xa_4, 1453) X(Danh_Xa_5, 1454) \
    X(Danh_Xa_6, 1455) X(Danh_Xa_7, 1456) X(Danh_Xa_8, 1457) X(Danh_Xa_9, 1458) X(Danh_Xa_10, 1459) \
    X(Danh_Xa_End, 1460)

// clang-format on
enum class ItemID : std::int32_t {
#define ML_ITEM_ID_ENUMERATOR(name, number) name = number,
    ML_ITEM_ID_LIST(ML_ITEM_ID_ENUMERATOR)
#undef ML_ITEM_ID_ENUMERATOR
};

// Every named value, in value order (203 of them).
std::span<const ItemID> AllItemIDs();
bool IsNamed(ItemID id);
// The bare name, or empty for a number without a name.
std::string_view NameOf(ItemID id);
// The bare name, or the number in decimal when the value has no name ("72").
std::string ToString(ItemID id);
// Exact, case-sensitive name; a decimal number (as ToString writes it) is accepted too, so that
// whatever ToString produced reads back as the same value.
std::optional<ItemID> ParseItemID(std::string_view text);

std::ostream& operator<<(std::ostream& out, ItemID id);
// Content files write named values by name and the others by number.
void to_json(nlohmann::json& json, ItemID id);
