#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace game {

class ExtensionMethods {
public:
    // The short money text of the money labels: 9,999 / 10K / 1,234K / 10M /
    // 2,147M. Divisions truncate, so it never rounds up and shows no decimals.
    static std::string ToKMB(int num);
    // Thousands grouping of the whole number, "-25,000".
    static std::string Grouped(long long value);

    // Destroys the first T on the object, if there is one: now, or at the end
    // of the frame.
    template <class T>
    static void RemoveComponent(platform::GameObject& obj, bool immediate) {
        if (T* c = obj.GetComponent<T>()) Destroy(c, immediate);
    }

private:
    static void Destroy(platform::Component* c, bool immediate);
};

}  // namespace game
