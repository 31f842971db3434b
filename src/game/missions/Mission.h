#pragma once
// A mission offered in the city: pure data (identity, texts, reward). All
// behaviour lives in the zones that offer missions and the checkers that
// decide them; the hooks below exist for the interface and are never used.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/content/Assets.h"

namespace game {

// Raised by an operation that has no implementation.
class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& what) : std::logic_error(what) {}
};

class IMission {
public:
    virtual ~IMission() = default;
    // The text of the mission invitation.
    virtual const std::string& Description() const = 0;
    virtual bool IsMissionCompleted() = 0;
    virtual void Execute() = 0;
    virtual void Active() = 0;
    virtual void Deactive() = 0;
};

// One asset document per mission (content/missions/).
class Mission : public platform::Asset, public IMission {
public:
    int32_t id = 1;
    std::string missionName = "mission name";
    std::string missionDescription = "mission description";
    int32_t reward = 100;
    int32_t bonus = 40;
    int32_t multiply = 2;

    const std::string& Description() const override { return missionDescription; }

    // reward + bonus, and that times multiply (the watched-ad payout), both
    // wrapping like plain 32-bit arithmetic rather than overflowing.
    int32_t Total() const;
    int32_t AfterTotal() const;

    // Each throws NotImplementedError.
    void Active() override;
    void Deactive() override;
    void Execute() override;
    bool IsMissionCompleted() override;

    void Reflect(platform::FieldVisitor& v) override;
};

}  // namespace game
