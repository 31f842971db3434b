/*
 * Turns a chosen quality type into concrete numbers and puts them on the renderer and the traffic
 * spawners. The levels come from an asset whose values are checked in OnLoaded, with a built-in
 * table to fall back on. Apply stores the level, writes the shared render settings and hooks scene
 * loading, so that ApplyTraffic runs again for the spawners a new scene brings.
 */
#include "game/ui/settings/GraphicsQuality.h"

#include <algorithm>
#include <cmath>

#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderQuality.h"
#include "platform/traffic/TrafficSpawner.h"

namespace game {

TARMAQ_REGISTER_ASSET(game::QualityLevels);

namespace {
// Used when the levels file is missing or broken.
const QualityLevel kBuiltIn[] = {
    {"LOW", 0.6f, 0.45f, 0.35f, 0.5f, 0},
    {"NORMAL", 0.85f, 0.75f, 0.7f, 0.8f, 4},
    {"HIGH", 1.f, 1.f, 1.f, 1.f, 4},
};
}  // namespace

void QualityLevels::OnLoaded() {
    // Levels are picked by index, so a list of any other length is replaced whole rather than
    // patched.
    if (levels.size() != 3) {
        platform::Log::Error("{}.json: levels: wants LOW, NORMAL and HIGH, has {}; the built-in levels are used",
                             GraphicsQuality::kLevelsAsset, levels.size());
        levels.assign(std::begin(kBuiltIn), std::end(kBuiltIn));
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        QualityLevel& l = levels[i];
        auto keep = [&](const char* field, float& v, float lo, float hi) {
            if (std::isfinite(v) && v >= lo && v <= hi) return;
            platform::Log::Error("{}.json: levels[{}].{}: {} is outside {}..{}", GraphicsQuality::kLevelsAsset, i,
                                 field, v, lo, hi);
            // A finite value moves to the nearer bound, so a renderScale of 0.1 becomes 0.25. NaN
            // and infinity become 1, which lies inside each range used below.
            v = std::isfinite(v) ? std::clamp(v, lo, hi) : 1.f;
        };
        keep("renderScale", l.renderScale, 0.25f, 1.f);
        keep("drawDistance", l.drawDistance, 0.1f, 1.f);
        keep("particleDensity", l.particleDensity, 0.f, 1.f);
        keep("trafficDensity", l.trafficDensity, 0.f, 1.f);
        if (l.multisampling < 0 || l.multisampling > 16) {
            platform::Log::Error("{}.json: levels[{}].multisampling: {} is outside 0..16", GraphicsQuality::kLevelsAsset,
                                 i, l.multisampling);
            l.multisampling = std::clamp(l.multisampling, 0, 16);
        }
    }
}

QualityLevel GraphicsQuality::LevelFor(QualityType q) {
    const size_t i = static_cast<size_t>(q);
    if (auto levels = platform::Assets::Get<QualityLevels>(kLevelsAsset); levels && i < levels->levels.size())
        return levels->levels[i];
    // Without a usable asset the built-in row is taken, the index capped at 2, which is HIGH.
    return kBuiltIn[std::min<size_t>(i, 2)];
}

void GraphicsQuality::Apply(QualityType q) {
    current_ = q;
    level_ = LevelFor(q);
    platform::RenderQuality& r = platform::RenderQuality::Current();
    r.renderScale = level_.renderScale;
    r.drawDistance = level_.drawDistance;
    r.particleDensity = level_.particleDensity;
    // Connected once, however often Apply runs. The handler reads level_ when it fires, so a later
    // scene gets the level chosen last.
    if (!sceneLoaded_.Connected())
        sceneLoaded_ = platform::SceneManager::sceneLoaded().Connect([this](const std::string&) { ApplyTraffic(); });
    ApplyTraffic();
    platform::Log::Info("Quality: {} (render scale {:.2f}, draw distance {:.2f}, particles {:.2f}, traffic {:.2f})",
                        QualityTypeName(q), level_.renderScale, level_.drawDistance, level_.particleDensity,
                        level_.trafficDensity);
}

void GraphicsQuality::ApplyTraffic() {
    // A spawner seen before keeps the count it was authored with (its own
    // now is already scaled); the spawners of an unloaded scene are gone.
    std::erase_if(spawners_, [](const Spawner& s) { return !s.spawner; });
    platform::World::Current().ForEachScene([this](const platform::Scene& scene) {
        for (const auto& go : scene.objects()) {
            auto* spawner = go->GetComponent<platform::TrafficSpawner>();
            if (!spawner) continue;
            // Without this check a spawner authored at 40 and scaled to 14 by a density of 0.35
            // would be recorded again as 14, and the next change would scale it twice.
            const bool known = std::any_of(spawners_.begin(), spawners_.end(),
                                           [spawner](const Spawner& s) { return s.spawner.Get() == spawner; });
            if (!known) spawners_.push_back({platform::Ref<platform::TrafficSpawner>(spawner), spawner->density});
        }
    });
    // Scaling starts from the authored count each time, so going back to a density of 1 restores
    // it exactly.
    for (Spawner& s : spawners_)
        s.spawner->density = static_cast<int>(std::lround(static_cast<float>(s.authored) * level_.trafficDensity));
}

}  // namespace game
