#pragma once
// The game-wide message bus: one per world, one of its services. Each event
// is declared once with its payload (see Event.h):
//
//   money_ = Bus::Listen(GC::MONEY_CHANGED_EVENT, [this](int money) { ... });
//   Bus::Broadcast(GC::MONEY_CHANGED_EVENT, 250);
//
// A broadcast whose arguments do not brace-initialise the payload (a float
// for an int) does not compile, nor does a listener whose parameters are not
// the payload's types. The listener keeps the Connection; dropping it stops
// the calls. Listeners may listen or drop their connection from inside a
// handler; one added during a broadcast hears the next one. With no world,
// or before anyone listens, a broadcast does nothing.
//
// Events meet by name. Two declarations of one name with different payloads
// are a mistake: it is logged once, and the one that came second is neither
// heard nor delivered.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/bus/Event.h"
#include "platform/core/Signal.h"
#include "platform/core/World.h"

namespace platform {

namespace bus_detail {

// Implicitly convertible, and without narrowing.
template <class From, class To>
concept Initialises = std::convertible_to<From, To> && requires(From&& f) { To{std::forward<From>(f)}; };

template <class E, class... A>
struct BroadcastFits : std::false_type {};
template <class... Args, class... A>
    requires(sizeof...(Args) == sizeof...(A))
struct BroadcastFits<Event<Args...>, A...> : std::bool_constant<(Initialises<A, Args> && ...)> {};

// The parameter types of a callable with one plain call operator; a generic
// lambda has none to compare and only has to be callable.
template <class F>
struct Params {
    static constexpr bool known = false;
};
template <class R, class... P>
struct Params<R (*)(P...)> {
    static constexpr bool known = true;
    using type = std::tuple<std::remove_cvref_t<P>...>;
};
template <class R, class... P>
struct Params<R(P...)> : Params<R (*)(P...)> {};
template <class C, class R, class... P>
struct Params<R (C::*)(P...)> : Params<R (*)(P...)> {};
template <class C, class R, class... P>
struct Params<R (C::*)(P...) const> : Params<R (*)(P...)> {};
template <class C, class R, class... P>
struct Params<R (C::*)(P...) noexcept> : Params<R (*)(P...)> {};
template <class C, class R, class... P>
struct Params<R (C::*)(P...) const noexcept> : Params<R (*)(P...)> {};
template <class F>
    requires requires { &F::operator(); }
struct Params<F> : Params<decltype(&F::operator())> {};

template <class F, class... Args>
constexpr bool ParamsAre() {
    using P = Params<std::remove_cvref_t<F>>;
    if constexpr (P::known)
        return std::is_same_v<typename P::type, std::tuple<Args...>>;
    else
        return true;
}

template <class E, class F>
struct ListenerFits : std::false_type {};
template <class... Args, class F>
struct ListenerFits<Event<Args...>, F>
    : std::bool_constant<std::invocable<std::remove_cvref_t<F>&, const Args&...> && ParamsAre<F, Args...>()> {};

// An argument that already has the payload's type goes by reference.
template <class To, class A>
decltype(auto) Pass(A&& a) {
    if constexpr (std::is_same_v<std::remove_cvref_t<A>, To>)
        return static_cast<const To&>(a);
    else
        return To{std::forward<A>(a)};
}

}  // namespace bus_detail

template <class E, class... A>
concept CanBroadcast = bus_detail::BroadcastFits<std::remove_cvref_t<E>, A...>::value;
template <class E, class F>
concept CanListen = bus_detail::ListenerFits<std::remove_cvref_t<E>, F>::value;

class Bus {
public:
    Bus();
    ~Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // On the current world's bus (there must be a world).
    template <class... Args, class F>
        requires CanListen<Event<Args...>, F>
    [[nodiscard]] static Connection Listen(const Event<Args...>& event, F&& handler) {
        Channel<Args...>* c = World::Current().Service<Bus>().Open<Args...>(event.name);
        if (!c) return {};
        return c->signal.Connect(std::forward<F>(handler));
    }

    template <class... Args, class... A>
        requires CanBroadcast<Event<Args...>, A...>
    static void Broadcast(const Event<Args...>& event, A&&... args) {
        Bus* bus = Current();
        if (!bus) return;
        if (Channel<Args...>* c = bus->Find<Args...>(event.name))
            c->signal.Emit(bus_detail::Pass<Args>(std::forward<A>(args))...);
    }

    template <class... Args>
    static size_t ListenerCount(const Event<Args...>& event) {
        Bus* bus = Current();
        Channel<Args...>* c = bus ? bus->Find<Args...>(event.name) : nullptr;
        return c ? c->signal.Count() : 0;
    }

private:
    struct ChannelBase {
        explicit ChannelBase(std::type_index p) : payload(p) {}
        virtual ~ChannelBase() = default;
        std::type_index payload;
        bool mismatchLogged = false;
    };
    template <class... Args>
    struct Channel final : ChannelBase {
        Channel() : ChannelBase(typeid(Event<Args...>)) {}
        Signal<const Args&...> signal;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    static Bus* Current();

    template <class... Args>
    Channel<Args...>* Open(std::string_view name) {
        if (ChannelBase* c = FindBase(name)) return Typed<Args...>(*c, name);
        auto made = std::make_unique<Channel<Args...>>();
        Channel<Args...>* c = made.get();
        channels_.emplace(std::string(name), std::move(made));
        return c;
    }
    template <class... Args>
    Channel<Args...>* Find(std::string_view name) {
        ChannelBase* c = FindBase(name);
        return c ? Typed<Args...>(*c, name) : nullptr;
    }
    template <class... Args>
    Channel<Args...>* Typed(ChannelBase& c, std::string_view name) {
        if (c.payload == typeid(Event<Args...>)) return static_cast<Channel<Args...>*>(&c);
        Mismatch(c, name);
        return nullptr;
    }
    ChannelBase* FindBase(std::string_view name);
    static void Mismatch(ChannelBase& c, std::string_view name);

    std::unordered_map<std::string, std::unique_ptr<ChannelBase>, Hash, std::equal_to<>> channels_;
};

}  // namespace platform
