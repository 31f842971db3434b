#include "platform/sdk/DesktopServices.h"

#include <memory>

#include "platform/core/Paths.h"
#include "platform/sdk/DesktopPlugins.h"
#include "platform/sdk/PurchaseSheet.h"
#include "platform/sdk/ServiceOverlay.h"
#include "platform/sdk/Services.h"

namespace platform {
namespace {

// Fills the `Interface` slot with `make()`, unless only empty slots are
// filled and it is not one; the names of those it filled so go to `filled`.
template <class Interface, class Make>
void Put(Services& s, StandIns where, const char* name, std::string& filled, Make make) {
    // Names are gathered in this mode alone, so StandIns::Everywhere replaces each slot and
    // returns an empty string.
    if (where == StandIns::WhereEmpty) {
        if (s.Filled<Interface>()) return;
        filled += (filled.empty() ? "" : ", ") + std::string(name);
    }
    s.Install(std::unique_ptr<Interface>(make()));
}

}  // namespace

void InstallDesktopServices(Services& services) {
    InstallDesktopPlugins(services.plugins(), services.sharedNativePreferences(), services.settings().androidPlugin);
    InstallLocalStandIns(services, StandIns::Everywhere);
    // Handed over as a function and not called here, so installing makes no screen.
    services.SetScreenMaker(&EnsureStandInScreens);
}

std::string InstallLocalStandIns(Services& s, StandIns where) {
    std::string filled;
    const ServiceContext c = s.context();
    Put<MediationSdk>(s, where, "mediation", filled, [&] { return std::make_unique<LocalMediationSdk>(c); });
    Put<AppOpenAdSdk>(s, where, "app-open ads", filled, [&] { return std::make_unique<LocalAppOpenAdSdk>(c); });
    // Consent also takes the shared preferences, the source InstallDesktopPlugins is given too, so
    // that its answer can be read back through the plug-in.
    Put<ConsentSdk>(s, where, "consent", filled,
                    [&] { return std::make_unique<LocalConsentSdk>(c, s.sharedNativePreferences()); });
    Put<AttributionSdk>(s, where, "attribution", filled,
                        [&] { return std::make_unique<LocalAttributionSdk>(c, LocalAttributionSdk::DefaultFile()); });
    Put<AnalyticsSdk>(s, where, "analytics", filled,
                      [&] { return std::make_unique<LocalAnalyticsSdk>(c, LocalAnalyticsSdk::DefaultFile()); });
    Put<SocialSdk>(s, where, "social", filled, [&] { return std::make_unique<LocalSocialSdk>(c); });
    Put<PurchasingSdk>(s, where, "purchasing", filled,
                       [&] { return std::make_unique<LocalPurchasingSdk>(c, LocalPurchasingSdk::DefaultFile()); });
    Put<RemoteConfigSdk>(s, where, "remote configuration", filled,
                         [&] { return std::make_unique<LocalRemoteConfigSdk>(c, Paths::DataDir()); });
    return filled;
}

void EnsureStandInScreens(Services& s, ServiceScreens which) {
    switch (which) {
    case ServiceScreens::Ads:
        if (s.FindLocalMediation() && s.FindLocalAppOpen() && s.FindLocalConsent()) ServiceOverlay::Ensure();
        break;
    case ServiceScreens::Store:
        if (s.FindLocalPurchasing()) PurchaseSheet::Ensure();
        break;
    }
}

}  // namespace platform
