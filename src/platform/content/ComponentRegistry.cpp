/*
 * Maps type names to factories in a table built on first use, so registrations from other files'
 * static initialisers can arrive in any order.
 */
#include "platform/content/ComponentRegistry.h"

#include <map>
#include <string>

#include "platform/core/Log.h"

namespace platform {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
    return table;
}
}  // namespace

bool ComponentRegistry::Register(std::string_view type, Factory f) {
    auto [it, added] = Table().emplace(std::string(type), std::move(f));
    // The factory registered first stays in the table.
    if (!added) Log::Error("Component type \"{}\" is registered twice", type);
    return added;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view type) {
    auto it = Table().find(type);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view type) { return Table().find(type) != Table().end(); }

void ComponentRegistry::Names(std::vector<std::string_view>& out) {
    // Appends in sorted order; the views point at the table's own keys, which are never erased
    // here.
    for (auto& [name, f] : Table()) out.push_back(name);
}

}  // namespace platform
