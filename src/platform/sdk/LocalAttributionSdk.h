#pragma once
// The desktop's attribution service: every record it would send is a JSON
// line in Paths::DataDir()/attribution.jsonl. A session starts on Start with
// a well-formed token; the player is attributed as organic.
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/JsonLinesFile.h"
#include "platform/sdk/ServiceContext.h"

namespace platform {

class LocalAttributionSdk : public AttributionSdk {
public:
    LocalAttributionSdk(ServiceContext context, std::filesystem::path file);

    void Start(const AttributionConfig& config) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;
    void TrackEvent(const AttributionEvent& event) override;

    bool started() const { return started_; }
    const std::filesystem::path& Path() const { return file_.Path(); }
    static std::filesystem::path DefaultFile();

private:
    void Say(AttributionLogLevel level, const std::string& line);
    nlohmann::ordered_json Record(const char* kind) const;

    ServiceContext ctx_;
    JsonLinesFile file_;
    AttributionConfig config_;
    bool started_ = false;
    std::string adid_;
};

}  // namespace platform
