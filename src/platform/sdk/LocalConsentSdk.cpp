/*
 * Simulates a consent service: Update() settles the status after a short timer,
 * LoadAndShowConsentFormIfRequired() opens a form when that status is Required, and Answer()
 * closes it and records the choice. A non-empty formDone_ is both the caller's completion and the
 * mark that a form is open. Update() has to finish first, because no form opens while the status
 * is Unknown. Completions go through the main-thread queue, so they never run inside the call that
 * caused them.
 */
#include "platform/sdk/LocalConsentSdk.h"

#include <chrono>
#include <vector>

#include "platform/save/SettingsStore.h"
#include "platform/sdk/NativePreferences.h"

namespace platform {
namespace {

constexpr const char* kStatusKey = "consent_status";
constexpr double kUpdateDelay = 0.3;
constexpr int kCmpId = 1;
constexpr int kCmpVersion = 1;
constexpr int kPolicyVersion = 4;

// Lists the keys StoreAnswer() writes besides kStatusKey. Reset() erases by this list, so a key
// added there must be added here or it outlives a reset.
const char* const kTcfKeys[] = {
    "IABTCF_CmpSdkID",         "IABTCF_CmpSdkVersion",         "IABTCF_PolicyVersion",
    "IABTCF_gdprApplies",      "IABTCF_PublisherCC",           "IABTCF_PurposeOneTreatment",
    "IABTCF_UseNonStandardTexts", "IABTCF_TCString",           "IABTCF_VendorConsents",
    "IABTCF_VendorLegitimateInterests", "IABTCF_PurposeConsents", "IABTCF_PurposeLegitimateInterests",
    "IABTCF_SpecialFeaturesOptIns", "IABTCF_AddtlConsent",
};

class BitWriter {
public:
    // Appends the low bits of value, highest first: Put(2, 6) adds 000010. Higher bits are dropped
    // silently.
    void Put(unsigned long long value, int bits) {
        for (int i = bits - 1; i >= 0; --i) bits_.push_back(((value >> i) & 1) != 0);
    }
    // Six bits per letter, counted from A: EN becomes 4 and 13. Only capitals A to Z fit.
    void Letters(const char* two) {
        Put(static_cast<unsigned>(two[0] - 'A'), 6);
        Put(static_cast<unsigned>(two[1] - 'A'), 6);
    }
    // Base64url without padding, as TC strings are written.
    std::string Base64Url() const {
        static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        std::string out;
        // Six bits pick one character, so 000010 gives C. Positions past the end count as zero:
        // the 259 bits of EncodeTcString() make 44 characters, the last with one real bit.
        for (size_t i = 0; i < bits_.size(); i += 6) {
            int v = 0;
            for (size_t b = 0; b < 6; ++b) v = v * 2 + (i + b < bits_.size() && bits_[i + b] ? 1 : 0);
            out.push_back(abc[v]);
        }
        return out;
    }

private:
    std::vector<bool> bits_;
};

}  // namespace

// The fields have no separators, so order and width are the format: changing one width shifts
// everything after it.
std::string EncodeTcString(bool purposesAccepted, long long createdDeciseconds) {
    BitWriter w;
    w.Put(2, 6);  // version
    w.Put(static_cast<unsigned long long>(createdDeciseconds), 36);
    w.Put(static_cast<unsigned long long>(createdDeciseconds), 36);
    w.Put(kCmpId, 12);
    w.Put(kCmpVersion, 12);
    w.Put(1, 6);  // consent screen
    w.Letters("EN");
    w.Put(1, 12);  // vendor list version
    w.Put(kPolicyVersion, 6);
    w.Put(1, 1);  // service specific
    w.Put(0, 1);  // non-standard texts
    w.Put(purposesAccepted ? 0b110000000000 : 0, 12);  // special features
    // The highest of the 24 bits is purpose 1, so ten ones and fourteen zeros accept purposes 1 to
    // 10.
    w.Put(purposesAccepted ? 0b111111111100000000000000 : 0, 24);  // purposes 1-10
    w.Put(purposesAccepted ? 0b011111111100000000000000 : 0, 24);  // legitimate interests 2-10
    w.Put(0, 1);  // purpose one treatment
    w.Letters("AA");
    w.Put(0, 16);  // vendor consents: no vendors
    w.Put(0, 1);
    w.Put(0, 16);  // vendor legitimate interests: none
    w.Put(0, 1);
    w.Put(0, 12);  // publisher restrictions
    return w.Base64Url();
}

LocalConsentSdk::LocalConsentSdk(ServiceContext context, std::shared_ptr<NativePreferences> prefs)
    : ctx_(context), prefs_(std::move(prefs)) {}

// Both timer callbacks capture this, so neither may fire after destruction.
LocalConsentSdk::~LocalConsentSdk() {
    ctx_.timers.Cancel(timer_);
    ctx_.timers.Cancel(answerTimer_);
}

// Store(), Erase() and StoredStatus() must choose the store by the same platform test, or a saved
// answer would not be found again.
void LocalConsentSdk::Store(const char* key, const std::string& value) {
    if (ctx_.settings.platform == RuntimePlatform::IOS)
        SettingsStore::Default().SetString(key, value);
    else
        prefs_->SetString(key, value);
}

void LocalConsentSdk::Store(const char* key, int value) {
    if (ctx_.settings.platform == RuntimePlatform::IOS)
        SettingsStore::Default().SetInt(key, value);
    else
        prefs_->SetInt(key, value);
}

void LocalConsentSdk::Erase(const char* key) {
    if (ctx_.settings.platform == RuntimePlatform::IOS)
        SettingsStore::Default().DeleteKey(key);
    else
        prefs_->Remove(key);
}

std::optional<int> LocalConsentSdk::StoredStatus() const {
    if (ctx_.settings.platform == RuntimePlatform::IOS) {
        const SettingsStore& s = SettingsStore::Default();
        if (!s.HasKey(kStatusKey)) return std::nullopt;
        return s.GetInt(kStatusKey, 0);
    }
    return prefs_->GetInt(kStatusKey);
}

void LocalConsentSdk::Reset() {
    status_ = ConsentStatus::Unknown;
    Erase(kStatusKey);
    for (const char* key : kTcfKeys) Erase(key);
}

void LocalConsentSdk::Update(const ConsentRequestParameters& params, Completion done) {
    ++updates_;
    underAge_ = params.tagForUnderAgeOfConsent;
    // A newer request replaces one still waiting, whose completion is then not called.
    ctx_.timers.Cancel(timer_);
    timer_ = ctx_.timers.After(kUpdateDelay, [this, done = std::move(done)] {
        timer_ = 0;
        std::optional<FormError> error;
        // On failure status_ keeps its earlier value, so a player who could get ads before still
        // can.
        if (ctx_.settings.consentUpdateFails) {
            error = FormError{2, "Error making request: the consent service could not be reached."};
        } else if (StoredStatus() == static_cast<int>(ConsentStatus::Obtained)) {
            // A stored answer settles the status, so the form stays away until Reset() erases it.
            status_ = ConsentStatus::Obtained;
        } else {
            status_ = ctx_.settings.consentRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
        }
        if (done) ctx_.queue.Post([done, error] { done(error); });
    });
}

bool LocalConsentSdk::CanRequestAds() const {
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

void LocalConsentSdk::LoadAndShowConsentFormIfRequired(Completion done) {
    if (FormShowing()) {
        // One form at a time: the newer request takes over the open one.
        formDone_ = std::move(done);
        return;
    }
    if (status_ != ConsentStatus::Required) {
        if (done) ctx_.queue.Post([done] { done(std::nullopt); });
        return;
    }
    if (ctx_.settings.consentFormFails) {
        if (done) ctx_.queue.Post([done] { done(FormError{1, "The consent form could not be loaded."}); });
        return;
    }
    // An empty completion would read as no form open, so a null one is replaced by a call that
    // does nothing.
    formDone_ = done ? std::move(done) : [](const std::optional<FormError>&) {};
    ++formsShown_;
    if (ctx_.settings.headless) {
        answerTimer_ = ctx_.timers.After(0.0, [this] {
            answerTimer_ = 0;
            const std::string& a = ctx_.settings.consentAnswer;
            Answer(a == "reject" ? ConsentChoice::Reject : a == "dismiss" ? ConsentChoice::Dismiss : ConsentChoice::Accept);
        });
    }
}

void LocalConsentSdk::StoreAnswer(bool accepted) {
    using namespace std::chrono;
    // Milliseconds divided by 100 give tenths of a second: 1700000000000 becomes 17000000000,
    // which fits the 36-bit time fields.
    const long long deciseconds =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 100;
    Store("IABTCF_CmpSdkID", kCmpId);
    Store("IABTCF_CmpSdkVersion", kCmpVersion);
    Store("IABTCF_PolicyVersion", kPolicyVersion);
    Store("IABTCF_gdprApplies", 1);
    Store("IABTCF_PublisherCC", std::string("AA"));
    Store("IABTCF_PurposeOneTreatment", 0);
    Store("IABTCF_UseNonStandardTexts", 0);
    Store("IABTCF_TCString", EncodeTcString(accepted, deciseconds));
    Store("IABTCF_VendorConsents", std::string());
    Store("IABTCF_VendorLegitimateInterests", std::string());
    // The first character is purpose 1, agreeing with the bits in the TC string; legitimate
    // interests start at purpose 2.
    Store("IABTCF_PurposeConsents", std::string(accepted ? "1111111111" : "0000000000"));
    Store("IABTCF_PurposeLegitimateInterests", std::string(accepted ? "0111111111" : "0000000000"));
    Store("IABTCF_SpecialFeaturesOptIns", std::string(accepted ? "11" : "00"));
    Store("IABTCF_AddtlConsent", std::string(accepted ? kAcceptedProviders : kNoProviders));
    Store(kStatusKey, static_cast<int>(ConsentStatus::Obtained));
}

// Does nothing without an open form. Dismissing stores nothing and leaves the status alone, so
// while it is Required the next request opens the form again.
void LocalConsentSdk::Answer(ConsentChoice choice) {
    if (!FormShowing()) return;
    ctx_.timers.Cancel(answerTimer_);
    answerTimer_ = 0;
    if (choice != ConsentChoice::Dismiss) {
        StoreAnswer(choice == ConsentChoice::Accept);
        status_ = ConsentStatus::Obtained;
    }
    Completion done = std::move(formDone_);
    // A moved-from function has no guaranteed state, so it is emptied explicitly. This closes the
    // form before the completion runs, which may then ask for another.
    formDone_ = nullptr;
    ctx_.queue.Post([done] { done(std::nullopt); });
}

}  // namespace platform
