#pragma once
// The desktop's consent service. Its form is an in-game dialog (drawn from
// FormShowing(), answered with Answer()); in headless runs it answers itself
// with `consent_answer`. The answer goes to the native preferences on Android
// and to the engine's settings store on iOS, as a phone's consent form does.
#include <memory>
#include <string>

#include "platform/sdk/ConsentSdk.h"
#include "platform/sdk/ServiceContext.h"

namespace platform {

class NativePreferences;

enum class ConsentChoice { Accept, Reject, Dismiss };

class LocalConsentSdk : public ConsentSdk {
public:
    LocalConsentSdk(ServiceContext context, std::shared_ptr<NativePreferences> prefs);
    ~LocalConsentSdk() override;

    void Reset() override;
    void Update(const ConsentRequestParameters& params, Completion done) override;
    ConsentStatus Status() const override { return status_; }
    bool CanRequestAds() const override;
    void LoadAndShowConsentFormIfRequired(Completion done) override;

    bool FormShowing() const override { return static_cast<bool>(formDone_); }
    // The player's answer to the open form.
    void Answer(ConsentChoice choice);

    bool underAgeTag() const { return underAge_; }
    int UpdateRequests() const { return updates_; }
    int FormsShown() const { return formsShown_; }

    // The additional-consent strings the form leaves.
    static constexpr const char* kAcceptedProviders = "1~2878.89.70.108.122.184";
    static constexpr const char* kNoProviders = "1~";

private:
    void StoreAnswer(bool accepted);
    void Store(const char* key, const std::string& value);
    void Store(const char* key, int value);
    void Erase(const char* key);
    std::optional<int> StoredStatus() const;

    ServiceContext ctx_;
    std::shared_ptr<NativePreferences> prefs_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool underAge_ = false;
    Completion formDone_;
    ServiceTimerId timer_ = 0;
    ServiceTimerId answerTimer_ = 0;
    int updates_ = 0;
    int formsShown_ = 0;
};

// A version-2 TC string (core segment) for the given purposes answer.
std::string EncodeTcString(bool purposesAccepted, long long createdDeciseconds);

}  // namespace platform
