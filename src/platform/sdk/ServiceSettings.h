#pragma once
// Settings of the local stand-ins for the outside services. They come from
// Paths::DataDir()/services.json (every key optional) and from command-line
// overrides, e.g. { "fill_rate": 0.5, "platform": "desktop" }.
//
// Keys:
//   platform              "android" | "ios" | "desktop": the platform the game believes it
//                         runs on. The desktop build stands in for the phone, so android.
//   headless              no player: the consent form answers itself with consent_answer
//                         and full-screen ads close themselves after auto_close_seconds
//   auto_close_seconds    headless: seconds an ad stays up once its outcome is settled
//   app_key_android, app_key_ios   mediation app keys, 8 hexadecimal digits
//   fill_rate             chance (0..1) that a mediation load fills
//   load_delay            seconds a mediation load takes
//   show_fail_rate        chance (0..1) that showing a loaded ad fails
//   impression_revenue    USD paid per mediation impression (negative: no revenue value)
//   ad_network            network named in impression data
//   rewarded_seconds      countdown of a rewarded ad before it pays
//   late_reward           deliver the reward event after the close event
//   app_open_ad_unit_id   app-open ad unit (the network's public test unit by default)
//   app_open_fill_rate, app_open_load_delay, app_open_show_fail_rate
//   app_open_value_micros, app_open_currency   what one app-open impression pays
//   app_open_expiry_seconds   how long a loaded app-open ad stays showable
//   consent_answer        "accept" | "reject" | "dismiss": the headless answer to the form
//   consent_required      the form is needed while no answer is stored
//   consent_update_fails, consent_form_fails   make those consent steps report an error
//   attribution_token     attribution app token, 12 lower-case letters and digits
//   analytics_dependencies  "available" or a failing status ("missing", "update_required", ...)
//   social_init_fails     the social SDK fails to initialise
//   android_plugin        the makers' preferences plug-in is installed
//   store_init_fails      "" (the store starts) or why it fails: "purchasing_unavailable",
//                         "no_products_available", "app_not_known"
//   store_init_message    the failure's message ("" for none)
//   purchase_outcome      "complete" | "cancel" | "fail" | "pending": headless, how the player
//                         answers the purchase sheet; with a player, what Buy's payment does
//   purchase_fail_reason  why a failing payment fails: "payment_declined", "product_unavailable", ...
//   purchase_delay        seconds from a payment to its delivery to the game
//   store_prices          "id=price,id=price": prices on the sheet (else read from the id: _099 is 0.99)
//   store_currency        ISO code of the prices, 3 capital letters
//   network_reachable     the device has a network connection
//   remote_fetch          how a remote-configuration fetch ends: "success", "throttled", "error",
//                         "cancelled"
//   debug_keys            developer keys F6-F9 try the ads by hand (--debug sets it)
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

enum class RuntimePlatform { Android, IOS, Desktop };

std::string_view RuntimePlatformName(RuntimePlatform p);
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);

// "id=price,id=price" as pairs in order; nothing when it is not that form.
std::optional<std::vector<std::pair<std::string, double>>> ParseStorePrices(std::string_view text);

struct ServiceSettings {
    RuntimePlatform platform = RuntimePlatform::Android;
    bool headless = false;
    double autoCloseSeconds = 1.0;

    std::string appKeyAndroid = "3f1b97ae";
    std::string appKeyIOS = "c29e07b1";
    double fillRate = 1.0;
    double loadDelay = 0.5;
    double showFailRate = 0.0;
    double impressionRevenue = 0.0125;
    std::string adNetwork = "house";
    double rewardedSeconds = 5.0;
    bool lateReward = false;

    std::string appOpenAdUnitId = "ca-app-pub-3940256099942544/9257395921";
    double appOpenFillRate = 1.0;
    double appOpenLoadDelay = 0.5;
    double appOpenShowFailRate = 0.0;
    long appOpenValueMicros = 2500;
    std::string appOpenCurrency = "USD";
    double appOpenExpirySeconds = 4 * 3600.0;

    std::string consentAnswer = "accept";
    bool consentRequired = true;
    bool consentUpdateFails = false;
    bool consentFormFails = false;

    std::string attributionToken = "tr4pqn7hvm2b";
    std::string analyticsDependencies = "available";
    bool socialInitFails = false;
    bool androidPlugin = true;
    bool debugKeys = false;

    std::string storeInitFails;
    std::string storeInitMessage;
    std::string purchaseOutcome = "complete";
    std::string purchaseFailReason = "payment_declined";
    double purchaseDelay = 0.5;
    std::string storePrices;
    std::string storeCurrency = "USD";

    bool networkReachable = true;
    std::string remoteFetch = "success";

    // Sets one value from text ("0.5", "true", "desktop"). Returns the
    // problem when the key is unknown or the value does not fit.
    std::optional<std::string> ApplyOverride(std::string_view key, std::string_view value);
    // Applies every key of a JSON object; each bad entry is logged with the
    // file and key and keeps its value. Returns the number of bad entries.
    int ApplyJson(const nlohmann::json& doc, const std::string& file);
    // Reads a settings file; a missing file is not an error.
    bool LoadFile(const std::filesystem::path& file);
    nlohmann::json ToJson() const;

    // The settings the stand-ins use, read from Paths::DataDir()/services.json
    // on first use.
    static ServiceSettings& Current();
    static std::filesystem::path DefaultFile();
};

}  // namespace platform
