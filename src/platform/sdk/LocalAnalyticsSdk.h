#pragma once
// The desktop's analytics service: each event is a JSON line in
// Paths::DataDir()/analytics.jsonl, parameters in the order given. The
// dependency check answers `analytics_dependencies` from a worker thread.
#include <atomic>
#include <thread>
#include <vector>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/ServiceContext.h"

namespace platform {

class LocalAnalyticsSdk : public AnalyticsSdk {
public:
    LocalAnalyticsSdk(ServiceContext context, std::filesystem::path file);
    ~LocalAnalyticsSdk() override;

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters) override;
    void SetAnalyticsCollectionEnabled(bool on) override { collection_ = on; }
    bool AnalyticsCollectionEnabled() const override { return collection_; }
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;

    // Waits for running dependency checks (shutdown and tests).
    void Join();
    const std::filesystem::path& Path() const { return file_.Path(); }
    static std::filesystem::path DefaultFile();

private:
    ServiceContext ctx_;
    JsonLinesFile file_;
    std::atomic<bool> collection_{true};
    std::vector<std::thread> checks_;
};

}  // namespace platform
