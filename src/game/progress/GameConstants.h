#pragma once
// Every stored key (or key prefix), the first-start defaults and the
// game-wide bus events with their payloads. Only UserProgress composes and
// uses the keys.
#include <string>
#include <string_view>

#include "platform/bus/Event.h"

namespace game {

// What a reward event pays for; its kinds are named with the free-ride
// rewards (game/driving/rewards/RewardType.h).
enum class RewardType : int;

struct GameConstants {
    // First-start defaults.
    static constexpr int DEFAULT_VEHICLE_ID = 1;
    static constexpr int DEFAULT_RIM_ID = 1;
    static constexpr int DEFAULT_PAINT_ID = 1;
    static constexpr int USER_DEFAULT_MONEY = 0;
    static constexpr int DEFAULT_DAMAGE = 100;
    static constexpr int DEFAULT_NOS_TIMES = 2;

    // Stored keys. A prefix is followed by the vehicle (or mission) id; the
    // rim key adds "_" and the rim id. Paint ownership has no prefix at all:
    // see PaintKey().
    static constexpr std::string_view SELECTED_VEHICLE_ID = "selected_vehicle_id";
    static constexpr std::string_view USER_MONEY = "user_money_";
    static constexpr std::string_view UNLOCKED_VEHICLE = "unlock_vehicle_";
    static constexpr std::string_view UNLOCKED_RIM = "unlock_rim_";
    static constexpr std::string_view VEHICLE_STAGE = "vehicle_stage_";
    static constexpr std::string_view VEHICLE_SPEED = "vehicle_speed_";
    static constexpr std::string_view VEHICLE_ACCELERATION = "vehicle_acceleration_";
    static constexpr std::string_view VEHICLE_HANDLING = "vehicle_handling_";
    static constexpr std::string_view VEHICLE_NITRO = "vehicle_nitro_";
    static constexpr std::string_view VEHICLE_DAMAGE = "vehicle_damage_";
    // One count for every vehicle: no id is appended.
    static constexpr std::string_view VEHICLE_NOS_TIMES = "vehicle_NoS_t_";
    static constexpr std::string_view LAST_USE_RIM_ID = "lused_id_r_";
    static constexpr std::string_view LAST_USE_PAINT_ID = "lused_id_p_";
    static constexpr std::string_view APLLY_DEFORMATION_ID = "deform_id_";
    static constexpr std::string_view USER_SOUND_SETTINGS = "a_sound";
    static constexpr std::string_view USER_MUSIC_SETTINGS = "a_music";
    static constexpr std::string_view REMOVED_ADS = "IAP_rmads";
    static constexpr std::string_view SPEED_MISSION_LEVEL = "spd_mission_lv";
    static constexpr std::string_view BEST_DRIFT_DISTANCE = "drift_distance";
    static constexpr std::string_view BEST_AIR_TIME = "air_time";
    static constexpr std::string_view PARKING_MISSION_LEVEL = "parking_lv";
    static constexpr std::string_view RAMPING_MISSION_LEVEL = "ramping_lv";
    static constexpr std::string_view TRIAL_MISSION_LEVEL = "trial_lv";
    static constexpr std::string_view JUMPING_MISSION_LEVEL = "jump_m_lv_";

    // Bus events, each with its payload.
    static constexpr platform::Event<int> MONEY_CHANGED_EVENT{"m_change"};  // the balance
    static constexpr platform::Event<bool> CHASE_PLAYER_EVENT{"e_chase_plyer"};  // chase on
    static constexpr platform::Event<RewardType, float, float> PLAYER_SPEED_REWARD_EVENT{"pS_f_rew"};
    static constexpr platform::Event<RewardType, float, float> PLAYER_DRIFT_REWARD_EVENT{"pd_f_rew"};
    static constexpr platform::Event<RewardType, float, float> PLAYER_IN_AIR_REWARD_EVENT{"pAIR_f_rew"};
    static constexpr platform::Event<> PLAYER_ESCAPED_A_COP_EVENT{"p_E_cop"};
    static constexpr platform::Event<int> JUMP_MISSION_UPDATE_SCORE{"mss_j_u_s"};  // the score
    static constexpr platform::Event<> CASH_RECEIVE_REWARD_EVENT{"cash_rew"};

    // prefix + id, e.g. "vehicle_stage_3".
    static std::string Key(std::string_view prefix, int id);
    // prefix + id + "_" + second, e.g. "unlock_rim_3_2".
    static std::string Key(std::string_view prefix, int id, int second);
    // (vehicle id + 1) + "_" + paint id, e.g. "4_2" for vehicle 3, paint 2.
    // No other key starts with a digit, so it cannot clash.
    static std::string PaintKey(int vehicleId, int paintId);
};

}  // namespace game
