#pragma once
// The desktop's remote configuration. The "server" is
// Paths::DataDir()/remote_config.json (a JSON object of values; without it,
// the values the game ships with on its console), a fetch ends as
// `remote_fetch` says after `load_delay`, and the active values are kept in
// remote_config_active.json, so a run reads what an earlier one activated.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/sdk/ServiceContext.h"

namespace platform {

class LocalRemoteConfigSdk : public RemoteConfigSdk {
public:
    LocalRemoteConfigSdk(ServiceContext context, std::filesystem::path folder);
    ~LocalRemoteConfigSdk() override;

    void FetchAsync(double cacheExpirationSeconds, std::function<void(TaskStatus)> done) override;
    ConfigInfo Info() const override { return info_; }
    void ActivateAsync(std::function<void(bool)> done) override;
    std::optional<int64_t> GetLong(const std::string& key) const override;

    int Fetches() const { return fetches_; }
    std::filesystem::path ServerFile() const { return folder_ / "remote_config.json"; }
    std::filesystem::path ActiveFile() const { return folder_ / "remote_config_active.json"; }

private:
    ServiceContext ctx_;
    std::filesystem::path folder_;
    ConfigInfo info_;
    nlohmann::json fetched_;
    nlohmann::json active_;
    bool fresh_ = false;  // fetched and not yet activated
    ServiceTimerId fetchTimer_ = 0, activateTimer_ = 0;
    int fetches_ = 0;
};

}  // namespace platform
