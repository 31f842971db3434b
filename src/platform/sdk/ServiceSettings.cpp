/*
 * Turns text and JSON into checked values in a ServiceSettings, and turns the settings back into
 * JSON. Fields builds a table that ties each key to a pointer into one settings object, with its
 * check or range; ApplyOverride, ApplyJson and ToJson all walk that table, so a key added there is
 * read, overridden and written alike. Assign converts a value and stores it last, once nothing has
 * objected, so a refused value leaves the field untouched. Problems travel as optional strings:
 * nothing means the value is good, otherwise the text completes a message about the key.
 */
#include "platform/sdk/ServiceSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <variant>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/sdk/SettingsFile.h"

namespace platform {
namespace {

using Check = std::optional<std::string> (*)(const std::string&);

// The whole text has to be used up, so "0.5" parses while "", " 1", "+1" and "0.5s" give nothing.
// from_chars ignores the locale, so the decimal sign is always a point. It does accept "inf" and
// "nan", which is why callers test for finite values themselves.
std::optional<double> ParseNumber(std::string_view text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// Either letter case passes. The lambda takes unsigned char because the cctype functions are
// undefined for negative char values, which bytes above 127 can be.
std::optional<std::string> HexKey(const std::string& v) {
    if (v.size() == 8 && std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
        return std::nullopt;
    return "must be 8 hexadecimal digits";
}
std::optional<std::string> Token(const std::string& v) {
    if (v.size() == 12 && std::all_of(v.begin(), v.end(), [](unsigned char c) {
            return std::isdigit(c) || std::islower(c);
        }))
        return std::nullopt;
    return "must be 12 lower-case letters and digits";
}
std::optional<std::string> NotEmpty(const std::string& v) {
    if (!v.empty()) return std::nullopt;
    return "must not be empty";
}
std::optional<std::string> Answer(const std::string& v) {
    if (v == "accept" || v == "reject" || v == "dismiss") return std::nullopt;
    return "must be accept, reject or dismiss";
}
std::optional<std::string> Dependencies(const std::string& v) {
    static const char* known[] = {"available", "disabled", "invalid", "missing", "permission",
                                  "update_required", "updating", "other"};
    if (std::find(std::begin(known), std::end(known), v) != std::end(known)) return std::nullopt;
    return "must be available, disabled, invalid, missing, permission, update_required, updating or other";
}

// Collects the allowed words while it searches, so the message can't drift from the list. An empty
// word is printed as two quotes, or it would be invisible: a bad store_init_fails reads 'must be
// one of "", purchasing_unavailable, ...'.
std::optional<std::string> OneOf(const std::string& v, std::initializer_list<const char*> known) {
    std::string all;
    for (const char* k : known) {
        if (v == k) return std::nullopt;
        all += all.empty() ? "" : ", ";
        all += k[0] ? k : "\"\"";
    }
    return "must be one of " + all;
}
std::optional<std::string> InitFailure(const std::string& v) {
    return OneOf(v, {"", "purchasing_unavailable", "no_products_available", "app_not_known"});
}
std::optional<std::string> Outcome(const std::string& v) { return OneOf(v, {"complete", "cancel", "fail", "pending"}); }
std::optional<std::string> FailReason(const std::string& v) {
    return OneOf(v, {"purchasing_unavailable", "existing_purchase_pending", "product_unavailable", "signature_invalid",
                     "payment_declined", "duplicate_transaction", "unknown"});
}
std::optional<std::string> Currency(const std::string& v) {
    if (v.size() == 3 && std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isupper(c) != 0; }))
        return std::nullopt;
    return "must be 3 capital letters (an ISO currency code)";
}
// Runs the real parser and drops its result, so whatever is accepted here can be parsed again
// later. Empty text passes as a list of no prices.
std::optional<std::string> Prices(const std::string& v) {
    if (ParseStorePrices(v)) return std::nullopt;
    return "must be id=price pairs separated by commas, each price a number of 0 or more";
}
std::optional<std::string> Fetch(const std::string& v) {
    return OneOf(v, {"success", "throttled", "error", "cancelled"});
}

// One row of the table. The pointer type held in target selects the conversion in Assign; check is
// consulted only for strings, min and max only for numbers.
struct Field {
    const char* key;
    std::variant<bool*, double*, long*, std::string*, RuntimePlatform*> target;
    Check check = nullptr;
    double min = -1e300, max = 1e300;
};

// The rows point into s, so a table must not outlive that object and says nothing about a copy of
// it. Each caller builds a fresh one for its own object.
std::vector<Field> Fields(ServiceSettings& s) {
    // Stands for "no upper limit" and equals Field's default max. Rows that give it with 0 refuse
    // only negatives in practice; impression_revenue gives no limits because a negative value has
    // a meaning there.
    constexpr double kAny = 1e300;
    return {
        {"platform", &s.platform},
        {"headless", &s.headless},
        {"auto_close_seconds", &s.autoCloseSeconds, nullptr, 0, kAny},
        {"app_key_android", &s.appKeyAndroid, HexKey},
        {"app_key_ios", &s.appKeyIOS, HexKey},
        {"fill_rate", &s.fillRate, nullptr, 0, 1},
        {"load_delay", &s.loadDelay, nullptr, 0, kAny},
        {"show_fail_rate", &s.showFailRate, nullptr, 0, 1},
        {"impression_revenue", &s.impressionRevenue},
        {"ad_network", &s.adNetwork, NotEmpty},
        {"rewarded_seconds", &s.rewardedSeconds, nullptr, 0, kAny},
        {"late_reward", &s.lateReward},
        {"app_open_ad_unit_id", &s.appOpenAdUnitId},
        {"app_open_fill_rate", &s.appOpenFillRate, nullptr, 0, 1},
        {"app_open_load_delay", &s.appOpenLoadDelay, nullptr, 0, kAny},
        {"app_open_show_fail_rate", &s.appOpenShowFailRate, nullptr, 0, 1},
        {"app_open_value_micros", &s.appOpenValueMicros, nullptr, 0, kAny},
        {"app_open_currency", &s.appOpenCurrency, NotEmpty},
        {"app_open_expiry_seconds", &s.appOpenExpirySeconds, nullptr, 0, kAny},
        {"consent_answer", &s.consentAnswer, Answer},
        {"consent_required", &s.consentRequired},
        {"consent_update_fails", &s.consentUpdateFails},
        {"consent_form_fails", &s.consentFormFails},
        {"attribution_token", &s.attributionToken, Token},
        {"analytics_dependencies", &s.analyticsDependencies, Dependencies},
        {"social_init_fails", &s.socialInitFails},
        {"android_plugin", &s.androidPlugin},
        {"store_init_fails", &s.storeInitFails, InitFailure},
        {"store_init_message", &s.storeInitMessage},
        {"purchase_outcome", &s.purchaseOutcome, Outcome},
        {"purchase_fail_reason", &s.purchaseFailReason, FailReason},
        {"purchase_delay", &s.purchaseDelay, nullptr, 0, kAny},
        {"store_prices", &s.storePrices, Prices},
        {"store_currency", &s.storeCurrency, Currency},
        {"network_reachable", &s.networkReachable},
        {"remote_fetch", &s.remoteFetch, Fetch},
        {"debug_keys", &s.debugKeys},
    };
}

// The table has two limited shapes, 0 to 1 and 0 upwards, and max alone tells their messages
// apart. A row with another shape needs its own wording here.
std::optional<std::string> InRange(const Field& f, double v) {
    if (v >= f.min && v <= f.max) return std::nullopt;
    if (f.max == 1) return "must be between 0 and 1";
    return "must not be negative";
}


// Matching is exact and lower case, so "True" gives nothing.
std::optional<bool> ParseBool(std::string_view text) {
    if (text == "true" || text == "1" || text == "yes" || text == "on") return true;
    if (text == "false" || text == "0" || text == "no" || text == "off") return false;
    return std::nullopt;
}

// Stores `value` (text or JSON) into the field; returns the problem, if any.
std::optional<std::string> Assign(const Field& f, const nlohmann::json* json, std::string_view text) {
    // The lambda is compiled once for each pointer type in the variant, and if constexpr keeps
    // only the branch that fits. A new type in Field::target would land in the last branch, which
    // handles the platform, unless it gets its own.
    return std::visit(
        [&](auto* target) -> std::optional<std::string> {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>) {
                // JSON is stricter than text: only a real true or false counts, so 1 or "true" in
                // the file is refused, while the override text "1" is taken.
                std::optional<bool> v;
                if (json)
                    v = json->is_boolean() ? std::optional<bool>(json->get<bool>()) : std::nullopt;
                else
                    v = ParseBool(text);
                if (!v) return "must be true or false";
                *target = *v;
            } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, long>) {
                // Whole-number fields go through double as well, so 2500 and 2500.0 both fit a
                // long, and 2500.5 is refused below. Integers beyond 2^53 may be rounded on the
                // way.
                std::optional<double> v;
                if (json)
                    v = json->is_number() ? std::optional<double>(json->get<double>()) : std::nullopt;
                else
                    v = ParseNumber(text);
                if (!v) return "must be a number";
                // Has to come before the whole-number test and the cast, since converting an
                // infinity or NaN to an integer is undefined.
                if (!std::isfinite(*v)) return "must be a finite number";
                // 2^63: the first double past a long, checked before the cast.
                if constexpr (std::is_same_v<T, long>)
                    if (std::trunc(*v) != *v || std::fabs(*v) >= 9223372036854775808.0) return "must be a whole number";
                // For example, fill_rate 1.5 stops here, before the store, and the field keeps its
                // old value.
                if (auto bad = InRange(f, *v)) return bad;
                *target = static_cast<T>(*v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                std::string v;
                if (json) {
                    if (!json->is_string()) return "must be a string";
                    v = json->get<std::string>();
                } else {
                    v = std::string(text);
                }
                if (f.check)
                    if (auto bad = f.check(v)) return bad;
                *target = std::move(v);
            } else {
                // JSON of another type becomes an empty name, which ParseRuntimePlatform refuses,
                // so one message serves both mistakes.
                std::string name = json ? (json->is_string() ? json->get<std::string>() : "") : std::string(text);
                auto p = ParseRuntimePlatform(name);
                if (!p) return "must be android, ios or desktop";
                *target = *p;
            }
            return std::nullopt;
        },
        f.target);
}

}  // namespace

// With "a=1,b=2.5" the first pass cuts "a=1" and moves start to 4; the second finds no comma,
// takes the rest and ends the loop. One bad pair rejects the whole list. Repeated ids are kept, in
// order.
std::optional<std::vector<std::pair<std::string, double>>> ParseStorePrices(std::string_view text) {
    std::vector<std::pair<std::string, double>> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        const size_t eq = pair.find('=');
        // Refuses a missing "=" and an empty id. This also catches an empty pair in the middle, as
        // in "a=1,,b=2".
        if (eq == 0 || eq == std::string_view::npos) return std::nullopt;
        const std::optional<double> price = ParseNumber(pair.substr(eq + 1));
        if (!price || !std::isfinite(*price) || *price < 0) return std::nullopt;
        out.emplace_back(std::string(pair.substr(0, eq)), *price);
        // Skips the comma. After a trailing comma start equals the size, so "a=1," is accepted as
        // one pair.
        start = end + 1;
    }
    return out;
}

std::string_view RuntimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Android: return "android";
        case RuntimePlatform::IOS: return "ios";
        case RuntimePlatform::Desktop: return "desktop";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "android";
}

// Must accept each name RuntimePlatformName gives, or a platform written by ToJson could not be
// read back.
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
    if (name == "android") return RuntimePlatform::Android;
    if (name == "ios") return RuntimePlatform::IOS;
    if (name == "desktop") return RuntimePlatform::Desktop;
    return std::nullopt;
}

std::optional<std::string> ServiceSettings::ApplyOverride(std::string_view key, std::string_view value) {
    for (const Field& f : Fields(*this))
        if (key == f.key) {
            if (auto bad = Assign(f, nullptr, value))
                return fmt::format("service setting {} = \"{}\": {}", key, value, *bad);
            return std::nullopt;
        }
    return fmt::format("unknown service setting \"{}\"", key);
}

int ServiceSettings::ApplyJson(const nlohmann::json& doc, const std::string& file) {
    // Counts as one bad entry, so that LoadFile reports failure for such a file.
    if (!doc.is_object()) {
        Log::Error("{}: the service settings must be a JSON object", file);
        return 1;
    }
    int bad = 0;
    auto fields = Fields(*this);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        auto f = std::find_if(fields.begin(), fields.end(), [&](const Field& x) { return it.key() == x.key; });
        if (f == fields.end()) {
            Log::Error("{}: unknown service setting \"{}\"", file, it.key());
            ++bad;
            continue;
        }
        // The text argument stays empty because Assign looks only at the JSON when it gets one. A
        // bad entry doesn't stop the loop, so the good ones around it still apply.
        if (auto problem = Assign(*f, &it.value(), {})) {
            Log::Error("{}: service setting \"{}\" = {} {}; keeping the default", file, it.key(), it.value().dump(),
                       *problem);
            ++bad;
        }
    }
    return bad;
}

bool ServiceSettings::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // symlink_status doesn't follow links, so a dangling link counts as present and goes on to the
    // loader instead of passing for a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    const std::optional<nlohmann::json> doc = SettingsFile::Load(file, "Service settings");
    // False can still mean a partly applied file: the entries that fitted have already been
    // stored.
    return doc && ApplyJson(*doc, file.string()) == 0;
}

nlohmann::json ServiceSettings::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    // The const_cast is there because Fields hands out writable pointers; this method only reads
    // through them.
    for (const Field& f : Fields(const_cast<ServiceSettings&>(*this)))
        std::visit(
            [&](auto* target) {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, RuntimePlatform>)
                    out[f.key] = std::string(RuntimePlatformName(*target));
                else
                    out[f.key] = *target;
            },
            f.target);
    return out;
}

std::filesystem::path ServiceSettings::DefaultFile() { return Paths::DataDir() / "services.json"; }

ServiceSettings& ServiceSettings::Current() {
    // Built once, on the first call, and then shared by reference, so an override applied to it is
    // seen by every holder. The result of LoadFile is dropped: after bad entries the program goes
    // on with the values that did fit.
    static ServiceSettings settings = [] {
        ServiceSettings s;
        s.LoadFile(DefaultFile());
        return s;
    }();
    return settings;
}

}  // namespace platform
