/*
 * Gives tests one text log for many objects. Each hook of a Probe appends "name.Hook" to the
 * journal, so lines from several probes stand in the order the engine called them.
 */
#pragma once
// A behaviour that writes every callback it gets into a shared journal.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace testing_support {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const char* what) { lines.push_back(who + "." + what); }
    bool Has(const std::string& l) const {
        for (auto& x : lines)
            if (x == l) return true;
        return false;
    }
};

class Probe : public platform::Behaviour {
public:
    Probe(Journal& j, std::string name) : j_(j), name_(std::move(name)) {}
    void OnCreate() override { j_.Add(name_, "OnCreate"); }
    void OnEnable() override { j_.Add(name_, "OnEnable"); }
    void OnStart() override { j_.Add(name_, "OnStart"); }
    void FixedUpdate() override { j_.Add(name_, "FixedUpdate"); }
    void Update() override { j_.Add(name_, "Update"); }
    void LateUpdate() override { j_.Add(name_, "LateUpdate"); }
    void OnDisable() override { j_.Add(name_, "OnDisable"); }
    void OnDestroy() override { j_.Add(name_, "OnDestroy"); }

private:
    // The journal must outlive the probe, because OnDestroy still writes to it, possibly as late
    // as the world's shutdown.
    Journal& j_;
    std::string name_;
};

}  // namespace testing_support
