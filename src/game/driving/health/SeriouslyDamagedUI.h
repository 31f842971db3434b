#pragma once
// The wrecked-car dialog: repair for money, repair for free, or close. It is
// opened on a wreck in the city and by the garage's repair button. Until its
// panel exists, opening it only says so in the log.
namespace game {

class SeriouslyDamagedUI {
public:
    static void Show();
};

}  // namespace game
