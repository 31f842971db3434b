/*
 * Draws the banner, the full-screen ad and the consent form of the local services on one canvas.
 * Build creates all three hidden; after that Sync polls the services each frame, switches each
 * part on or off and leaves the contents of a full-screen ad to ShowFullScreen. Presses travel the
 * other way: the handlers call the service concerned and change no widget, so their effect is seen
 * at a following Sync. The shown... members remember what was last drawn, so that texts and
 * anchors are touched only on a change.
 */
#include "platform/sdk/ServiceOverlay.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/OverlayWidgets.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

using overlay::Fill;
using overlay::kInk;
using overlay::kWhite;
using overlay::Paint;
using overlay::Press;
using overlay::Rect;
using overlay::Text;

struct HouseAd {
    const char* title;
    const char* body;
    Color color;
};

// The game's own features are all the house network has to sell.
const HouseAd kHouseAds[] = {
    {"TARMAQ GARAGE", "New paint jobs and rims for every car. Tune speed, acceleration, handling and nitro.",
     {0.91f, 0.42f, 0.12f, 1.f}},
    {"MEGA RAMP", "Jumps, parking, mega-ramp and trial missions: fifteen levels of each are waiting in the city.",
     {0.16f, 0.52f, 0.86f, 1.f}},
    {"POLICE CHASE", "Touch a police car, then lose every one of them to cash in the escape reward.",
     {0.78f, 0.13f, 0.22f, 1.f}},
};
// Derived from the array, so a card added above joins the rotation by itself.
constexpr int kHouseAdCount = sizeof(kHouseAds) / sizeof(kHouseAds[0]);


}  // namespace

ServiceOverlay* ServiceOverlay::Ensure() {
    if (ServiceOverlay* o = current_.Get()) return o;
    // Adding the component runs OnCreate, which sets current_, so the next call returns this same
    // overlay.
    return overlay::Make<ServiceOverlay>("ServiceOverlay", kSortingOrder);
}

void ServiceOverlay::OnCreate() {
    current_ = this;
    // Sync uses the widgets unchecked, so they have to exist first.
    Build();
    Sync();
}

void ServiceOverlay::OnDestroy() {
    // An overlay that has already been replaced must not clear its successor's reference.
    if (current_.Get() == this) current_.Reset();
}

void ServiceOverlay::Build() {
    root_ = &gameObject();
    banner_ = Rect("Banner", root_, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 110.f});
    bannerRect_ = banner_->GetComponent<RectTransform>();
    // Anchored to both side edges, the rect's width of 0 means no margin: the strip spans the
    // screen and stays 110 high.
    bannerRect_->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    Paint(banner_, {0.09f, 0.11f, 0.19f, 0.96f});
    Text(banner_, "Text", "HOUSE AD     Tarmaq Garage: new paints and rims every week", 34.f, kWhite, false);
    bannerButton_ = Press(banner_, [] { Services::Get().localMediation().ClickBanner(); });

    fullScreen_ = Fill("FullScreenAd", root_);
    // Opaque: a full-screen ad covers the game, the splash's loading bar included.
    Paint(fullScreen_, {0.04f, 0.05f, 0.08f, 1.f});
    GameObject* card = Rect("Card", fullScreen_, {0.5f, 0.5f}, {0.f, 10.f}, {1240.f, 660.f});
    Paint(card, kHouseAds[0].color);
    // One card serves both ad sources, so the press finds out at click time whose ad is up. The
    // mediation ad comes first, in the same order as in Sync.
    card_ = Press(card, [] {
        Services& sv = Services::Get();
        if (sv.localMediation().FullScreen())
            sv.localMediation().Click();
        else
            sv.localAppOpen().Click();
    });
    title_ = Text(card, "Title", kHouseAds[0].title, 96.f, kWhite, true);
    // Only the bottom edge moves: the title is centred in the part from 300 up to the card's top
    // at 660.
    title_->GetComponent<RectTransform>()->SetOffsetMin({40.f, 300.f});
    body_ = Text(card, "Body", kHouseAds[0].body, 42.f, kWhite, false);
    body_->GetComponent<RectTransform>()->SetOffsetMin({70.f, 110.f});
    // 330 down from the top of a 660-high card is 330 from its bottom, so the body gets the band
    // from 110 to 330, overlapping the title's rect by 30.
    body_->GetComponent<RectTransform>()->SetOffsetMax({-70.f, -330.f});
    kind_ = Text(card, "Kind", "", 28.f, {1.f, 1.f, 1.f, 0.8f}, false);
    // Leaves the lowest 100 units of the card (660 - 560) to the kind line.
    kind_->GetComponent<RectTransform>()->SetOffsetMax({0.f, -560.f});

    countdown_ = Rect("Countdown", fullScreen_, {0.f, 1.f}, {50.f, -40.f}, {600.f, 80.f})->AddComponent<Label>();
    countdown_->SetFontSize(44.f);
    countdown_->SetBold(true);
    countdown_->SetColor(kWhite);
    countdown_->SetAlignment(TextAnchor::MiddleLeft);
    countdown_->SetRaycastTarget(false);
    // The top left corner becomes the pivot, so the position above is a margin of 50 from the left
    // and 40 from the top.
    countdown_->GetComponent<RectTransform>()->SetPivot({0.f, 1.f});

    GameObject* bar = Rect("Progress", fullScreen_, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 14.f});
    bar->GetComponent<RectTransform>()->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    bar->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    // The bar is decoration and takes no pointer.
    progress_ = Paint(bar, {1.f, 0.8f, 0.2f, 1.f}, false);
    progress_->SetFillMethod(FillMethod::Horizontal);

    GameObject* close = Rect("Close", fullScreen_, {1.f, 1.f}, {-40.f, -40.f}, {120.f, 120.f});
    close->GetComponent<RectTransform>()->SetPivot({1.f, 1.f});
    Paint(close, {0.2f, 0.21f, 0.25f, 0.95f});
    Text(close, "X", "X", 60.f, kWhite, true);
    close_ = Press(close, [] {
        Services& sv = Services::Get();
        // The same choice as for the card: a mediation ad is closed if there is one, otherwise the
        // app-open ad.
        if (sv.localMediation().FullScreen())
            sv.localMediation().Close();
        else
            sv.localAppOpen().Close();
    });

    consent_ = Fill("ConsentForm", root_);
    Paint(consent_, {0.f, 0.f, 0.f, 0.62f});
    GameObject* dialog = Rect("Dialog", consent_, {0.5f, 0.5f}, {0.f, 0.f}, {1160.f, 660.f});
    Paint(dialog, {0.97f, 0.97f, 0.98f, 1.f});
    Text(dialog, "Title", "Your privacy matters", 60.f, kInk, true, {40.f, 500.f}, {-40.f, -40.f});
    Text(dialog, "Body",
         "Tarmaq and its advertising partners store and read information on this device to show "
         "you personalised ads and to measure how they perform. Choose whether you consent.",
         34.f, kInk, false, {70.f, 200.f}, {-70.f, -180.f});
    // Makes one handler per button. Caption and choice are captured by value because the handler
    // runs long after Build has returned; the caption is a bare pointer, so it has to be a
    // literal.
    const auto answer = [](const char* caption, ConsentChoice choice) {
        return [caption, choice] {
            Log::Info("Consent form: the player chose \"{}\"", caption);
            Services::Get().localConsent().Answer(choice);
        };
    };
    accept_ = overlay::Choice(dialog, "Consent", "Consent", {260.f, 60.f}, {460.f, 110.f},
                              {0.13f, 0.42f, 0.86f, 1.f}, kWhite, answer("Consent", ConsentChoice::Accept));
    reject_ = overlay::Choice(dialog, "DoNotConsent", "Do not consent", {-260.f, 60.f}, {460.f, 110.f},
                              {0.86f, 0.87f, 0.9f, 1.f}, kInk, answer("Do not consent", ConsentChoice::Reject));

    // Everything starts hidden; Sync turns on what the services report.
    banner_->SetActive(false);
    fullScreen_->SetActive(false);
    consent_->SetActive(false);
}

const std::string& ServiceOverlay::countdownText() const { return countdown_->text(); }

// Late, so that an ad or a form asked for in any Update of this frame is
// drawn in this frame, not one frame after the game went on without it.
void ServiceOverlay::LateUpdate() { Sync(); }

void ServiceOverlay::Sync() {
    Services& s = Services::Get();
    LocalMediationSdk& m = s.localMediation();
    const auto ad = m.FullScreen();
    const auto app = s.localAppOpen().FullScreen();
    const bool full = ad.has_value() || app.has_value();

    if (full) {
        // `ad` is empty when only an app-open ad is up; testing it first keeps the reads of its
        // fields behind a value, here and in the call below.
        const bool rewarded = ad && ad->format == AdFormat::Rewarded;
        // Inside this branch at least one ad is up, so a missing mediation ad means an app-open
        // one.
        ShowFullScreen(rewarded, !ad, rewarded ? ad->countdownLeft : 0.0, rewarded && ad->rewardEarned,
                       s.settings().rewardedSeconds);
    } else {
        // No kind matches -1, so the next ad counts as new even if it is of the same kind as the
        // last, and gets the next house card.
        shownKind_ = -1;
    }
    if (fullScreen_->activeSelf() != full) fullScreen_->SetActive(full);

    // The banner gives way while a full-screen ad is up and returns afterwards if the network
    // still has it visible.
    const bool bannerOn = m.BannerVisible() && !full;
    if (banner_->activeSelf() != bannerOn) banner_->SetActive(bannerOn);
    const int position = static_cast<int>(m.bannerPosition());
    if (position != shownBannerPosition_) {
        shownBannerPosition_ = position;
        // Anchors and pivot share the same y: at 1 the strip hangs down from the top edge, at 0 it
        // stands on the bottom edge.
        const float y = m.bannerPosition() == BannerPosition::Top ? 1.f : 0.f;
        bannerRect_->SetAnchors({0.f, y}, {1.f, y});
        bannerRect_->SetPivot({0.5f, y});
    }

    // The form does not depend on the ads: it can be showing while one is up.
    const bool form = s.localConsent().FormShowing();
    if (consent_->activeSelf() != form) consent_->SetActive(form);
}

void ServiceOverlay::ShowFullScreen(bool rewarded, bool appOpen, double countdownLeft, bool earned,
                                    double rewardSeconds) {
    // App-open wins over rewarded; 0 is left for an interstitial.
    const int kind = appOpen ? 2 : rewarded ? 1 : 0;
    if (kind != shownKind_) {
        shownKind_ = kind;
        // Forces the countdown text to be written again, since the label may still hold the words
        // of the ad before.
        shownSeconds_ = -1;
        // Each new ad takes the next card; the remainder brings the fourth back to the first.
        const HouseAd& h = kHouseAds[houseAd_++ % kHouseAdCount];
        title_->SetText(h.title);
        body_->SetText(h.body);
        if (Image* img = card_->gameObject().GetComponent<Image>()) img->SetColor(h.color);
        kind_->SetText(appOpen ? "House ad  -  welcome back" : rewarded ? "House ad  -  rewarded video"
                                                                        : "House ad  -  interstitial");
        // A rewarded ad's label is filled in by the countdown code below instead.
        if (!rewarded) countdown_->SetText(appOpen ? "" : "Ad");
        progress_->gameObject().SetActive(rewarded);
    }
    if (!rewarded) return;
    // Rounds up, so 4.2 seconds left reads 5. The small subtraction absorbs floating-point
    // residue: 3.0000001 reads 3, not 4.
    const int seconds = earned ? 0 : static_cast<int>(std::ceil(countdownLeft - 1e-6));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdown_->SetText(earned ? std::string("Reward earned") : "Reward in " + std::to_string(seconds));
    }
    // A length of zero or less would spoil the division, so 1 stands in for it. With 5 seconds in
    // all and 2 left, the bar is filled to 1 - 2/5 = 0.6.
    const double total = rewardSeconds > 0 ? rewardSeconds : 1.0;
    progress_->SetFillAmount(earned ? 1.f : static_cast<float>(1.0 - countdownLeft / total));
}

}  // namespace platform
