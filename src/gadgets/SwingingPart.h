// What the two door components share: a part that eases between a closed and an open local
// rotation, switched by its button. Each frame it covers the frame time's share of the turn
// left, so it never quite arrives; a frame of a second or more snaps it to the target.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"

class SwingingPart : public Component {
public:
    // Closed at start, whatever the scene says.
    bool aberto1 = false;
    // Scene-configured.
    Ref<Button> yourButton;
    Vec3 rotacAberto{0, 0, 0};   // Euler degrees
    Vec3 rotacFechado{0, 0, 0};  // Euler degrees

    bool isOpen() const { return aberto1; }

    template <class T>
    static void describeSwing(ComponentType<T>& type) {
        type.field("yourButton", &T::yourButton);
        type.field("rotacAberto", &T::rotacAberto);
        type.field("rotacFechado", &T::rotacFechado);
    }

protected:
    void onStart() override;
    void onFrame() override;

private:
    void TaskOnClick() { aberto1 = !aberto1; }
};
