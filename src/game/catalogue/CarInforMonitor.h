#pragma once
// The vehicle catalogue: one asset document, read at run time and never
// written by the game (content/catalogue/CarInforMonitor.json).
#include <memory>
#include <string_view>
#include <vector>

#include "game/catalogue/CarInfo.h"
#include "platform/content/Assets.h"

namespace game {

class CarInforMonitor : public platform::Asset {
public:
    TARMAQ_ASSET(CarInforMonitor)

    static constexpr std::string_view kAssetName = "catalogue/CarInforMonitor";

    // Cars in id order, ids 1, 2, 3, ... (car n at position n - 1).
    std::vector<CarInfo> carInfos;

    // Loads the catalogue on first use and keeps it; null when it cannot be
    // loaded (the loader has logged why), and the next call tries again.
    static CarInforMonitor* Instance();
    // Replaces the kept catalogue (tests, tools); null forgets it.
    static void SetInstance(std::shared_ptr<CarInforMonitor> catalogue);

    // First car with that id, or null.
    const CarInfo* FindCar(int id) const;
    // Money to repair car `id` at health `curentHP` (0..100).
    int GetRepairCost(int id, float curentHP) const;
    static int RepairCost(CarType carType, float curentHP);

    void Reflect(platform::FieldVisitor& v) override;
    // Checks what the garage and the vehicle code rely on and logs each
    // violation with the file and the JSON path.
    void OnLoaded() override;
};

}  // namespace game
