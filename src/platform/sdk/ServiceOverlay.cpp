#include "platform/sdk/ServiceOverlay.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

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
constexpr int kHouseAdCount = sizeof(kHouseAds) / sizeof(kHouseAds[0]);

GameObject* Rect(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = CreateUIObject(name, &parent->transform());
    go->GetComponent<RectTransform>()->AnchorAt(anchor, pos, size);
    return go;
}

GameObject* Fill(const char* name, GameObject* parent, float inset = 0.f) {
    GameObject* go = CreateUIObject(name, &parent->transform());
    go->GetComponent<RectTransform>()->Stretch(inset);
    return go;
}

Image* Paint(GameObject* go, const Color& c, bool blocksPointer = true) {
    auto* img = go->AddComponent<Image>();
    img->SetColor(c);
    img->SetRaycastTarget(blocksPointer);
    return img;
}

Label* Text(GameObject* parent, const char* name, const char* text, float size, const Color& c, bool bold,
            float inset = 0.f) {
    auto* label = Fill(name, parent, inset)->AddComponent<Label>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(c);
    label->SetBold(bold);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

OverlayButton* Press(GameObject* go, std::function<void()> fn) {
    auto* b = go->AddComponent<OverlayButton>();
    b->onPress = std::move(fn);
    return b;
}

const Color kWhite{1.f, 1.f, 1.f, 1.f};
const Color kInk{0.12f, 0.13f, 0.16f, 1.f};

}  // namespace

ServiceOverlay* ServiceOverlay::Ensure() {
    if (ServiceOverlay* o = current_.Get()) return o;
    GameObject* go = CreateUIObject("ServiceOverlay");
    go->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1920.f, 1080.f});
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* overlay = go->AddComponent<ServiceOverlay>();
    go->DontDestroyOnLoad();
    return overlay;
}

void ServiceOverlay::OnCreate() {
    current_ = this;
    Build();
    Sync();
}

void ServiceOverlay::OnDestroy() {
    if (current_.Get() == this) current_.Reset();
}

void ServiceOverlay::Build() {
    root_ = &gameObject();
    banner_ = Rect("Banner", root_, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 110.f});
    bannerRect_ = banner_->GetComponent<RectTransform>();
    bannerRect_->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    Paint(banner_, {0.09f, 0.11f, 0.19f, 0.96f});
    Text(banner_, "Text", "HOUSE AD     Tarmaq Garage: new paints and rims every week", 34.f, kWhite, false);
    bannerButton_ = Press(banner_, [] { Services::Get().localMediation().ClickBanner(); });

    fullScreen_ = Fill("FullScreenAd", root_);
    // Opaque: a full-screen ad covers the game, the splash's loading bar included.
    Paint(fullScreen_, {0.04f, 0.05f, 0.08f, 1.f});
    GameObject* card = Rect("Card", fullScreen_, {0.5f, 0.5f}, {0.f, 10.f}, {1240.f, 660.f});
    Paint(card, kHouseAds[0].color);
    card_ = Press(card, [] {
        Services& sv = Services::Get();
        if (sv.localMediation().FullScreen())
            sv.localMediation().Click();
        else
            sv.localAppOpen().Click();
    });
    title_ = Text(card, "Title", kHouseAds[0].title, 96.f, kWhite, true);
    title_->GetComponent<RectTransform>()->SetOffsetMin({40.f, 300.f});
    body_ = Text(card, "Body", kHouseAds[0].body, 42.f, kWhite, false);
    body_->GetComponent<RectTransform>()->SetOffsetMin({70.f, 110.f});
    body_->GetComponent<RectTransform>()->SetOffsetMax({-70.f, -330.f});
    kind_ = Text(card, "Kind", "", 28.f, {1.f, 1.f, 1.f, 0.8f}, false);
    kind_->GetComponent<RectTransform>()->SetOffsetMax({0.f, -560.f});

    countdown_ = Rect("Countdown", fullScreen_, {0.f, 1.f}, {50.f, -40.f}, {600.f, 80.f})->AddComponent<Label>();
    countdown_->SetFontSize(44.f);
    countdown_->SetBold(true);
    countdown_->SetColor(kWhite);
    countdown_->SetAlignment(TextAnchor::MiddleLeft);
    countdown_->SetRaycastTarget(false);
    countdown_->GetComponent<RectTransform>()->SetPivot({0.f, 1.f});

    GameObject* bar = Rect("Progress", fullScreen_, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 14.f});
    bar->GetComponent<RectTransform>()->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    bar->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    progress_ = Paint(bar, {1.f, 0.8f, 0.2f, 1.f}, false);
    progress_->SetFillMethod(FillMethod::Horizontal);

    GameObject* close = Rect("Close", fullScreen_, {1.f, 1.f}, {-40.f, -40.f}, {120.f, 120.f});
    close->GetComponent<RectTransform>()->SetPivot({1.f, 1.f});
    Paint(close, {0.2f, 0.21f, 0.25f, 0.95f});
    Text(close, "X", "X", 60.f, kWhite, true);
    close_ = Press(close, [] {
        Services& sv = Services::Get();
        if (sv.localMediation().FullScreen())
            sv.localMediation().Close();
        else
            sv.localAppOpen().Close();
    });

    consent_ = Fill("ConsentForm", root_);
    Paint(consent_, {0.f, 0.f, 0.f, 0.62f});
    GameObject* dialog = Rect("Dialog", consent_, {0.5f, 0.5f}, {0.f, 0.f}, {1160.f, 660.f});
    Paint(dialog, {0.97f, 0.97f, 0.98f, 1.f});
    Label* heading = Text(dialog, "Title", "Your privacy matters", 60.f, kInk, true);
    heading->GetComponent<RectTransform>()->SetOffsetMin({40.f, 500.f});
    heading->GetComponent<RectTransform>()->SetOffsetMax({-40.f, -40.f});
    Label* text = Text(dialog,
                       "Body",
                       "Tarmaq and its advertising partners store and read information on this device to show "
                       "you personalised ads and to measure how they perform. Choose whether you consent.",
                       34.f, kInk, false);
    text->GetComponent<RectTransform>()->SetOffsetMin({70.f, 200.f});
    text->GetComponent<RectTransform>()->SetOffsetMax({-70.f, -180.f});
    GameObject* yes = Rect("Consent", dialog, {0.5f, 0.f}, {260.f, 60.f}, {460.f, 110.f});
    yes->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    Paint(yes, {0.13f, 0.42f, 0.86f, 1.f});
    Text(yes, "Label", "Consent", 40.f, kWhite, true);
    accept_ = Press(yes, [] {
        Log::Info("Consent form: the player chose \"Consent\"");
        Services::Get().localConsent().Answer(ConsentChoice::Accept);
    });
    GameObject* no = Rect("DoNotConsent", dialog, {0.5f, 0.f}, {-260.f, 60.f}, {460.f, 110.f});
    no->GetComponent<RectTransform>()->SetPivot({0.5f, 0.f});
    Paint(no, {0.86f, 0.87f, 0.9f, 1.f});
    Text(no, "Label", "Do not consent", 40.f, kInk, true);
    reject_ = Press(no, [] {
        Log::Info("Consent form: the player chose \"Do not consent\"");
        Services::Get().localConsent().Answer(ConsentChoice::Reject);
    });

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
        const bool rewarded = ad && ad->format == AdFormat::Rewarded;
        ShowFullScreen(rewarded, !ad, rewarded ? ad->countdownLeft : 0.0, rewarded && ad->rewardEarned,
                       s.settings().rewardedSeconds);
    } else {
        shownKind_ = -1;
    }
    if (fullScreen_->activeSelf() != full) fullScreen_->SetActive(full);

    const bool bannerOn = m.BannerVisible() && !full;
    if (banner_->activeSelf() != bannerOn) banner_->SetActive(bannerOn);
    const int position = static_cast<int>(m.bannerPosition());
    if (position != shownBannerPosition_) {
        shownBannerPosition_ = position;
        const float y = m.bannerPosition() == BannerPosition::Top ? 1.f : 0.f;
        bannerRect_->SetAnchors({0.f, y}, {1.f, y});
        bannerRect_->SetPivot({0.5f, y});
    }

    const bool form = s.localConsent().FormShowing();
    if (consent_->activeSelf() != form) consent_->SetActive(form);
}

void ServiceOverlay::ShowFullScreen(bool rewarded, bool appOpen, double countdownLeft, bool earned,
                                    double rewardSeconds) {
    const int kind = appOpen ? 2 : rewarded ? 1 : 0;
    if (kind != shownKind_) {
        shownKind_ = kind;
        shownSeconds_ = -1;
        const HouseAd& h = kHouseAds[houseAd_++ % kHouseAdCount];
        title_->SetText(h.title);
        body_->SetText(h.body);
        if (Image* img = card_->gameObject().GetComponent<Image>()) img->SetColor(h.color);
        kind_->SetText(appOpen ? "House ad  -  welcome back" : rewarded ? "House ad  -  rewarded video"
                                                                        : "House ad  -  interstitial");
        if (!rewarded) countdown_->SetText(appOpen ? "" : "Ad");
        progress_->gameObject().SetActive(rewarded);
    }
    if (!rewarded) return;
    const int seconds = earned ? 0 : static_cast<int>(std::ceil(countdownLeft - 1e-6));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        countdown_->SetText(earned ? std::string("Reward earned") : "Reward in " + std::to_string(seconds));
    }
    const double total = rewardSeconds > 0 ? rewardSeconds : 1.0;
    progress_->SetFillAmount(earned ? 1.f : static_cast<float>(1.0 - countdownLeft / total));
}

}  // namespace platform
