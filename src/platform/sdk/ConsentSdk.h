#pragma once
// A consent service on the IAB Transparency and Consent Framework: it finds
// out whether the player must be asked, shows its form, and leaves the
// answer as TCF strings ("IABTCF_...") in the device's preferences.
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class ConsentSdk {
public:
    // Called on the main thread; an error when the step failed.
    using Completion = std::function<void(const std::optional<FormError>& error)>;

    virtual ~ConsentSdk() = default;
    // Forgets the recorded answer and its TCF strings.
    virtual void Reset() = 0;
    virtual void Update(const ConsentRequestParameters& params, Completion done) = 0;
    virtual ConsentStatus Status() const = 0;
    // True once the answer is known or not needed.
    virtual bool CanRequestAds() const = 0;
    // Shows the form when the last update found it required; `done` runs
    // when the form is dismissed, or at once when it is not needed.
    virtual void LoadAndShowConsentFormIfRequired(Completion done) = 0;
    // The form is on screen, waiting for the player.
    virtual bool FormShowing() const = 0;
};

}  // namespace platform
