#pragma once
// The app-open ad network: full-screen ads shown at start and when the app
// comes back to the foreground, paid per impression in micro-units.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Signal.h"

namespace platform {

struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    Precision precision = Precision::Unknown;
    long value = 0;  // micro-units of the currency
    std::string currencyCode;
};

struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    std::string ToString() const;
};

struct ResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
    std::string ToString() const;
};

struct LoadAdError : AdError {
    ResponseInfo responseInfo;
};

struct AdRequest {};

enum class AppState { Foreground, Background };

// One loaded ad. Its events stop once it is destroyed.
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;
    // False once shown, destroyed or expired.
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;

    Signal<const AdValue&> paid;
    Signal<> impressionRecorded;
    Signal<> clicked;
    Signal<> fullScreenContentOpened;
    Signal<> fullScreenContentClosed;
    Signal<const AdError&> fullScreenContentFailed;
};

class AppOpenAdSdk {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<LoadAdError>& error)>;

    virtual ~AppOpenAdSdk() = default;
    // iOS only: pause the app while it is in the background.
    virtual void SetPauseAppInBackground(bool on) = 0;
    // Raise ad events on the main thread rather than where the SDK finds them.
    virtual void SetRaiseAdEventsOnMainThread(bool on) = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) = 0;
    // One of its ads covers the game: from its show to its close.
    virtual bool FullScreenShowing() const = 0;

    // The app going to the background and coming back.
    Signal<AppState> appStateChanged;
};

}  // namespace platform
