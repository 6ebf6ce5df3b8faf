// Showing the picked car's own object on the player's car.
#include "showroom/CarroEmUso.h"

#include "platform/core/SceneObject.h"
#include "showroom/SelectionCar.h"

void CarroEmUso::onStart() { show(); }

void CarroEmUso::onFrame() {
    if (SelectionCar::carroatual != shown_) show();
}

void CarroEmUso::show() {
    const int car = SelectionCar::carroatual;
    if (car < 0 || size_t(car) >= carros.size()) return;
    // Hide the others first, so the picked car's build is the last one written into the vehicle.
    for (size_t i = 0; i < carros.size(); ++i)
        if (int(i) != car && carros[i]) carros[i]->setActive(false);
    if (carros[size_t(car)]) carros[size_t(car)]->setActive(true);
    shown_ = car;
}

void CarroEmUso::describe(ComponentType<CarroEmUso>& type) { type.field("carros", &CarroEmUso::carros); }
