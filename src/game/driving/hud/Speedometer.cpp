/*
 * Polls the player vehicle every frame instead of listening for changes; with no vehicle the gauge
 * empties and the label goes to 0.
 */
#include "game/driving/hud/Speedometer.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/content/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleManager.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::Speedometer);

void Speedometer::Reflect(platform::FieldVisitor& v) {
    v.Field("speedTxt", speedTxt);
    v.Field("gauge", gauge);
    v.Field("fullScaleKmh", fullScaleKmh);
}

void Speedometer::Update() {
    const platform::VehicleController* car = platform::VehicleManager::Get().playerVehicle();
    const float kmh = car ? car->speed() : 0.f;
    if (platform::Image* g = gauge.Get()) g->SetFillAmount(fullScaleKmh > 0.f ? kmh / fullScaleKmh : 0.f);
    // Rounds to the nearest whole number, so 87.5 shows as 88. shown_ starts at -1, so a standing
    // car's 0 is still written on the first frame.
    const int whole = static_cast<int>(std::lround(kmh));
    if (whole == shown_) return;
    shown_ = whole;
    if (platform::Label* label = speedTxt.Get()) {
        // Room for any 32-bit int, 11 characters with its sign.
        char text[12];
        const auto end = std::to_chars(text, text + sizeof text, whole).ptr;
        label->SetText(std::string_view(text, static_cast<size_t>(end - text)));
    }
}

}  // namespace game
