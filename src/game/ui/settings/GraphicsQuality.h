#pragma once
// Puts a quality level on the game: how sharp the 3D view is drawn (render
// scale), how far the camera sees, how many particles effects make and how
// many traffic cars drive, and whether the window is multisampled (which
// holds from the start of the game, a window's frame buffer being made
// once). The levels are content/settings/QualityLevels.json;
// LOW is meant for a weak phone. More traffic drives in at once; less
// traffic keeps the cars already driving until the next scene loads, which
// (like every scene) opens at the chosen level.
#include <string>
#include <vector>

#include "game/ui/settings/SettingTypes.h"
#include "platform/content/Assets.h"
#include "platform/content/FieldVisitor.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"

namespace platform {
class TrafficSpawner;
}

namespace game {

struct QualityLevel {
    std::string name;
    float renderScale = 1.f;
    float drawDistance = 1.f;
    float particleDensity = 1.f;
    float trafficDensity = 1.f;
    int multisampling = 4;  // the window's samples a pixel, 0 for none; taken when the game starts
    void Reflect(platform::FieldVisitor& v) {
        v.Field("name", name);
        v.Field("renderScale", renderScale);
        v.Field("drawDistance", drawDistance);
        v.Field("particleDensity", particleDensity);
        v.Field("trafficDensity", trafficDensity);
        v.Field("multisampling", multisampling);
    }
};

struct QualityLevels : platform::Asset {
    TARMAQ_ASSET(QualityLevels)
    // LOW, NORMAL, HIGH in that order.
    std::vector<QualityLevel> levels;
    void Reflect(platform::FieldVisitor& v) override { v.Field("levels", levels); }
    void OnLoaded() override;
};

class GraphicsQuality {
public:
    static constexpr const char* kLevelsAsset = "settings/QualityLevels";

    // The level's values (the built-in ones when the asset cannot be read).
    static QualityLevel LevelFor(QualityType q);
    // Applies `q` now and keeps applying it to every scene that loads.
    void Apply(QualityType q);
    QualityType current() const { return current_; }

private:
    void ApplyTraffic();

    struct Spawner {
        platform::Ref<platform::TrafficSpawner> spawner;
        int authored;
    };
    QualityType current_ = QualityType::HIGH;
    QualityLevel level_;
    std::vector<Spawner> spawners_;
    platform::Connection sceneLoaded_;
};

}  // namespace game
