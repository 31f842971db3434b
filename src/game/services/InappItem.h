#pragma once
// A display card of one money pack in the shop: the reward, the price and
// the sale percent, authored per card. The card buys nothing itself; the
// pack's button does (a button on the card's own object also says which
// card was pressed).
#include <string>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class Label;
}

namespace game {

class InappItem : public platform::Behaviour {
    TARMAQ_COMPONENT(InappItem)
public:
    std::string itemName;
    int rewardMoney = 99;
    float price = 0.99f;
    int salePercent = 20;
    platform::Ref<platform::Label> saleTxt;
    platform::Ref<platform::Label> rewardedTxt;
    platform::Ref<platform::Label> priceTxt;

    void Reflect(platform::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;

    // Stores the values and fills the labels: "-20%", "0.99", "10000".
    void Init(int _rewardMoney, int _salePercet, float _price);
    void OnClick();

    // A float as its shortest text that reads back the same ("0.99", "19.99", "2").
    static std::string PriceText(float price);

private:
    platform::Connection click_;
};

}  // namespace game
