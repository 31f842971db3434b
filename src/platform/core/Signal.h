#pragma once
// A typed event with any number of listeners.
//
//   hit_ = car->collided.Connect([this](const Collision& c) { ... });
//
// Whoever connects owns the subscription: Connect returns a Connection that
// cuts itself when it is destroyed, so a listener keeps it as a member and
// dies without leaving a handler behind. A Connection may outlive its signal.
// Listeners may connect or disconnect while the signal is being raised:
// removed ones are skipped, added ones hear the next raise. A handler may even
// destroy the signal's owner; the listeners after it are then skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace signal_detail {
// The listener list of one signal, as a Connection sees it.
class Core {
public:
    virtual ~Core() = default;
    virtual void Drop(uint32_t id) = 0;
    virtual bool Has(uint32_t id) const = 0;
};
}  // namespace signal_detail

// One listener's hold on one signal. Move-only; empty when default-made.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<signal_detail::Core> core, uint32_t id) : core_(std::move(core)), id_(id) {}
    Connection(Connection&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            core_ = std::move(o.core_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (id_ == 0) return;
        if (auto core = core_.lock()) core->Drop(id_);
        core_.reset();
        id_ = 0;
    }
    // False once cut or once the signal is gone.
    bool Connected() const {
        if (id_ == 0) return false;
        auto core = core_.lock();
        return core && core->Has(id_);
    }

private:
    std::weak_ptr<signal_detail::Core> core_;
    uint32_t id_ = 0;
};

// Many connections held as one member, all cut with it.
class Connections {
public:
    // Connections already cut (their signal gone) are let go here, so a bag
    // that outlives many short-lived signals does not grow without end.
    void Add(Connection c) {
        std::erase_if(list_, [](const Connection& k) { return !k.Connected(); });
        list_.push_back(std::move(c));
    }
    void Clear() { list_.clear(); }

private:
    std::vector<Connection> list_;
};

template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        if (core_) core_->Close();
    }

    [[nodiscard]] Connection Connect(Handler h) {
        if (!core_) core_ = std::make_shared<Core>();
        const uint32_t id = ++core_->lastId;
        core_->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(h)}));
        return Connection(core_, id);
    }

    void operator()(Args... args) { Emit(args...); }
    void Emit(Args... args) {
        if (!core_ || core_->slots.empty()) return;
        // Held for the raise: a handler may destroy this signal.
        const std::shared_ptr<Core> core = core_;
        ++core->depth;
        const size_t n = core->slots.size();
        for (size_t i = 0; i < n; ++i) {
            Slot* s = core->slots[i].get();  // stays put even if a handler connects more
            if (s->id != 0) s->handler(args...);
        }
        if (--core->depth == 0) core->Settle();
    }

    bool Empty() const { return Count() == 0; }
    size_t Count() const {
        size_t c = 0;
        if (core_)
            for (auto& s : core_->slots) c += s->id != 0;
        return c;
    }

private:
    struct Slot {
        uint32_t id;  // 0 once dropped
        Handler handler;
    };
    // Drops only mark: the list is swept once nobody is walking it.
    struct Core final : signal_detail::Core {
        std::vector<std::unique_ptr<Slot>> slots;
        uint32_t lastId = 0;
        int depth = 0;
        bool dirty = false;

        void Drop(uint32_t id) override {
            for (auto& s : slots)
                if (s->id == id) s->id = 0, dirty = true;
            if (depth == 0) Settle();
        }
        bool Has(uint32_t id) const override {
            for (auto& s : slots)
                if (s->id == id) return true;
            return false;
        }
        void Close() {
            for (auto& s : slots) s->id = 0;
            dirty = true;
            if (depth == 0) Settle();
        }
        void Settle() {
            if (!dirty) return;
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return s->id == 0; });
            dirty = false;
        }
    };

    std::shared_ptr<Core> core_;  // made on the first Connect
};

}  // namespace platform
