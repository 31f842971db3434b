/*
 * Fills a shop card's labels from its authored values and logs presses of the card's own button.
 */
#include "game/services/InappItem.h"

#include <charconv>

#include "platform/content/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::InappItem);

void InappItem::Reflect(platform::FieldVisitor& v) {
    v.Field("itemName", itemName);
    v.Field("rewardMoney", rewardMoney);
    v.Field("price", price);
    v.Field("salePercent", salePercent);
    v.Field("saleTxt", saleTxt);
    v.Field("rewardedTxt", rewardedTxt);
    v.Field("priceTxt", priceTxt);
}

void InappItem::OnCreate() {
    // A card without a button on its own object is allowed; it then stays a plain display.
    if (auto* button = gameObject().GetComponent<platform::Button>())
        click_ = button->onClick.Connect([this] { OnClick(); });
}

// Passes the card's own fields back through Init, so authored cards and later calls of Init fill
// the labels the same way.
void InappItem::OnStart() { Init(rewardMoney, salePercent, price); }

std::string InappItem::PriceText(float price) {
    char buf[32];
    // to_chars adds no terminating zero, so the string is built from the range it wrote.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, price);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void InappItem::Init(int _rewardMoney, int _salePercet, float _price) {
    rewardMoney = _rewardMoney;
    salePercent = _salePercet;
    price = _price;
    // Each label is optional; a card lacking one still stores the value.
    if (saleTxt) saleTxt->SetText(fmt::format("-{}%", salePercent));
    if (priceTxt) priceTxt->SetText(PriceText(price));
    if (rewardedTxt) rewardedTxt->SetText(std::to_string(rewardMoney));
}

void InappItem::OnClick() { platform::Log::Info("Buy item {}", itemName); }

}  // namespace game
