/*
 * Writes analytics events to a JSON-lines file and answers dependency checks from the settings. An
 * event must pass the name check and then the collection switch before it is appended. Each
 * dependency check runs its callback on a thread of its own, kept until Join; the destructor joins
 * too, so it waits for callbacks still running.
 */
#include "platform/sdk/LocalAnalyticsSdk.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {
namespace {

// Matches exactly and case-sensitively; other text, "Available" with a capital included, becomes
// UnavailableOther.
DependencyStatus ParseStatus(const std::string& s) {
    if (s == "available") return DependencyStatus::Available;
    if (s == "disabled") return DependencyStatus::UnavailableDisabled;
    if (s == "invalid") return DependencyStatus::UnavailableInvalid;
    if (s == "missing") return DependencyStatus::UnavailableMissing;
    if (s == "permission") return DependencyStatus::UnavailablePermission;
    if (s == "update_required") return DependencyStatus::UnavailableUpdaterequired;
    if (s == "updating") return DependencyStatus::UnavailableUpdating;
    return DependencyStatus::UnavailableOther;
}

// Names of up to 40 letters, digits and underscores, starting with a letter.
bool ValidName(const std::string& n) {
    // The empty test comes before n[0] is read, and the cast keeps isalpha defined for bytes above
    // 127. "level_1" passes; "1level" and "_level" fail.
    if (n.empty() || n.size() > 40 || !std::isalpha(static_cast<unsigned char>(n[0]))) return false;
    for (unsigned char c : n)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "UnavailableOther";
}

LocalAnalyticsSdk::LocalAnalyticsSdk(ServiceContext context, std::filesystem::path file)
    : ctx_(context), file_(std::move(file)) {}

LocalAnalyticsSdk::~LocalAnalyticsSdk() { Join(); }

std::filesystem::path LocalAnalyticsSdk::DefaultFile() { return Paths::DataDir() / "analytics.jsonl"; }

void LocalAnalyticsSdk::LogEvent(const std::string& name) { LogEvent(name, {}); }

void LocalAnalyticsSdk::LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) {
    // Checked before the collection switch, so a bad name is logged even while collection is off.
    if (!ValidName(name)) {
        Log::Error("Analytics: event name \"{}\" is not valid; the event is dropped", name);
        return;
    }
    if (!collection_) return;
    nlohmann::ordered_json rec;
    rec["event"] = name;
    // Created up front, so an event without parameters still carries an empty "params" object.
    rec["params"] = nlohmann::ordered_json::object();
    // Each value is stored with its own JSON type; a repeated parameter name overwrites the
    // earlier value.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { rec["params"][p.name] = v; }, p.value);
    file_.Append(rec);
}

void LocalAnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Read on the calling thread, so the worker carries a plain copy and does not touch the
    // settings.
    const DependencyStatus status = ParseStatus(ctx_.settings.analyticsDependencies);
    checks_.emplace_back([done = std::move(done), status] {
        if (done) done(status);
    });
}

void LocalAnalyticsSdk::Join() {
    for (std::thread& t : checks_)
        if (t.joinable()) t.join();
    checks_.clear();
}

}  // namespace platform
