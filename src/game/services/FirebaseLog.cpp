#include "game/services/FirebaseLog.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/sdk/Services.h"

namespace game {

TARMAQ_REGISTER_COMPONENT(game::FirebaseLog);

void FirebaseLog::OnCreate() {
    ins = platform::Ref<FirebaseLog>(this);
    // Any scene may log an event; the boot scene's logger stays for them.
    if (!gameObject().transform().parent()) gameObject().DontDestroyOnLoad();
}

void FirebaseLog::OnDestroy() {
    if (ins.Get() == this) ins.Reset();
}

void FirebaseLog::LogEvent(const std::string& content) {
    platform::Services::Get().analytics().LogEvent(content);
    platform::Log::Info("{}", content);
}

}  // namespace game
